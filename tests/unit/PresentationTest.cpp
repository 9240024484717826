// PresentationTest.cpp -- from a framebuffer to the screen: palette, texture
// SPDX-License-Identifier: MIT
// layout, viewport scale and additive blending, through the game's quad arrays
// and the software compositor.
#include <gtest/gtest.h>

#include "core/CoreState.h"
#include "core/Startup.h"
#include "platform/HeadlessPlatform.h"
#include "platform/Seam.h"
#include "tests/unit/TestSupport.h"
#include "tools/capture/Compositor.h"

namespace {

class FaceSized : public Game {
 public:
  int width() override { return 32; }
  int height() override { return 24; }
  int textureSize() override { return 32; }
};

class PlatformSized : public Game {
 public:
  int width() override { return 240; }
};

struct Rgb { int r, g, b; };
bool operator==(const Rgb& a, const Rgb& b) { return a.r == b.r && a.g == b.g && a.b == b.b; }
std::ostream& operator<<(std::ostream& o, const Rgb& c) { return o << c.r << "," << c.g << "," << c.b; }

// Screen pixel (x, y) with y counted from the bottom of the display.
Rgb screenAt(const std::vector<uint8_t>& screen, int x, int y) {
  const int w = headless::displayWidth(), h = headless::displayHeight();
  const uint8_t* p = screen.data() + (static_cast<size_t>(h - 1 - y) * w + x) * 3;
  return Rgb{p[0], p[1], p[2]};
}

// One frame of the games, through the quad arrays the display is set up with.
std::vector<uint8_t> present(std::initializer_list<Game*> games, const float* vertices = quadVertices,
                             const float* texCoords = quadTexCoords) {
  platformSetupDisplay(headless::displayWidth(), headless::displayHeight(), vertices, texCoords);
  platformClearScreen();
  for (Game* g : games) g->draw();
  platformSwapBuffers();
  return capture::composeFrame();
}

// One game over the whole virtual screen on a display of width x height, its
// picture pixel (x, y) of colour colourAt(x, y).
std::vector<uint8_t> presentWholeScreen(int width, int height, int (*colourAt)(int x, int y),
                                        const float* vertices = quadVertices,
                                        const float* texCoords = quadTexCoords) {
  headless::Config display;
  display.displayWidth = width;
  display.displayHeight = height;
  resetWorld();
  headless::reset(display);
  Game g;
  g.viewport = Rect{0, 0, 1024, 768};
  for (int x = 0; x < 256; ++x)
    for (int y = 0; y < 192; ++y) g.pixels[x * 256 + y] = static_cast<uint8_t>(colourAt(x, y));
  return present({&g}, vertices, texCoords);
}

}  // namespace

TEST(Presentation, FacePixelBecomesABlockInItsViewport) {
  resetWorld();
  FaceSized face;
  face.viewport = Rect{320, 240, 640, 480};  // 10 x 10 display pixels per picture pixel
  face.pixels[5 * 32 + 3] = 6;
  const auto screen = present({&face});
  EXPECT_EQ(face.pixels[5 * 32 + 3], 0);  // cleared after presentation
  // Sixth column from the left, fourth row from the bottom: x 370..379, y 270..279.
  EXPECT_EQ(screenAt(screen, 370, 270), (Rgb{255, 255, 255}));
  EXPECT_EQ(screenAt(screen, 379, 279), (Rgb{255, 255, 255}));
  EXPECT_EQ(screenAt(screen, 369, 275), (Rgb{0, 0, 0}));
  EXPECT_EQ(screenAt(screen, 375, 280), (Rgb{0, 0, 0}));
}

TEST(Presentation, StretchesTheVirtualScreenOverAWideDisplay) {
  const auto screen =
      presentWholeScreen(1920, 1080, [](int x, int y) { return x == 255 && y == 191 ? 4 : 3; });
  EXPECT_EQ(screenAt(screen, 0, 0), (Rgb{255, 32, 0}));
  EXPECT_EQ(screenAt(screen, 1919, 1079), (Rgb{16, 255, 16}));  // the top-right picture pixel
  EXPECT_EQ(screenAt(screen, 1919 - 8, 1079), (Rgb{255, 32, 0}));  // 7.5 display pixels a picture pixel
}

TEST(Presentation, OverlapsAddAndSaturateAndBlackHidesNothing) {
  resetWorld();
  Game a, b;
  a.viewport = Rect{0, 0, 512, 384};
  b.viewport = Rect{256, 0, 768, 384};
  for (int x = 0; x < 256; ++x)
    for (int y = 0; y < 192; ++y) {
      a.pixels[x * 256 + y] = 3;                 // (255, 32, 0)
      b.pixels[x * 256 + y] = x < 128 ? 3 : 0;  // left half red, right half black
    }
  const auto screen = present({&a, &b});
  EXPECT_EQ(screenAt(screen, 300, 100), (Rgb{255, 64, 0}));  // red + red saturates in red
  EXPECT_EQ(screenAt(screen, 100, 100), (Rgb{255, 32, 0}));
  EXPECT_EQ(screenAt(screen, 600, 100), (Rgb{0, 0, 0}));      // b's black over nothing
  EXPECT_EQ(screenAt(screen, 400, 100), (Rgb{255, 64, 0}));
}

TEST(Presentation, BytesOutsideThePaletteShowBlack) {
  resetWorld();
  Game g;
  g.viewport = Rect{0, 0, 1024, 768};
  g.pixels[0] = 200;
  g.pixels[1] = 16;
  g.pixels[2] = 15;
  g.draw();
  EXPECT_EQ(paletteMisses, 2);
  EXPECT_EQ(g.rgbPixels[0] + g.rgbPixels[1] + g.rgbPixels[2], 0);
  EXPECT_EQ(g.rgbPixels[3] + g.rgbPixels[4] + g.rgbPixels[5], 0);
  EXPECT_EQ(g.rgbPixels[6], 255);
  EXPECT_EQ(g.rgbPixels[7], 48);
}

TEST(Presentation, PlatformShowsABlackStripAndZeroAreaShowsNothing) {
  resetWorld();
  PlatformSized p;
  p.viewport = Rect{0, 0, 1024, 768};
  for (int i = 0; i < framebufferBytes; ++i) p.pixels[i] = 6;
  Game empty;
  empty.viewport = Rect{0, 0, 0, 0};
  for (int i = 0; i < framebufferBytes; ++i) empty.pixels[i] = 6;
  const auto screen = present({&p, &empty});
  EXPECT_EQ(screenAt(screen, 959, 10), (Rgb{255, 255, 255}));  // column 239
  EXPECT_EQ(screenAt(screen, 960, 10), (Rgb{0, 0, 0}));        // columns 240..255 black
  EXPECT_EQ(screenAt(screen, 1023, 767), (Rgb{0, 0, 0}));
}

TEST(Presentation, TheCompositorDrawsTheQuadArraysItIsGiven) {
  const Rgb red{255, 32, 0}, green{16, 255, 16}, black{0, 0, 0};
  struct Case {
    const char* what;
    float vertices[12], texCoords[12];
    Rgb leftEdge, rightEdge, topLeft;  // at (2, 300), (1021, 300), (100, 700)
  };
  const Case cases[] = {
      {"the game's own quads", {0, 0, 1, 0, 1, 1, 0, 0, 1, 1, 0, 1},
       {0, 0, 0, 1, 0.75f, 1, 0, 0, 0.75f, 1, 0.75f, 0}, red, green, green},
      {"mirrored left to right", {0, 0, 1, 0, 1, 1, 0, 0, 1, 1, 0, 1},
       {0, 1, 0, 0, 0.75f, 0, 0, 1, 0.75f, 0, 0.75f, 1}, green, red, green},
      {"the lower right triangle alone", {0, 0, 1, 0, 1, 1, 0, 0, 0, 0, 0, 0},
       {0, 0, 0, 1, 0.75f, 1, 0, 0, 0, 0, 0, 0}, black, green, black},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto screen = presentWholeScreen(  // a red first column
        1024, 768, [](int x, int) { return x == 0 ? 3 : 4; }, c.vertices, c.texCoords);
    EXPECT_EQ(screenAt(screen, 2, 300), c.leftEdge);
    EXPECT_EQ(screenAt(screen, 1021, 300), c.rightEdge);
    EXPECT_EQ(screenAt(screen, 100, 700), c.topLeft);
  }
}

TEST(Presentation, PixelsOnTheDiagonalBetweenTheTwoTrianglesAreDrawnOnce) {
  // Square display pixels: pixel centres lie exactly on the diagonal.
  const auto screen = presentWholeScreen(768, 768, [](int, int) { return 3; });
  for (int k : {0, 1, 300, 766, 767}) {
    EXPECT_EQ(screenAt(screen, k, k), (Rgb{255, 32, 0})) << k;  // not twice (255, 64, 0), not missed
    EXPECT_EQ(screenAt(screen, k, 767 - k), (Rgb{255, 32, 0})) << k;
  }
}

TEST(Presentation, PanAtFollowsTheViewport) {
  resetWorld();
  Game g;
  g.viewport = Rect{0, 0, 512, 384};
  EXPECT_FLOAT_EQ(g.panAt(0.5), -0.25f);
  g.viewport = Rect{512, 0, 1024, 768};
  EXPECT_FLOAT_EQ(g.panAt(0.5), 0.25f);
  EXPECT_FLOAT_EQ(g.panAt(1.0), 0.5f);
}
