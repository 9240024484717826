// Legend.cpp -- decoding the one-character palette values of the art sources.
// SPDX-License-Identifier: MIT
#include "tools/tilegen/Legend.h"

// Translates between legend characters and palette values. The -1 for other characters doubles as
// the validity test in parseSwap; '0' is rejected too, since zero is written '.'.
int valueOfLegendChar(char c) {
  if (c == '.') return 0;
  if (c == '#') return 16;
  if (c >= '1' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return 10 + (c - 'a');
  return -1;
}

char legendCharOf(int value) {
  if (value <= 0) return '.';
  if (value >= 16) return '#';
  if (value <= 9) return static_cast<char>('0' + value);
  return static_cast<char>('a' + value - 10);
}

// "8:e" stores 8 -> 14; a later swap from the same value replaces the earlier one.
bool parseSwap(const std::string& text, std::map<uint8_t, uint8_t>& swaps) {
  if (text.size() != 3 || text[1] != ':') return false;
  const int from = valueOfLegendChar(text[0]);
  const int to = valueOfLegendChar(text[2]);
  if (from < 0 || to < 0) return false;
  swaps[static_cast<uint8_t>(from)] = static_cast<uint8_t>(to);
  return true;
}
