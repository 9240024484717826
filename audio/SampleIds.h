// SampleIds.h -- the 46 sounds of the game, by SampleId, and their file names.
// SPDX-License-Identifier: MIT
#pragma once

enum SampleId : int {
  sampleStart = 0, sampleMusic1 = 1, sampleMog0 = 2, sampleStep0 = 3, sampleMog1 = 4,
  sampleTerminal = 5, sampleMusic2 = 6, sampleStep1 = 7, sampleMog2 = 8, sampleButton0 = 9,
  sampleRelease0 = 10, sampleMog3 = 11, sampleMusic3 = 12, sampleStep2 = 13, sampleMog4 = 14,
  sampleButton1 = 15, sampleRelease1 = 16, sampleMog5 = 17, sampleMusic4 = 18, sampleStep3a = 19,
  sampleStep3b = 20, sampleMog6 = 21, sampleMog7 = 22, sampleMusic5 = 23, sampleJump = 24,
  sampleMog8 = 25, sampleMog9 = 26, sampleButton2 = 27, sampleRelease2 = 28, sampleMusic6 = 29,
  sampleMogA = 30, sampleDeath = 31, sampleMusic7 = 32, sampleMogB = 33, sampleScramble = 34,
  sampleMusic8 = 35, sampleMogC = 36, sampleDrop = 37, sampleTetris = 38, sampleMusic9 = 39,
  sampleMogD = 40, sampleMogE = 41, sampleMogF = 42, sampleMogG = 43, sampleMogH = 44,
  sampleMogX = 45,
};

constexpr int sampleCount = 46;

// The file of sample k is "dat/samples/<sampleNames[k]>.ogg".
extern const char* const sampleNames[sampleCount];
