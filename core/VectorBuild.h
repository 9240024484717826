// VectorBuild.h -- whether this build has the x86 vector paths.
// SPDX-License-Identifier: MIT
//
// QUORVEL_X86_VECTORS is 1 on x86 outside the browser build: there the
// vector paths are compiled (each chosen at run time by what the processor
// supports) beside the plain loops they must match. Elsewhere only the plain
// loops exist.
#pragma once

#if (defined(__x86_64__) || defined(__i386__)) && !defined(__EMSCRIPTEN__)
#define QUORVEL_X86_VECTORS 1
#else
#define QUORVEL_X86_VECTORS 0
#endif
