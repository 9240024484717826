// Sources.cpp -- a line-oriented reader for the art sources (format in assets/tiles/README.md).
// SPDX-License-Identifier: MIT
#include "tools/tilegen/Sources.h"

#include <fstream>
#include <sstream>

#include "tools/tilegen/Legend.h"

namespace {

// Reads an art source file into tiles, each with its ordered steps, and named pieces. All lines
// are loaded first, then one loop dispatches on the first word of a line, and grid verbs also
// consume the rows below it. Steps attach to the latest tile line in the same file. Reading stops
// at the first error, and whatever was stored before it stays in sources.
std::vector<std::string> splitWords(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  std::string w;
  while (in >> w) words.push_back(w);
  return words;
}

// Ends a piece's grid without a closing mark: each verb the reader knows has a letter outside a to
// f, and ';' is no legend character, so neither such a line nor a comment is taken for a row.
bool isGridLine(const std::string& line) {
  if (line.empty()) return false;
  for (char c : line)
    if (valueOfLegendChar(c) < 0) return false;
  return true;
}


// Dropping '\r' lets files with Windows line ends read the same, and lines of only spaces or tabs
// become empty.
std::string trimmedRight(std::string s) {
  while (!s.empty() && (s.back() == '\r' || s.back() == ' ' || s.back() == '\t')) s.pop_back();
  return s;
}

// Needs at least one row, rows of equal length and legend characters only, all checked by the
// caller; a -1 would be stored as 255.
Picture gridOf(const std::vector<std::string>& rows) {
  Picture p(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x)
      p.set(x, y, static_cast<uint8_t>(valueOfLegendChar(rows[static_cast<size_t>(y)][static_cast<size_t>(x)])));
  return p;
}

// The words after which a "text" line's remaining text begins.
constexpr size_t textWordCount = 8;

}  // namespace

bool toInt(const std::string& s, int& out) {
  try {
    size_t used = 0;
    out = std::stoi(s, &used);
    // Rejects trailing characters: "12x" parses as 12 but uses 2 of 3 characters. The number is
    // already in out by then, so callers must go by the result. Text without digits or out of
    // range makes stoi throw, which also ends in false.
    return used == s.size();
  } catch (...) {
    return false;
  }
}

bool readSourceFile(const std::string& path, ArtSources& sources, std::string& error) {
  std::ifstream file(path);
  if (!file) {
    error = path + ": cannot open";
    return false;
  }
  std::vector<std::string> lines;
  for (std::string line; std::getline(file, line);) lines.push_back(trimmedRight(line));

  // Points into the sources.tiles map, whose elements stay in place as others are added. It starts
  // null for each file, so a file cannot add steps to a tile declared in an earlier one.
  TileSource* tile = nullptr;
  size_t i = 0;
  auto where = [&](size_t lineIndex) { return path + ":" + std::to_string(lineIndex + 1); };
  // Returns false so that a caller can set the message and leave in one statement.
  auto fail = [&](size_t lineIndex, const std::string& why) {
    error = where(lineIndex) + ": " + why;
    return false;
  };

  // Each branch must move i past all it consumed, or the same line would be read again.
  while (i < lines.size()) {
    const std::string& line = lines[i];
    if (line.empty() || line[0] == ';') {
      ++i;
      continue;
    }
    std::vector<std::string> words = splitWords(line);
    const std::string verb = words[0];
    words.erase(words.begin());

    if (verb == "tile") {
      // tile N size S rows R columns M [orientation O]
      TileSource t;
      t.where = where(i);
      if (words.size() != 7 && words.size() != 9) return fail(i, "tile N size S rows R columns M [orientation O]");
      if (!toInt(words[0], t.index) || words[1] != "size" || !toInt(words[2], t.size) ||
          words[3] != "rows" || !toInt(words[4], t.frameRows) || words[5] != "columns" ||
          !toInt(words[6], t.frameColumns))
        return fail(i, "tile N size S rows R columns M [orientation O]");
      if (words.size() == 9 && (words[7] != "orientation" || !toInt(words[8], t.orientation)))
        return fail(i, "expected: orientation O");
      if (t.index < 0 || t.size < 1 || t.size > 256 || t.frameRows < 1 || t.frameColumns < 1)
        return fail(i, "tile index, size or frame counts out of range");
      if (t.orientation != 0 && t.orientation != 4) return fail(i, "orientation must be 0 or 4");
      // sources is shared between calls, so this also catches a tile declared in another file.
      if (sources.tiles.count(t.index)) return fail(i, "tile " + words[0] + " declared twice");
      tile = &(sources.tiles[t.index] = t);
      ++i;
      continue;
    }

    // Leaves the current tile as it is, so steps after a piece still belong to the tile before it.
    if (verb == "piece") {
      if (words.size() != 1) return fail(i, "piece NAME");
      if (sources.pieces.count(words[0])) return fail(i, "piece " + words[0] + " defined twice");
      const size_t start = i++;
      std::vector<std::string> rows;
      while (i < lines.size() && isGridLine(lines[i])) rows.push_back(lines[i++]);
      if (rows.empty()) return fail(start, "piece " + words[0] + " has no grid");
      for (size_t r = 0; r < rows.size(); ++r)
        if (rows[r].size() != rows[0].size()) return fail(start + 1 + r, "ragged piece row");
      sources.pieces[words[0]] = gridOf(rows);
      continue;
    }

    if (!tile) return fail(i, "'" + verb + "' before any tile line");
    Step step;
    step.verb = verb;
    step.where = where(i);

    if (verb == "image") {
      if (words.size() != 2) return fail(i, "image ROW COLUMN");
      step.words = words;
      const size_t start = i++;
      std::vector<std::string> rows;
      // Takes exactly as many rows as the tile's size, so the tile line must come first. Comments
      // are not skipped in here; a ';' fails as a character outside the legend.
      for (int r = 0; r < tile->size; ++r, ++i) {
        // A blank line is reported where it stands; at the end of the file there is no such line,
        // so the image line is named.
        if (i >= lines.size() || lines[i].empty())
          return fail(i < lines.size() ? i : start, "image needs " + std::to_string(tile->size) +
                                                        " grid rows, found " + std::to_string(r));
        for (char c : lines[i])
          if (valueOfLegendChar(c) < 0)
            return fail(i, std::string("'") + c + "' is not a legend character");
        if (lines[i].size() != static_cast<size_t>(tile->size))
          return fail(i, "grid row is " + std::to_string(lines[i].size()) + " wide, tile is " +
                             std::to_string(tile->size));
        rows.push_back(lines[i]);
      }
      // Without this check a surplus row would be read as a verb and give a misleading message.
      if (i < lines.size() && isGridLine(lines[i])) return fail(i, "image has too many rows");
      step.grid = gridOf(rows);
      tile->steps.push_back(step);
      continue;
    }

    if (verb == "text") {
      // text ROW COLUMN CX TOP SCALE FILL OUTLINE SHADOW WORDS...
      if (words.size() <= textWordCount) return fail(i, "text R C CX TOP SCALE FILL OUTLINE SHADOW TEXT");
      step.words.assign(words.begin(), words.begin() + textWordCount);
      // Joins the words again with single spaces, so a run of spaces in the source shrinks to one.
      for (size_t w = textWordCount; w < words.size(); ++w)
        step.text += (w > textWordCount ? " " : "") + words[w];
      tile->steps.push_back(step);
      ++i;
      continue;
    }

    // Arguments of these verbs are stored as they come, with neither their count nor their values
    // checked here.
    if (verb == "scroll" || verb == "shade" || verb == "overlay" || verb == "derive" ||
        verb == "outline" || verb == "generate") {
      step.words = words;
      tile->steps.push_back(step);
      ++i;
      continue;
    }
    return fail(i, "unknown word '" + verb + "'");
  }
  return true;
}
