// Palette.h -- the 16 colours every game picture is made of, shared by the
// SPDX-License-Identifier: MIT
// presentation and the tile generator's contact sheet.
#pragma once

#include <cstdint>

// Red, green, blue. Index 0 is black, which adds nothing on screen.
inline constexpr uint8_t Palette[16][3] = {
    {0, 0, 0},       {42, 16, 16},   {170, 140, 140}, {255, 32, 0},
    {16, 255, 16},   {16, 8, 255},   {255, 255, 255}, {116, 45, 1},
    {219, 90, 42},   {255, 181, 111}, {30, 96, 80},   {32, 223, 180},
    {92, 255, 240},  {72, 64, 96},   {173, 56, 200},  {255, 48, 236},
};
