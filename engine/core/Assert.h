#pragma once
// Misuse of the engine by game code stops the program with a message; it is a bug, not an input.
#include <cstdio>
#include <cstdlib>

#define HELIX_ASSERT(cond, msg)                                                          \
  do {                                                                                   \
    if (!(cond)) {                                                                       \
      std::fprintf(stderr, "%s:%d: engine misuse: %s (%s)\n", __FILE__, __LINE__, (msg), \
                   #cond);                                                               \
      std::abort();                                                                      \
    }                                                                                    \
  } while (0)
