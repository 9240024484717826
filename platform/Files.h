// Files.h -- opening the data files a player can replace, without ever blocking.
// SPDX-License-Identifier: MIT
//
// Called by the tileset loader at start-up and by the sample decoder, on the
// main thread and on the loader thread. Shared by both builds of the seam.
#pragma once

#include <cstdio>

// Opens path for reading when it is a regular file. A FIFO, a device, a
// folder or a missing path gives null, and so does a failure to open: the
// open itself never waits for a writer or a device. The stream is in
// ordinary blocking mode once returned; the caller closes it with fclose.
std::FILE* openRegularFile(const char* path);
