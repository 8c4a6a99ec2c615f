#pragma once
// Runs a program to its end (or a time limit) with a few extra environment variables, and keeps
// what it printed.
#include <chrono>
#include <string>
#include <vector>

namespace testing_support {

struct ProcessResult {
  int exitCode = -1;      ///< -1 when it did not exit normally
  bool timedOut = false;  ///< killed at the time limit
  bool signalled = false;  ///< the SignalOnOutput signal was sent
  std::string output;     ///< standard output
  std::string errors;     ///< standard error
};

/// A signal sent to the program, once, as soon as its standard output holds a text.
struct SignalOnOutput {
  std::string whenOutputHas;
  int signal = 0;  ///< 0: none
};

/// Runs `argv` (argv[0] a path) with `environment` ("NAME=value") added to this process's, and
/// waits at most `limit` for it.
ProcessResult RunProcess(const std::vector<std::string>& argv,
                         const std::vector<std::string>& environment, std::chrono::seconds limit,
                         const SignalOnOutput& signal = {});

}  // namespace testing_support
