// TestFolders.h -- data folders made by the tests, under the test's temporary folder.
// SPDX-License-Identifier: MIT
#pragma once

#include <string>

// A new empty folder, its name NAME and a unique ending, under the test's
// temporary folder, as a data-folder path with its trailing slash.
std::string freshTestFolder(const std::string& name);

// freshTestFolder(name) holding a file "tileset" with text in it.
std::string folderWithTileset(const std::string& name, const std::string& text);
