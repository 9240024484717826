// Legend.h -- the characters of the art sources and the palette values they stand for.
// SPDX-License-Identifier: MIT
//
//   '.'  transparent (0)      '#'  opaque black (16)
//   '1'..'9'  colours 1..9    'a'..'f'  colours 10..15
#pragma once

#include <cstdint>
#include <map>
#include <string>

// The value of a legend character, or -1 when c is not one.
int valueOfLegendChar(char c);

// The legend character of a value 0..16.
char legendCharOf(int value);

// Parses colour swaps written as "from:to" pairs of legend characters (e.g. "8:e").
// False when the text is not such a pair.
bool parseSwap(const std::string& text, std::map<uint8_t, uint8_t>& swaps);
