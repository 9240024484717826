// SdlAudio.h -- the audio device as both seams open it through SDL 1.2.
// SPDX-License-Identifier: MIT
#pragma once

#include "platform/Seam.h"

// Opens SDL's audio device in the mixer's format (22050 Hz, signed 16-bit
// little-endian stereo, 2048-frame buffers) with callback filling it. False
// when no device opens.
bool openSdlAudio(PlatformAudioCallback callback);
