// PaletteConvert.cpp -- the palette lookup, scalar and with byte shuffles.
// SPDX-License-Identifier: MIT
//
// The vector paths look sixteen indices up at once in three 16-byte tables
// (reds, greens, blues) with a byte shuffle, then interleave the three planes
// into 48 bytes of RGB with three more shuffles per output block. An index
// above 15 is turned into 0x80 first, which the shuffle reads as zero.
#include "gfx/PaletteConvert.h"

#include <algorithm>
#include <cstring>

#include "core/Game.h"

#include "core/VectorBuild.h"
#if QUORVEL_X86_VECTORS
#include <immintrin.h>
#endif

namespace {

int64_t convertColumnScalar(const uint8_t* in, uint8_t* out, int h) {
  int64_t misses = 0;
  for (int y = 0; y < h; ++y) {
    const uint8_t p = in[y];
    // A byte outside the palette shows black rather than reading past it.
    const uint8_t* c = Palette[0];
    if (p < 16)
      c = Palette[p];
    else
      ++misses;
    out[3 * y] = c[0];
    out[3 * y + 1] = c[1];
    out[3 * y + 2] = c[2];
  }
  return misses;
}

int64_t convertScalar(const uint8_t* pixels, uint8_t* rgb, int w, int h, int s) {
  int64_t misses = 0;
  for (int x = 0; x < w; ++x)
    misses += convertColumnScalar(pixels + x * s, rgb + 3 * x * s, h);
  return misses;
}

// How many bytes of the picture lie outside the palette.
int64_t countOutside(const uint8_t* pixels, int w, int h, int s) {
  int64_t outside = 0;
  for (int x = 0; x < w; ++x)
    for (int y = 0; y < h; ++y) outside += pixels[x * s + y] > 15;
  return outside;
}

// The same change-only conversion at any level, a block at a time.
int64_t convertChangesAnyLevel(PaletteLevel level, const uint8_t* pixels, uint8_t* shown,
                               uint8_t* rgb, int w, int h, int s) {
  constexpr int block = 32;
  for (int x = 0; x < w; ++x)
    for (int y = 0; y < h; y += block) {
      const int at = x * s + y, rows = std::min(block, h - y);
      if (std::memcmp(pixels + at, shown + at, static_cast<size_t>(rows)) == 0) continue;
      convertPaletteAt(level, pixels + at, rgb + 3 * at, 1, rows, s);
      std::memcpy(shown + at, pixels + at, static_cast<size_t>(rows));
    }
  return countOutside(pixels, w, h, s);
}

#if QUORVEL_X86_VECTORS

// One plane of the palette: component c of the 16 colours.
uint8_t planeByte(int index, int c) { return Palette[index][c]; }

struct Tables {
  uint8_t planes[3][16];
  // For output block b (bytes 16b .. 16b+15) and plane c: which index of the
  // 16 looked-up bytes lands in each output byte, 0x80 for none.
  uint8_t spread[3][3][16];
};

const Tables& tables() {
  static const Tables t = [] {
    Tables t{};
    for (int c = 0; c < 3; ++c)
      for (int i = 0; i < 16; ++i) t.planes[c][i] = planeByte(i, c);
    for (int b = 0; b < 3; ++b)
      for (int c = 0; c < 3; ++c)
        for (int k = 0; k < 16; ++k) {
          const int byte = 16 * b + k;
          t.spread[b][c][k] = byte % 3 == c ? static_cast<uint8_t>(byte / 3) : 0x80;
        }
    return t;
  }();
  return t;
}

__attribute__((target("ssse3"))) inline __m128i load16(const uint8_t* p) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

// Sixteen indices to 48 bytes; returns how many were outside the palette.
__attribute__((target("ssse3,popcnt"))) inline int convert16(const uint8_t* in, uint8_t* out,
                                                              const __m128i planes[3],
                                                              const __m128i spread[3][3]) {
  const __m128i p = load16(in);
  const __m128i fifteen = _mm_set1_epi8(15);
  const __m128i inside = _mm_cmpeq_epi8(_mm_min_epu8(p, fifteen), p);
  const __m128i index = _mm_or_si128(p, _mm_andnot_si128(inside, _mm_set1_epi8(char(0x80))));
  const __m128i r = _mm_shuffle_epi8(planes[0], index);
  const __m128i g = _mm_shuffle_epi8(planes[1], index);
  const __m128i b = _mm_shuffle_epi8(planes[2], index);
  for (int k = 0; k < 3; ++k) {
    const __m128i block = _mm_or_si128(
        _mm_or_si128(_mm_shuffle_epi8(r, spread[k][0]), _mm_shuffle_epi8(g, spread[k][1])),
        _mm_shuffle_epi8(b, spread[k][2]));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 16 * k), block);
  }
  return 16 - __builtin_popcount(static_cast<unsigned>(_mm_movemask_epi8(inside)));
}

__attribute__((target("ssse3,popcnt"))) int64_t convertSsse3(const uint8_t* pixels, uint8_t* rgb,
                                                              int w, int h, int s) {
  const Tables& t = tables();
  __m128i planes[3], spread[3][3];
  for (int c = 0; c < 3; ++c) planes[c] = load16(t.planes[c]);
  for (int b = 0; b < 3; ++b)
    for (int c = 0; c < 3; ++c) spread[b][c] = load16(t.spread[b][c]);
  int64_t misses = 0;
  for (int x = 0; x < w; ++x) {
    const uint8_t* in = pixels + x * s;
    uint8_t* out = rgb + 3 * x * s;
    int y = 0;
    for (; y + 16 <= h; y += 16) misses += convert16(in + y, out + 3 * y, planes, spread);
    misses += convertColumnScalar(in + y, out + 3 * y, h - y);
  }
  return misses;
}

__attribute__((target("avx2"))) inline __m256i broadcast16(const uint8_t* p) {
  return _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
}

// Thirty-two indices to 96 bytes: each 128-bit lane does sixteen as above,
// then the blocks of the two lanes are put back in memory order.
__attribute__((target("avx2,popcnt"))) inline int convert32(const uint8_t* in, uint8_t* out,
                                                             const __m256i planes[3],
                                                             const __m256i spread[3][3]) {
  const __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in));
  const __m256i fifteen = _mm256_set1_epi8(15);
  const __m256i inside = _mm256_cmpeq_epi8(_mm256_min_epu8(p, fifteen), p);
  const __m256i index =
      _mm256_or_si256(p, _mm256_andnot_si256(inside, _mm256_set1_epi8(char(0x80))));
  const __m256i r = _mm256_shuffle_epi8(planes[0], index);
  const __m256i g = _mm256_shuffle_epi8(planes[1], index);
  const __m256i b = _mm256_shuffle_epi8(planes[2], index);
  __m256i block[3];
  for (int k = 0; k < 3; ++k)
    block[k] = _mm256_or_si256(
        _mm256_or_si256(_mm256_shuffle_epi8(r, spread[k][0]), _mm256_shuffle_epi8(g, spread[k][1])),
        _mm256_shuffle_epi8(b, spread[k][2]));
  // Lane 0 holds blocks 0..2 of the first sixteen, lane 1 those of the second.
  __m256i* o = reinterpret_cast<__m256i*>(out);
  _mm256_storeu_si256(o, _mm256_permute2x128_si256(block[0], block[1], 0x20));
  _mm256_storeu_si256(o + 1, _mm256_permute2x128_si256(block[2], block[0], 0x30));
  _mm256_storeu_si256(o + 2, _mm256_permute2x128_si256(block[1], block[2], 0x31));
  return 32 - __builtin_popcount(static_cast<unsigned>(_mm256_movemask_epi8(inside)));
}

// The tables in registers, for the 32-row and the 16-row steps.
struct Avx2Tables {
  __m256i planes[3], spread[3][3];
  __m128i planes16[3], spread16[3][3];
};

__attribute__((target("avx2"))) inline Avx2Tables avx2Tables() {
  const Tables& t = tables();
  Avx2Tables v;
  for (int c = 0; c < 3; ++c) {
    v.planes[c] = broadcast16(t.planes[c]);
    v.planes16[c] = load16(t.planes[c]);
  }
  for (int b = 0; b < 3; ++b)
    for (int c = 0; c < 3; ++c) {
      v.spread[b][c] = broadcast16(t.spread[b][c]);
      v.spread16[b][c] = load16(t.spread[b][c]);
    }
  return v;
}

__attribute__((target("avx2,popcnt"))) int64_t convertAvx2(const uint8_t* pixels, uint8_t* rgb,
                                                            int w, int h, int s) {
  const Avx2Tables v = avx2Tables();
  int64_t misses = 0;
  for (int x = 0; x < w; ++x) {
    const uint8_t* in = pixels + x * s;
    uint8_t* out = rgb + 3 * x * s;
    int y = 0;
    for (; y + 32 <= h; y += 32) misses += convert32(in + y, out + 3 * y, v.planes, v.spread);
    for (; y + 16 <= h; y += 16) misses += convert16(in + y, out + 3 * y, v.planes16, v.spread16);
    misses += convertColumnScalar(in + y, out + 3 * y, h - y);
  }
  return misses;
}

// Only the 32-row blocks whose indices differ from shown are converted (and
// copied into shown). The count of bytes outside the palette is of the whole
// picture, as convertPalette's is: the largest index seen says whether there
// are any, and only then are they counted.
__attribute__((target("avx2,popcnt"))) int64_t convertChangesAvx2(const uint8_t* pixels,
                                                                   uint8_t* shown, uint8_t* rgb,
                                                                   int w, int h, int s) {
  const Avx2Tables v = avx2Tables();
  __m256i largest = _mm256_setzero_si256();
  bool tailOutside = false;
  for (int x = 0; x < w; ++x) {
    const uint8_t* in = pixels + x * s;
    uint8_t* seen = shown + x * s;
    uint8_t* out = rgb + 3 * x * s;
    int y = 0;
    for (; y + 32 <= h; y += 32) {
      const __m256i now = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + y));
      __m256i* before = reinterpret_cast<__m256i*>(seen + y);
      largest = _mm256_max_epu8(largest, now);
      if (_mm256_movemask_epi8(_mm256_cmpeq_epi8(now, _mm256_loadu_si256(before))) == -1) continue;
      convert32(in + y, out + 3 * y, v.planes, v.spread);
      _mm256_storeu_si256(before, now);
    }
    if (y + 16 <= h) {
      const __m128i now = load16(in + y);
      __m128i* before = reinterpret_cast<__m128i*>(seen + y);
      largest = _mm256_max_epu8(largest, _mm256_castsi128_si256(now));
      if (_mm_movemask_epi8(_mm_cmpeq_epi8(now, _mm_loadu_si128(before))) != 0xFFFF) {
        convert16(in + y, out + 3 * y, v.planes16, v.spread16);
        _mm_storeu_si128(before, now);
      }
      y += 16;
    }
    if (y < h && std::memcmp(in + y, seen + y, static_cast<size_t>(h - y)) != 0) {
      convertColumnScalar(in + y, out + 3 * y, h - y);
      std::memcpy(seen + y, in + y, static_cast<size_t>(h - y));
    }
    for (; y < h; ++y) tailOutside |= in[y] > 15;
  }
  const __m256i fifteen = _mm256_set1_epi8(15);
  const bool outside =
      tailOutside ||
      _mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_min_epu8(largest, fifteen), largest)) != -1;
  return outside ? countOutside(pixels, w, h, s) : 0;
}

#endif  // QUORVEL_X86_VECTORS

}  // namespace

bool paletteLevelAvailable(PaletteLevel level) {
  switch (level) {
    case PaletteLevel::Scalar: return true;
#if QUORVEL_X86_VECTORS
    case PaletteLevel::Ssse3:
      return __builtin_cpu_supports("ssse3") && __builtin_cpu_supports("popcnt");
    case PaletteLevel::Avx2:
      return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt");
#endif
    default: return false;
  }
}

PaletteLevel paletteLevel() {
  static const PaletteLevel best = [] {
    for (PaletteLevel l : {PaletteLevel::Avx2, PaletteLevel::Ssse3})
      if (paletteLevelAvailable(l)) return l;
    return PaletteLevel::Scalar;
  }();
  return best;
}

int64_t convertPaletteAt(PaletteLevel level, const uint8_t* pixels, uint8_t* rgb, int w, int h,
                         int s) {
  switch (level) {
#if QUORVEL_X86_VECTORS
    case PaletteLevel::Ssse3: return convertSsse3(pixels, rgb, w, h, s);
    case PaletteLevel::Avx2: return convertAvx2(pixels, rgb, w, h, s);
#endif
    default: return convertScalar(pixels, rgb, w, h, s);
  }
}

int64_t convertPalette(const uint8_t* pixels, uint8_t* rgb, int w, int h, int s) {
  return convertPaletteAt(paletteLevel(), pixels, rgb, w, h, s);
}

int64_t convertPaletteChangesAt(PaletteLevel level, const uint8_t* pixels, uint8_t* shown,
                                uint8_t* rgb, int w, int h, int s) {
#if QUORVEL_X86_VECTORS
  if (level == PaletteLevel::Avx2) return convertChangesAvx2(pixels, shown, rgb, w, h, s);
#endif
  return convertChangesAnyLevel(level, pixels, shown, rgb, w, h, s);
}

int64_t convertPaletteChanges(const uint8_t* pixels, uint8_t* shown, uint8_t* rgb, int w, int h,
                              int s) {
  return convertPaletteChangesAt(paletteLevel(), pixels, shown, rgb, w, h, s);
}
