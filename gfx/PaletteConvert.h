// PaletteConvert.h -- turns a game's framebuffer of Palette indices into the
// SPDX-License-Identifier: MIT
// RGB image of its texture, a column at a time.
//
// The vector paths (SSSE3 byte shuffles, and AVX2 on top) are chosen once at
// run time on x86-64 and give exactly what the scalar path gives; other
// targets build only the scalar path.
#pragma once

#include <cstdint>

enum class PaletteLevel { Scalar, Ssse3, Avx2 };

// True when this build and this machine can run level.
bool paletteLevelAvailable(PaletteLevel level);

// The best level available, chosen once.
PaletteLevel paletteLevel();

// For every column x < w and row y < h: the three bytes of Palette[p] go to
// rgb[3 (x s + y)], p = pixels[x s + y]. A byte p > 15 shows black and is
// counted in the result. Bytes of rows h .. s-1 are left alone.
int64_t convertPalette(const uint8_t* pixels, uint8_t* rgb, int w, int h, int s);
int64_t convertPaletteAt(PaletteLevel level, const uint8_t* pixels, uint8_t* rgb, int w, int h,
                         int s);

// The same for a picture that mostly repeats the last one: shown holds the
// indices rgb shows now (same layout as pixels); only where pixels differ
// from it is rgb rewritten and shown brought up to date. The result counts
// the bytes outside the palette in the whole picture, as convertPalette's.
int64_t convertPaletteChanges(const uint8_t* pixels, uint8_t* shown, uint8_t* rgb, int w, int h,
                              int s);
int64_t convertPaletteChangesAt(PaletteLevel level, const uint8_t* pixels, uint8_t* shown,
                                uint8_t* rgb, int w, int h, int s);
