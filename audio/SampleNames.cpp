// SampleNames.cpp -- the sample-name table, in SampleId order.
// SPDX-License-Identifier: MIT
#include "audio/SampleIds.h"

// Maps each sample id to its file name without folder or extension, indexed directly by loaders
// and benchmarks, so the order must follow SampleId: entry 3, "step0", belongs to sampleStep0.
const char* const sampleNames[sampleCount] = {
    "start",   "music1",   "mog0",     "step0",   "mog1",   "terminal", "music2",  "step1",
    "mog2",    "button0",  "release0", "mog3",    "music3", "step2",    "mog4",    "button1",
    "release1", "mog5",    "music4",   "step3a",  "step3b", "mog6",     "mog7",    "music5",
    "jump",    "mog8",     "mog9",     "button2", "release2", "music6", "mogA",    "death",
    "music7",  "mogB",     "scramble", "music8",  "mogC",   "drop",     "tetris",  "music9",
    "mogD",    "mogE",     "mogF",     "mogG",    "mogH",   "mogX",
};
