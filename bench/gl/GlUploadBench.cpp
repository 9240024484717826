// GlUploadBench.cpp -- what the GL side of a frame costs in a real window: the
// SPDX-License-Identifier: MIT
// nine games' textures re-specified and drawn as quads, and the buffer swap.
// Needs a display (run it under Xvfb); reports an error without one.
#include <benchmark/benchmark.h>

#include <vector>

#include "core/Startup.h"
#include "platform/Seam.h"

namespace {

bool openWindow() {
  static int state = 0;  // 0 not tried, 1 open, 2 failed
  if (state == 0) {
    int w = 0, h = 0;
    state = 2;
    if (platformInitVideo() >= 0) {
      platformRequestDoubleBuffer();
      platformDesktopSize(w, h);
      if (w > 0 && h > 0 && platformSetVideoMode(w, h)) {
        platformSetupDisplay(w, h, quadVertices, quadTexCoords);
        state = 1;
      }
    }
  }
  return state == 1;
}

// The texture sizes of the nine games, in list order.
const int textureSizes[9] = {256, 128, 64, 64, 256, 64, 64, 64, 32};

void BM_NineTexturesUploadedAndDrawn(benchmark::State& state) {
  if (!openWindow()) {
    state.SkipWithError("no display");
    return;
  }
  std::vector<std::vector<uint8_t>> images;
  std::vector<unsigned> textures;
  for (int g = 0; g < 9; ++g) {
    images.emplace_back(static_cast<size_t>(256) * 256 * 3, 0);
    for (size_t i = 0; i < images.back().size(); ++i) images.back()[i] = static_cast<uint8_t>(i * 13);
    textures.push_back(platformCreateTexture(images.back().data()));
  }
  const bool swap = state.range(0) != 0;
  for (auto _ : state) {
    platformClearScreen();
    for (int g = 0; g < 9; ++g)
      platformPresentGame(textures[static_cast<size_t>(g)], images[static_cast<size_t>(g)].data(),
                          textureSizes[g], Rect{(g % 3) * 340, (g / 3) * 254, (g % 3) * 340 + 344, (g / 3) * 254 + 260});
    if (swap) platformSwapBuffers();
  }
  state.SetLabel(swap ? "with the swap" : "uploads and quads");
}
BENCHMARK(BM_NineTexturesUploadedAndDrawn)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
