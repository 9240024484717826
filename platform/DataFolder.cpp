// DataFolder.cpp -- the executable's folder from /proc, and folder checks.
// SPDX-License-Identifier: MIT
#include "platform/DataFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>

std::string executableFolder() {
  char exe[PATH_MAX];
  // readlink writes no terminating zero, so the count n sets the string's length below; zero or an
  // error gives the empty string.
  const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (n <= 0) return "";
  const std::string path(exe, static_cast<size_t>(n));
  const size_t slash = path.rfind('/');
  // Keeping the slash lets a caller append a name directly: "/opt/q/game" gives "/opt/q/".
  return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

std::string firstFolder(const std::vector<std::string>& candidates, const std::string& fallback) {
  for (const std::string& candidate : candidates) {
    struct stat st;
    if (!candidate.empty() && stat(candidate.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
      return candidate;
  }
  return fallback;
}
