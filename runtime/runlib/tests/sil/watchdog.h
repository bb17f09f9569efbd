// A watchdog for the tests of hostile texts: the work runs in a child
// process, so a stack overflow or a run that takes far too long (quadratic
// time) fails the one test instead of crashing or stalling the test run.
// The child must not use a database connection the parent has open.
#pragma once
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

namespace siltest {

// Success when fn returns within `limit` in a child process.
inline ::testing::AssertionResult FinishesWithin(std::chrono::milliseconds limit, const std::function<void()>& fn) {
  pid_t pid = fork();
  if (pid < 0) return ::testing::AssertionFailure() << "fork failed";
  if (pid == 0) {
    fn();
    _exit(0);
  }
  auto deadline = std::chrono::steady_clock::now() + limit;
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return ::testing::AssertionFailure() << "still running after " << limit.count() << " ms";
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (WIFSIGNALED(status)) return ::testing::AssertionFailure() << "ended by signal " << WTERMSIG(status);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return ::testing::AssertionFailure() << "ended with status " << WEXITSTATUS(status);
  return ::testing::AssertionSuccess();
}

}  // namespace siltest
