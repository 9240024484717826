// PaletteConvert.h -- turns a game's framebuffer of Palette indices into the
// SPDX-License-Identifier: MIT
// RGB image of its texture, a column at a time.
#pragma once

#include <cstdint>

// For every column x < w and row y < h: the three bytes of Palette[p] go to
// rgb[3 (x s + y)], p = pixels[x s + y]. A byte p > 15 shows black and is
// counted in the result. Bytes of rows h .. s-1 are left alone.
int64_t convertPalette(const uint8_t* pixels, uint8_t* rgb, int w, int h, int s);

// The same for a picture that mostly repeats the last one: shown holds the
// indices rgb shows now (same layout as pixels); only the blocks of a column
// where pixels differ from it are rewritten in rgb and brought up to date in
// shown. The result counts the bytes outside the palette in the whole
// picture, as convertPalette's.
int64_t convertPaletteChanges(const uint8_t* pixels, uint8_t* shown, uint8_t* rgb, int w, int h,
                              int s);
