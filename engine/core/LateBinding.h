// Defines the functions of a late-bound library (see LateLibrary.h) under their own
// names, so callers use the library's headers as they stand. Each definition looks
// its function up at the first call. A stub file includes this, defines
// RM_LATE_LIBRARY() as the LateLibrary to use, and includes its list of functions
// (made by tools/late_libs/make_stubs.py).
#pragma once

#include "engine/core/LateLibrary.h"

#define RM_LATE(R, name, params, args)                                                               \
  extern "C" R name params {                                                                         \
    static const auto function = reinterpret_cast<decltype(&name)>(RM_LATE_LIBRARY().Symbol(#name)); \
    return function args;                                                                            \
  }
