// DisplayLoss.cpp -- catches the loss of the X connection through Xlib's I/O
// SPDX-License-Identifier: MIT
// error handler, found in the Xlib that SDL loaded, so that the game never
// links Xlib itself.
#include "platform/DisplayLoss.h"

#include <dlfcn.h>

#include <csignal>

#include "core/ProcessEnd.h"

namespace {

// Xlib's types, as far as they are used here: the handler gets the display
// (opaque) and must not return.
using XIOErrorHandler = int (*)(void* display);
using SetIOErrorHandler = XIOErrorHandler (*)(XIOErrorHandler handler);

int displayLost(void*) { endProcess(exitDisplayLost); }

}  // namespace

void watchForLostDisplay() {
  // A write to a connection the server has closed would end the process with
  // SIGPIPE (status 141) before Xlib's own check of the write saw the loss:
  // ignored, the write fails and the handler below ends the game with its
  // status. The game writes to no other pipe or socket.
  std::signal(SIGPIPE, SIG_IGN);
  // RTLD_NOLOAD: only an Xlib already in the process; none is loaded here.
  void* xlib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
  if (!xlib) return;
  const auto set = reinterpret_cast<SetIOErrorHandler>(dlsym(xlib, "XSetIOErrorHandler"));
  if (set) set(displayLost);
  dlclose(xlib);  // only drops the reference just taken: SDL's stays
}
