// FrameHash.h -- hashes of the presented frames and of the sound track.
// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>

namespace capture {

// FNV-1a: folds n bytes into the hash h (start from fnvOffset).
constexpr uint64_t fnvOffset = 1469598103934665603ULL;
uint64_t fnv1a(uint64_t h, const void* data, size_t n);
// FNV-1a a word at a time: n bytes folded into h through four streams of
// 8-byte words (not the same value as fnv1a).
uint64_t foldWords(uint64_t h, const void* data, size_t n);
// Folds the headless seam's last finished frame (each quad's viewport and
// texture) into the hash h, much cheaper than composing it.
uint64_t foldFrame(uint64_t h);

}  // namespace capture
