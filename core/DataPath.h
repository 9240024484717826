// DataPath.h -- where the game's data folder is.
// SPDX-License-Identifier: MIT
#pragma once

#include <string>

// The path of name inside the data folder that platformDataFolder finds (the
// "dat" folder beside the executable, an installed copy, or "dat" in the
// working directory), so the game starts from any working directory.
std::string dataPath(const std::string& name);

// Makes dataPath use folder instead (tools and tests only; folder ends in '/').
void setDataFolder(const std::string& folder);
