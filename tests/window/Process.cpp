/*
 * Runs a program with some environment variables overridden and gathers its stdout and stderr
 * through two pipes. It reads until both pipes close or the time limit passes, can send one signal
 * when a given text shows up in stdout, and finally reaps the child for its exit code.
 */
#include "Process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

extern char** environ;

namespace testing_support {

ProcessResult RunProcess(const std::vector<std::string>& argv,
                         const std::vector<std::string>& environment, std::chrono::seconds limit,
                         const SignalOnOutput& signal) {
  ProcessResult result;
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    std::string entry = *e;
    bool replaced = false;
    // The comparison includes the '=', so an override HOME=/tmp replaces HOME=... but leaves
    // HOMEPAGE=... alone. Overrides must therefore be in NAME=value form.
    for (const std::string& mine : environment)
      replaced = replaced || entry.compare(0, mine.find('=') + 1, mine, 0, mine.find('=') + 1) == 0;
    if (!replaced) env.push_back(entry);
  }
  env.insert(env.end(), environment.begin(), environment.end());
  std::vector<std::string> args = argv;
  // These pointers refer into args and env, so neither vector may change from here until the
  // spawn.
  std::vector<char*> rawArgs, rawEnv;
  for (std::string& a : args) rawArgs.push_back(a.data());
  rawArgs.push_back(nullptr);
  for (std::string& e : env) rawEnv.push_back(e.data());
  rawEnv.push_back(nullptr);

  // Close-on-exec: a program started from another thread meanwhile must not keep this one's pipes
  // open (its reader would wait for that program's end); the dup2 below gives the child its own.
  int out[2], err[2];
  if (pipe2(out, O_CLOEXEC) != 0) return result;
  if (pipe2(err, O_CLOEXEC) != 0) {
    close(out[0]);
    close(out[1]);
    return result;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_adddup2(&actions, err[1], 2);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addclose(&actions, err[0]);
  pid_t pid = 0;
  // posix_spawn does not search PATH, and it returns the error number instead of setting errno,
  // which is why rc goes to strerror.
  int rc = posix_spawn(&pid, rawArgs[0], &actions, nullptr, rawArgs.data(), rawEnv.data());
  posix_spawn_file_actions_destroy(&actions);
  // The parent must drop its write ends, or the reads below would never see end of file after the
  // child exits.
  close(out[1]);
  close(err[1]);
  if (rc != 0) {
    close(out[0]);
    close(err[0]);
    result.errors = std::string("cannot start ") + argv[0] + ": " + std::strerror(rc);
    return result;
  }
  // Both pipes are drained as the program writes, so a chatty program never blocks on a full one.
  auto deadline = std::chrono::steady_clock::now() + limit;
  pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  int open = 2;
  while (open > 0) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      result.timedOut = true;
      kill(pid, SIGKILL);
      break;
    }
    // Waiting at most 500 ms per turn brings the loop back to the deadline check even when the
    // program is silent.
    if (poll(fds, 2, static_cast<int>(std::min<long long>(left.count(), 500))) <= 0) continue;
    for (int i = 0; i < 2; ++i) {
      // A hang-up counts as readable: remaining data is read first, then a read of 0 closes the
      // pipe.
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP))) continue;
      char buffer[4096];
      ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        (i == 0 ? result.output : result.errors).append(buffer, static_cast<std::size_t>(n));
        // The search covers all output so far, so text split between two reads is still found.
        if (i == 0 && signal.signal != 0 && !result.signalled &&
            result.output.find(signal.whenOutputHas) != std::string::npos) {
          kill(pid, signal.signal);
          result.signalled = true;
        }
      } else {
        close(fds[i].fd);
        // poll skips negative descriptors, so the slot stays and index 0 still means stdout.
        fds[i].fd = -1;
        --open;
      }
    }
  }
  for (pollfd& p : fds)
    if (p.fd >= 0) close(p.fd);
  int status = 0;
  waitpid(pid, &status, 0);
  // A child ended by a signal, including the timeout's SIGKILL, leaves exitCode at its initial
  // value.
  if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  return result;
}

}  // namespace testing_support
