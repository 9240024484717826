// CpuClones.h -- QUORVEL_CPU_CLONES, which asks the compiler for copies of a
// SPDX-License-Identifier: MIT
// plain loop built for wider instruction sets, chosen when the program loads.
//
// On x86-64, where the compiler has target_clones, a function marked with it
// is compiled three times (AVX2, SSSE3 and the baseline) from the same source,
// so the auto-vectoriser can use the wider registers where the processor has
// them. Everywhere else the mark is empty and the loop is compiled once.
//
// Sanitizer builds get no copies: the function that picks a copy runs while
// the program is being loaded, before a sanitizer's runtime has started, and
// clang instruments it all the same (ThreadSanitizer crashes there).
#pragma once

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define QUORVEL_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define QUORVEL_SANITIZED 1
#endif
#endif

#if defined(__x86_64__) && defined(__has_attribute) && !defined(QUORVEL_SANITIZED)
#if __has_attribute(target_clones)
#define QUORVEL_CPU_CLONES __attribute__((target_clones("avx2", "ssse3", "default")))
#endif
#endif

#ifndef QUORVEL_CPU_CLONES
#define QUORVEL_CPU_CLONES
#endif
