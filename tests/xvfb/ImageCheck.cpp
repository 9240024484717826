// ImageCheck.cpp -- checks on screenshots of the real window.
// SPDX-License-Identifier: MIT
//   image-check compare A.png B.png MAX_LINES      the same picture, up to texel-edge ties
//   image-check colours SHOT.png MIN_LIT            only palette colours and their saturating sums
//                                                   (up to three layers), and at least MIN_LIT lit pixels
//   image-check same-region A.png B.png X0 Y0 X1 Y1 the two pictures agree inside the box (fractions of the size)
//   image-check regions SHOT.png BOX...             lit and dark boxes (see regions below)
#include <stb_image.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/Game.h"

namespace {

struct Image {
  int w = 0, h = 0;
  std::vector<uint8_t> rgb;
  const uint8_t* at(int x, int y) const { return rgb.data() + (static_cast<size_t>(y) * w + x) * 3; }
};

bool load(const char* path, Image& img) {
  int n = 0;
  uint8_t* data = stbi_load(path, &img.w, &img.h, &n, 3);
  if (!data) {
    std::fprintf(stderr, "cannot read %s\n", path);
    return false;
  }
  img.rgb.assign(data, data + static_cast<size_t>(img.w) * img.h * 3);
  stbi_image_free(data);
  return true;
}

int key(int r, int g, int b) { return (r << 16) | (g << 8) | b; }

// Where a pixel centre falls exactly on a texel edge, GL's single-precision
// interpolation may pick either texel, so two correct renderings can differ
// along whole lines of pixels. The pictures match when every difference lies
// on such a line (a row or column with at least 8 differences), there are at
// most maxLines of them, and nothing else differs.
int compare(const Image& a, const Image& b, int maxLines) {
  if (a.w != b.w || a.h != b.h) {
    std::fprintf(stderr, "sizes differ: %dx%d and %dx%d\n", a.w, a.h, b.w, b.h);
    return 1;
  }
  std::vector<int> rows(static_cast<size_t>(a.h), 0), columns(static_cast<size_t>(a.w), 0);
  long differ = 0;
  for (int y = 0; y < a.h; ++y)
    for (int x = 0; x < a.w; ++x)
      if (std::memcmp(a.at(x, y), b.at(x, y), 3) != 0) {
        ++differ;
        ++rows[static_cast<size_t>(y)];
        ++columns[static_cast<size_t>(x)];
      }
  int lines = 0;
  for (int n : rows) lines += n >= 8;
  for (int n : columns) lines += n >= 8;
  long stray = 0;
  for (int y = 0; y < a.h; ++y)
    for (int x = 0; x < a.w; ++x)
      if (std::memcmp(a.at(x, y), b.at(x, y), 3) != 0 && rows[static_cast<size_t>(y)] < 8 &&
          columns[static_cast<size_t>(x)] < 8) {
        if (stray < 5) std::fprintf(stderr, "stray difference at (%d, %d)\n", x, y);
        ++stray;
      }
  std::printf("%ld of %d pixels differ, on %d texel-edge lines, %ld elsewhere\n", differ,
              a.w * a.h, lines, stray);
  return stray == 0 && lines <= maxLines ? 0 : 1;
}

int colours(const Image& img, long minLit) {
  std::unordered_set<int> allowed = {0};
  for (int layer = 0; layer < 3; ++layer) {
    std::vector<int> now(allowed.begin(), allowed.end());
    for (int c : now)
      for (const auto& p : Palette) {
        const int r = std::min(255, (c >> 16) + p[0]);
        const int g = std::min(255, ((c >> 8) & 255) + p[1]);
        const int b = std::min(255, (c & 255) + p[2]);
        allowed.insert(key(r, g, b));
      }
  }
  long bad = 0, lit = 0;
  for (int y = 0; y < img.h; ++y)
    for (int x = 0; x < img.w; ++x) {
      const uint8_t* p = img.at(x, y);
      if (p[0] | p[1] | p[2]) ++lit;
      if (!allowed.count(key(p[0], p[1], p[2]))) {
        if (bad < 5) std::fprintf(stderr, "pixel (%d, %d) = %d %d %d\n", x, y, p[0], p[1], p[2]);
        ++bad;
      }
    }
  std::printf("%ld lit pixels, %ld outside the palette's sums\n", lit, bad);
  return bad == 0 && lit >= minLit ? 0 : 1;
}

int sameRegion(const Image& a, const Image& b, double fx0, double fy0, double fx1, double fy1) {
  if (a.w != b.w || a.h != b.h) return 1;
  const int x0 = static_cast<int>(fx0 * a.w), x1 = static_cast<int>(fx1 * a.w);
  const int y0 = static_cast<int>(fy0 * a.h), y1 = static_cast<int>(fy1 * a.h);
  long differ = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      if (std::memcmp(a.at(x, y), b.at(x, y), 3) != 0) ++differ;
  std::printf("%ld pixels differ in the region\n", differ);
  return differ == 0 ? 0 : 1;
}

// Each box is "lit:X0,Y0,X1,Y1" or "dark:X0,Y0,X1,Y1" in virtual-screen units
// (1024 x 768, y up): a lit box must have at least 5 % lit pixels, a dark one none.
int regions(const Image& img, int count, char** boxes) {
  int failed = 0;
  for (int i = 0; i < count; ++i) {
    const std::string box = boxes[i];
    const bool wantLit = box.rfind("lit:", 0) == 0;
    double v[4];
    if (std::sscanf(box.c_str() + box.find(':') + 1, "%lf,%lf,%lf,%lf", &v[0], &v[1], &v[2], &v[3]) != 4)
      return 2;
    const int x0 = static_cast<int>(v[0] / 1024 * img.w), x1 = static_cast<int>(v[2] / 1024 * img.w);
    const int y0 = static_cast<int>((1 - v[3] / 768) * img.h), y1 = static_cast<int>((1 - v[1] / 768) * img.h);
    long lit = 0, all = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        const uint8_t* p = img.at(x, y);
        lit += (p[0] | p[1] | p[2]) != 0;
        ++all;
      }
    const bool ok = wantLit ? lit * 20 >= all && all > 0 : lit == 0;
    std::printf("%s: %ld of %ld pixels lit%s\n", box.c_str(), lit, all, ok ? "" : "  <- wrong");
    failed += !ok;
  }
  return failed ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  const std::string what = argv[1];
  Image a, b;
  if (!load(argv[2], a)) return 1;
  if (what == "compare" && argc == 5) {
    if (!load(argv[3], b)) return 1;
    return compare(a, b, std::atoi(argv[4]));
  }
  if (what == "colours" && argc == 4) return colours(a, std::atol(argv[3]));
  if (what == "same-region" && argc == 8) {
    if (!load(argv[3], b)) return 1;
    return sameRegion(a, b, std::atof(argv[4]), std::atof(argv[5]), std::atof(argv[6]), std::atof(argv[7]));
  }
  if (what == "regions") return regions(a, argc - 3, argv + 3);
  return 2;
}
