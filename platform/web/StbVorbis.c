/* StbVorbis.c -- stb_vorbis's decoder itself, for the browser build: Debian
// SPDX-License-Identifier: MIT
   ships it as a native library and as this header, which holds the whole
   decoder unless STB_VORBIS_HEADER_ONLY is defined. */
#include <stb_vorbis.h>
