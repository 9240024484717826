// TestFolders.cpp -- data folders made by the tests.
// SPDX-License-Identifier: MIT
#include "tests/support/TestFolders.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

std::string freshTestFolder(const std::string& name) {
  // A name of its own for each call: the test runner runs many test programs
  // at once, and several may ask for the same folder.
  std::string pattern = ::testing::TempDir() + name + "-XXXXXX";
  if (!mkdtemp(pattern.data())) std::abort();
  return pattern + "/";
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
