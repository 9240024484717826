// DataPath.h -- where the game's data folder is.
#pragma once

#include <string>

// The path of name inside the "dat" folder beside the executable, or inside
// "dat" in the working directory when there is none beside the executable.
std::string dataPath(const std::string& name);

// Makes dataPath use folder instead (tools and tests only; folder ends in '/').
void setDataFolder(const std::string& folder);
