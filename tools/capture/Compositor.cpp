// Compositor.cpp -- a software rendering of the fixed-function GL state the
// SPDX-License-Identifier: MIT
// real seam sets up: the same quad arrays, the same single-precision matrix
// arithmetic, pixel-centre sampling, nearest texels with repeat, additive
// blending that saturates at 255.
#include "tools/capture/Compositor.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "platform/HeadlessPlatform.h"

namespace capture {

namespace {

constexpr int quadVertexCount = 6;  // two triangles

struct Point {
  float x, y;
};

// Where a vertex of a quad lands on the screen and which texel it carries.
struct Vertex {
  Point unit;    // in the quad's own frame, (0, 0) to (1, 1) spanning the viewport
  Point screen;  // in display pixels, y from the bottom
  Point tex;     // texture coordinates (s, t)
};

// One edge of a triangle as a line test: value(p) is positive when p lies on
// the triangle's side of it. Both triangles sharing an edge measure it from
// the same endpoint, so that their values are exact opposites and a pixel
// centre on it falls to exactly one of them (see tie).
struct Edge {
  Point from;
  float dx, dy;
  float sign;
  // A pixel centre exactly on the edge belongs to the triangle lying toward
  // +x of it, or toward +y for a horizontal edge: left and bottom edges are
  // inside, right and top edges outside, and a shared diagonal counts once.
  bool tie;

  Edge(const Point& a, const Point& b, float orientation) {
    const bool forward = a.x < b.x || (a.x == b.x && a.y < b.y);
    from = forward ? a : b;
    const Point& to = forward ? b : a;
    dx = to.x - from.x;
    dy = to.y - from.y;
    sign = forward ? orientation : -orientation;
    const float inwardX = -(b.y - a.y) * orientation;
    const float inwardY = (b.x - a.x) * orientation;
    tie = inwardX > 0 || (inwardX == 0 && inwardY > 0);
  }

  float value(const Point& p) const { return (dx * (p.y - from.y) - dy * (p.x - from.x)) * sign; }
  bool inside(const Point& p) const {
    const float v = value(p);
    return v > 0 || (v == 0 && tie);
  }

  // Narrows the columns [from, to) of the row whose centres lie at centreY to
  // the run whose centres are inside. Along a row the value only ever rises or
  // only ever falls (each float operation rounds monotonically), so the inside
  // columns are one run with ends found by halving.
  void narrow(float centreY, int& from, int& to) const {
    if (from >= to) return;
    auto in = [&](int px) { return inside(Point{static_cast<float>(px) + 0.5f, centreY}); };
    const bool first = in(from), last = in(to - 1);
    if (first == last) {
      if (!first) to = from;
      return;
    }
    int lo = from, hi = to - 1;  // in(lo) == first, in(hi) == last
    while (hi - lo > 1) {
      const int mid = lo + (hi - lo) / 2;
      (in(mid) == first ? lo : hi) = mid;
    }
    if (first)
      to = hi;
    else
      from = hi;
  }
};

// Twice the signed area of the triangle a, b, c: positive when counter-clockwise.
float signedArea(const Point& a, const Point& b, const Point& c) { return Edge(a, b, 1.0f).value(c); }

// The affine map from the quad's own frame to texture coordinates across one
// triangle (texture coordinates are interpolated linearly in an orthographic
// view): tex = gradient * unit + offset, for s and t.
struct TexMap {
  float sx, sy, s0, tx, ty, t0;
};

TexMap texMapOf(const Vertex v[3]) {
  const float e1x = v[1].unit.x - v[0].unit.x, e1y = v[1].unit.y - v[0].unit.y;
  const float e2x = v[2].unit.x - v[0].unit.x, e2y = v[2].unit.y - v[0].unit.y;
  const float det = e1x * e2y - e1y * e2x;
  const float d1s = v[1].tex.x - v[0].tex.x, d2s = v[2].tex.x - v[0].tex.x;
  const float d1t = v[1].tex.y - v[0].tex.y, d2t = v[2].tex.y - v[0].tex.y;
  TexMap m;
  m.sx = (d1s * e2y - d2s * e1y) / det;
  m.sy = (d2s * e1x - d1s * e2x) / det;
  m.tx = (d1t * e2y - d2t * e1y) / det;
  m.ty = (d2t * e1x - d1t * e2x) / det;
  m.s0 = v[0].tex.x - (m.sx * v[0].unit.x + m.sy * v[0].unit.y);
  m.t0 = v[0].tex.y - (m.tx * v[0].unit.x + m.ty * v[0].unit.y);
  return m;
}

// Texel index i on a repeating texture of side size.
int wrap(int i, int size) {
  if ((size & (size - 1)) == 0) return i & (size - 1);  // every side the games use
  return ((i % size) + size) % size;
}

class Screen {
 public:
  Screen(int width, int height) : w_(width), h_(height), rgb_(static_cast<size_t>(width) * height * 3, 0) {}

  // Draws one triangle of a quad whose frame runs from origin to corner on the
  // screen, its texels read from a size x size RGB image.
  void triangle(const Vertex v[3], const Point& origin, const Point& corner,
                const uint8_t* texture, int size) {
    const float area = signedArea(v[0].screen, v[1].screen, v[2].screen);
    if (area == 0) return;  // zero area: nothing drawn
    const float orientation = area > 0 ? 1.0f : -1.0f;  // no culling: either winding shows
    const Edge edges[3] = {Edge(v[0].screen, v[1].screen, orientation),
                           Edge(v[1].screen, v[2].screen, orientation),
                           Edge(v[2].screen, v[0].screen, orientation)};
    const TexMap m = texMapOf(v);

    float minX = v[0].screen.x, maxX = minX, minY = v[0].screen.y, maxY = minY;
    for (int k = 1; k < 3; ++k) {
      minX = std::min(minX, v[k].screen.x);
      maxX = std::max(maxX, v[k].screen.x);
      minY = std::min(minY, v[k].screen.y);
      maxY = std::max(maxY, v[k].screen.y);
    }
    const int px0 = std::max(0, static_cast<int>(std::floor(minX)));
    const int px1 = std::min(w_, static_cast<int>(std::ceil(maxX)) + 1);
    const int py0 = std::max(0, static_cast<int>(std::floor(minY)));
    const int py1 = std::min(h_, static_cast<int>(std::ceil(maxY)) + 1);
    const float spanX = corner.x - origin.x;
    const float spanY = corner.y - origin.y;
    for (int py = py0; py < py1; ++py) {
      uint8_t* row = rgb_.data() + static_cast<size_t>(h_ - 1 - py) * w_ * 3;
      const float centreY = static_cast<float>(py) + 0.5f;
      const float uy = (centreY - origin.y) / spanY;
      int from = px0, to = px1;
      for (const Edge& e : edges) e.narrow(centreY, from, to);
      for (int px = from; px < to; ++px) {
        const float ux = (static_cast<float>(px) + 0.5f - origin.x) / spanX;
        const float s = m.sx * ux + m.sy * uy + m.s0;
        const float t = m.tx * ux + m.ty * uy + m.t0;
        // Texture rows follow t, columns s.
        const int column = wrap(static_cast<int>(std::floor(s * static_cast<float>(size))), size);
        const int line = wrap(static_cast<int>(std::floor(t * static_cast<float>(size))), size);
        const uint8_t* texel = texture + 3 * (static_cast<size_t>(line) * size + column);
        uint8_t* out = row + 3 * px;
        for (int c = 0; c < 3; ++c) out[c] = static_cast<uint8_t>(std::min(255, out[c] + texel[c]));
      }
    }
  }

  std::vector<uint8_t> take() { return std::move(rgb_); }

 private:
  int w_, h_;
  std::vector<uint8_t> rgb_;
};


// The picture of the area, top row first, at (x, y) from the bottom-left
// corner of a black display of width x height.
std::vector<uint8_t> placed(const std::vector<uint8_t>& picture, const DrawArea& area, int width,
                            int height) {
  std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3, 0);
  const size_t rowBytes = static_cast<size_t>(area.width) * 3;
  for (int row = 0; row < area.height; ++row) {
    const int displayRow = height - area.y - area.height + row;
    std::copy_n(picture.data() + row * rowBytes, rowBytes,
                rgb.data() + (static_cast<size_t>(displayRow) * width + area.x) * 3);
  }
  return rgb;
}

}  // namespace

std::vector<uint8_t> composeFrame() {
  const headless::DisplaySetup& display = headless::displaySetup();
  const int width = headless::displayWidth(), height = headless::displayHeight();
  if (!display.quadVertices || !display.quadTexCoords)
    return std::vector<uint8_t>(static_cast<size_t>(width) * height * 3, 0);
  // The viewport: the whole display, or its 4:3 part when the aspect is kept.
  // The area is drawn as a display of its own size would be (GL draws nothing
  // outside the viewport), then placed on the black display.
  const DrawArea& area = display.area;
  Screen screen(area.width, area.height);
  // The modelview scale from the virtual screen, as single-precision floats.
  const float sx = static_cast<float>(area.width) * 0.0009765625f;
  const float sy = static_cast<float>(area.height) / 768.0f;
  for (const headless::PresentedQuad& d : headless::finishedFrame()) {
    // Scaled, translated to the viewport's corner, scaled by its size: a unit
    // coordinate u lands at (scale * size) * u + scale * corner.
    const float scaleX = sx * static_cast<float>(d.viewport.x1 - d.viewport.x0);
    const float scaleY = sy * static_cast<float>(d.viewport.y1 - d.viewport.y0);
    const float offsetX = sx * static_cast<float>(d.viewport.x0);
    const float offsetY = sy * static_cast<float>(d.viewport.y0);
    auto toScreen = [&](const Point& u) { return Point{scaleX * u.x + offsetX, scaleY * u.y + offsetY}; };
    const Point origin = toScreen(Point{0, 0});
    const Point corner = toScreen(Point{1, 1});
    for (int first = 0; first < quadVertexCount; first += 3) {
      Vertex v[3];
      for (int k = 0; k < 3; ++k) {
        const int i = 2 * (first + k);
        v[k].unit = Point{display.quadVertices[i], display.quadVertices[i + 1]};
        v[k].screen = toScreen(v[k].unit);
        v[k].tex = Point{display.quadTexCoords[i], display.quadTexCoords[i + 1]};
      }
      screen.triangle(v, origin, corner, d.rgb, d.size);
    }
  }
  if (area.x == 0 && area.y == 0 && area.width == width && area.height == height) return screen.take();
  return placed(screen.take(), area, width, height);
}

}  // namespace capture
