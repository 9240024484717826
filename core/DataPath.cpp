// DataPath.cpp -- finds "dat" beside the executable so the game starts from any
// working directory.
#include "core/DataPath.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>

namespace {

std::string findDataFolder() {
  char exe[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (n > 0) {
    std::string dir(exe, static_cast<size_t>(n));
    const size_t slash = dir.rfind('/');
    if (slash != std::string::npos) {
      const std::string candidate = dir.substr(0, slash) + "/dat/";
      struct stat st;
      if (stat(candidate.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return candidate;
    }
  }
  return "dat/";
}

std::string& folder() {
  static std::string path = findDataFolder();
  return path;
}

}  // namespace

std::string dataPath(const std::string& name) { return folder() + name; }

void setDataFolder(const std::string& path) { folder() = path; }
