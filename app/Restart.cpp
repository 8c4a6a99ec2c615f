#include "app/Restart.h"

#include <unistd.h>

#include <cstdio>
#include <iostream>

namespace helix::app {

bool StartAgain(char** argv) {
  std::cout.flush();
  std::cerr.flush();
  std::fflush(nullptr);
  // The running program's own file, even when it was started through a relative path from a
  // folder it has since left; where /proc is not there, the name it was started by.
  execv("/proc/self/exe", argv);
  execvp(argv[0], argv);
  return false;
}

}  // namespace helix::app
