#pragma once
// Round work runs on the round's strand. Debug and sanitized builds stop at
// the first entry that runs anywhere else, naming where; Release compiles the
// check out.

#ifndef NDEBUG
#include <cstdio>
#include <cstdlib>

#define DRAVIK_ON_STRAND(server)                                                              \
  do {                                                                                        \
    if (!(server).onStrand()) {                                                               \
      std::fprintf(stderr, "%s:%d: round work off the round's strand\n", __FILE__, __LINE__); \
      std::abort();                                                                           \
    }                                                                                         \
  } while (false)
#else
#define DRAVIK_ON_STRAND(server) static_cast<void>(0)
#endif
