// PresentationTest.cpp -- from a framebuffer to the screen: palette, texture
// layout, viewport scale and additive blending, through the software compositor.
#include <gtest/gtest.h>

#include "core/CoreState.h"
#include "platform/HeadlessPlatform.h"
#include "platform/Platform.h"
#include "tests/unit/TestSupport.h"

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

std::vector<uint8_t> present(std::initializer_list<Game*> games) {
  platformClearScreen();
  for (Game* g : games) g->draw();
  platformSwapBuffers();
  return headless::composeFrame();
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
  headless::Config wide;
  wide.displayWidth = 1920;
  wide.displayHeight = 1080;
  resetWorld();
  headless::reset(wide);
  Game g;
  g.viewport = Rect{0, 0, 1024, 768};
  for (int x = 0; x < 256; ++x)
    for (int y = 0; y < 192; ++y) g.pixels[x * 256 + y] = x == 255 && y == 191 ? 4 : 3;
  const auto screen = present({&g});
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

TEST(Presentation, PanAtFollowsTheViewport) {
  resetWorld();
  Game g;
  g.viewport = Rect{0, 0, 512, 384};
  EXPECT_FLOAT_EQ(g.panAt(0.5), -0.25f);
  g.viewport = Rect{512, 0, 1024, 768};
  EXPECT_FLOAT_EQ(g.panAt(0.5), 0.25f);
  EXPECT_FLOAT_EQ(g.panAt(1.0), 0.5f);
}
