// DataFolder.h -- what both seams' platformDataFolder share: where the running
// SPDX-License-Identifier: MIT
// executable lives and which of a list of folders exists.
#pragma once

#include <string>
#include <vector>

// The folder of the running executable (symbolic links resolved), ending in
// '/'; empty when the system does not say.
std::string executableFolder();

// The first of candidates that names an existing folder, or fallback when
// none does. Empty candidates are skipped.
std::string firstFolder(const std::vector<std::string>& candidates, const std::string& fallback);
