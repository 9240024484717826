// DataPath.cpp -- the data folder, asked of the platform seam once, on first use.
// SPDX-License-Identifier: MIT
#include "core/DataPath.h"

#include "platform/Seam.h"

namespace {

std::string& folder() {
  static std::string path = platformDataFolder();
  return path;
}

}  // namespace

std::string dataPath(const std::string& name) { return folder() + name; }

void setDataFolder(const std::string& path) { folder() = path; }
