// TestFolders.cpp -- data folders made by the tests.
#include "tests/support/TestFolders.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

std::string freshTestFolder(const std::string& name) {
  const std::string dir = ::testing::TempDir() + name + "/";
  std::system(("rm -rf '" + dir + "' && mkdir -p '" + dir + "'").c_str());
  return dir;
}

std::string folderWithTileset(const std::string& name, const std::string& text) {
  const std::string dir = freshTestFolder(name);
  std::FILE* f = std::fopen((dir + "tileset").c_str(), "w");
  if (f) {
    std::fputs(text.c_str(), f);
    std::fclose(f);
  }
  return dir;
}
