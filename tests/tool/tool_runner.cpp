/*
 * Runs the minihost binary as a child process with its standard output and standard error on two
 * pipes and its standard input read from /dev/null, then gathers both streams until each reaches
 * end of file. While it waits it can send one SIGINT, once a delay has passed and an optional
 * predicate agrees, and it sends SIGKILL when the timeout passes. After the loop the child is
 * reaped and its exit status or signal is recorded. ScratchDirectory gives each test a randomly
 * named folder under the system temporary directory and removes it, with its contents, on
 * destruction.
 */
#include "tests/tool/tool_runner.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

// Passed to posix_spawn so the tool inherits the test's environment.
extern char** environ;

namespace vantrel_test {

ToolRun RunTool(const std::vector<std::string>& args, std::chrono::milliseconds timeout,
                std::chrono::milliseconds interruptAfter, const std::function<bool()>& readyToInterrupt) {
  int outPipe[2], errPipe[2];
  if (pipe(outPipe) != 0 || pipe(errPipe) != 0) throw std::runtime_error("pipe");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // In the child, descriptors 1 and 2 become the pipes' write ends and the read ends are closed,
  // so only the parent holds them.
  posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
  posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);
  posix_spawn_file_actions_addclose(&actions, outPipe[0]);
  posix_spawn_file_actions_addclose(&actions, errPipe[0]);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  // The tool's own path is argv[0], followed by the caller's arguments.
  std::vector<std::string> argv = {MINIHOST_PATH};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<char*> raw;
  // raw points into argv's strings, so argv must outlive the posix_spawn call.
  for (std::string& a : argv) raw.push_back(a.data());
  raw.push_back(nullptr);
  pid_t pid = 0;
  int spawned = posix_spawn(&pid, MINIHOST_PATH, &actions, nullptr, raw.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent drops its write ends so that read sees end of file once the child closes its ends;
  // otherwise the loop could not finish.
  close(outPipe[1]);
  close(errPipe[1]);
  if (spawned != 0) throw std::runtime_error("cannot start minihost");

  ToolRun run;
  auto start = std::chrono::steady_clock::now();
  bool interrupted = false;
  pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
  int open = 2;
  while (open > 0) {
    auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    // An interrupt is sent at most once, and never when interruptAfter is zero; readyToInterrupt
    // is asked only after the delay, on every pass until it agrees.
    bool interruptPending = interruptAfter.count() > 0 && !interrupted;
    if (interruptPending && elapsed >= interruptAfter && (!readyToInterrupt || readyToInterrupt())) {
      kill(pid, SIGINT);
      interrupted = true;
      interruptPending = false;
    }
    // After SIGKILL the loop stops at once, so status stays -1 and signal is set by waitpid below.
    if (elapsed >= timeout) {
      kill(pid, SIGKILL);
      run.timedOut = true;
      break;
    }
    // Looked at often while an interrupt waits, so that it comes soon after it may.
    if (poll(fds, 2, interruptPending ? 2 : 20) <= 0) continue;
    for (int i = 0; i < 2; ++i) {
      // A stream closed below has fd -1, which poll skips; POLLHUP is included so end of file is
      // read and counted.
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP))) continue;
      char buffer[65536];
      ssize_t got = read(fds[i].fd, buffer, sizeof(buffer));
      if (got <= 0) {
        close(fds[i].fd);
        fds[i].fd = -1;
        --open;
      } else {
        (i == 0 ? run.out : run.err).append(buffer, static_cast<size_t>(got));
      }
    }
  }
  // Closes any read end still open after a timeout.
  for (pollfd& fd : fds) {
    if (fd.fd >= 0) close(fd.fd);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  if (WIFEXITED(status)) run.status = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) run.signal = WTERMSIG(status);
  return run;
}

ScratchDirectory::ScratchDirectory() {
  std::random_device random;
  // The name is a random_device number after a fixed prefix.
  path_ = std::filesystem::temp_directory_path() / ("vantrel-test-" + std::to_string(random()));
  std::filesystem::create_directories(path_);
}

ScratchDirectory::~ScratchDirectory() {
  std::error_code ignored;
  // The error_code form keeps the destructor from throwing when removal fails.
  std::filesystem::remove_all(path_, ignored);
}

std::string ScratchDirectory::Write(const std::string& name, const std::string& contents) const {
  std::string path = Path(name);
  // The temporary stream is flushed and closed at the end of this statement, so the file is
  // complete before its path is returned.
  std::ofstream(path, std::ios::binary) << contents;
  return path;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // The extra parentheses stop this being read as a function declaration; a file that cannot be
  // opened yields an empty string.
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool Exists(const std::string& path) { return std::filesystem::exists(path); }

}  // namespace vantrel_test
