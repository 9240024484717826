// main.cpp -- tilegen: turns the art sources into "dat/tileset" and a contact sheet.
// SPDX-License-Identifier: MIT
//
//   tilegen --out TILESET --sheet PNG SOURCE...
// Exits 0 on success, 1 on a fault in the sources or an unwritable output, 2 on bad arguments.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tools/tilegen/Builder.h"
#include "tools/tilegen/ContactSheet.h"
#include "tools/tilegen/Encoding.h"
#include "tools/tilegen/Sources.h"

namespace {

int usage() {
  std::fprintf(stderr, "usage: tilegen --out TILESET --sheet PNG SOURCE...\n");
  return 2;
}

int failure(const std::string& message) {
  std::fprintf(stderr, "tilegen: %s\n", message.c_str());
  return 1;
}

// A bare file name such as "tileset" has an empty parent path, and create_directories must not be
// given that, so it is skipped.
void makeParentFolder(const std::string& path) {
  const std::filesystem::path parent = std::filesystem::path(path).parent_path();
  if (!parent.empty()) std::filesystem::create_directories(parent);
}

// Every frame must come back unchanged through the loader's rules.
bool roundTrips(const std::vector<BuiltTile>& tiles, std::string& error) {
  // Each frame is encoded with fileValues and decoded again with shownPicture, using its tile's
  // own size and orientation. The first mismatch stops the check, and the tile number reported
  // counts from 0.
  for (size_t t = 0; t < tiles.size(); ++t)
    for (const Picture& f : tiles[t].frames)
      if (!(shownPicture(fileValues(f, tiles[t].orientation), tiles[t].size,
                         tiles[t].orientation) == f)) {
        error = "tile " + std::to_string(t) + " does not survive encoding";
        return false;
      }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::string outPath, sheetPath;
  std::vector<std::string> sources;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // A trailing "--out" with no value fails the i + 1 test, then the '-' test below, and so ends
    // in usage() with exit code 2. A value that is present is taken as it stands, even if it
    // begins with '-'.
    if (a == "--out" && i + 1 < argc) {
      outPath = argv[++i];
    } else if (a == "--sheet" && i + 1 < argc) {
      sheetPath = argv[++i];
    } else if (!a.empty() && a[0] != '-') {
      sources.push_back(a);
    } else {
      return usage();
    }
  }
  if (outPath.empty() || sheetPath.empty() || sources.empty()) return usage();
  // Sorting makes the read order independent of the order on the command line. Duplicates stay and
  // are read twice.
  std::sort(sources.begin(), sources.end());

  ArtSources art;
  std::string error;
  for (const std::string& path : sources)
    if (!readSourceFile(path, art, error)) return failure(error);
  std::vector<BuiltTile> tiles;
  // roundTrips runs only once buildTiles has succeeded, and both come before any folder or output
  // is touched, so faulty art leaves an earlier tileset intact.
  if (!buildTiles(art, tiles, error) || !roundTrips(tiles, error)) return failure(error);

  try {
    makeParentFolder(outPath);
    makeParentFolder(sheetPath);
  } catch (const std::filesystem::filesystem_error& e) {
    return failure(e.what());
  }
  std::ofstream out(outPath, std::ios::binary);
  out << tilesetText(tiles);
  // Closing flushes buffered data, so the test below catches late write errors as well as a failed
  // open.
  out.close();
  if (!out) return failure(outPath + ": cannot write");
  // By now the tileset is on disk, and it stays there if the sheet fails.
  if (!writeContactSheet(sheetPath, tiles, art.pieces, error)) return failure(error);
  std::printf("tilegen: %zu tiles from %zu sources -> %s\n", tiles.size(), sources.size(),
              outPath.c_str());
  return 0;
}
