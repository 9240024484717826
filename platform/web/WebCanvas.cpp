// WebCanvas.cpp -- the GL viewport follows the size of the page's canvas.
// SPDX-License-Identifier: MIT
#include "platform/web/WebCanvas.h"

#include <GLES2/gl2.h>
#include <emscripten.h>

namespace {

int viewportWidth = -1;
int viewportHeight = -1;

}  // namespace

void webFollowCanvas() {
  const int width = EM_ASM_INT({ return Module['canvas'].width; });
  const int height = EM_ASM_INT({ return Module['canvas'].height; });
  if (width == viewportWidth && height == viewportHeight) return;
  viewportWidth = width;
  viewportHeight = height;
  glViewport(0, 0, width, height);
}
