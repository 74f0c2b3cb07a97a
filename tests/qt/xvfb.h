#pragma once

// An X server of the test's own, started on a free display and stopped when
// the object goes.

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

extern char** environ;

namespace vitrel::test {

class Xvfb {
 public:
  // Xvfb chooses a free display itself and writes its number to a pipe
  // (-displayfd), so tests running side by side never share a server.
  Xvfb() {
    int fds[2];
    if (pipe(fds) != 0) return;
    const std::string writeEnd = std::to_string(fds[1]);
    char* args[] = {const_cast<char*>("Xvfb"), const_cast<char*>("-displayfd"), const_cast<char*>(writeEnd.c_str()),
                    const_cast<char*>("-screen"), const_cast<char*>("0"), const_cast<char*>("800x600x24"),
                    const_cast<char*>("-nolisten"), const_cast<char*>("tcp"), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, "Xvfb", &actions, nullptr, args, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (spawned != 0) {
      close(fds[0]);
      return;
    }
    mPid = pid;
    // The number arrives once the server accepts connections.
    pollfd ready{fds[0], POLLIN, 0};
    std::string number;
    while (poll(&ready, 1, 10000) > 0) {
      char c = 0;
      if (read(fds[0], &c, 1) != 1 || c == '\n') break;
      number += c;
    }
    close(fds[0]);
    if (!number.empty()) mDisplay = ":" + number;
  }
  ~Xvfb() {
    if (mPid != 0) {
      kill(mPid, SIGTERM);
      waitpid(mPid, nullptr, 0);
    }
  }
  Xvfb(const Xvfb&) = delete;
  Xvfb& operator=(const Xvfb&) = delete;
  [[nodiscard]] const std::string& Display() const { return mDisplay; }

 private:
  pid_t mPid = 0;
  std::string mDisplay;
};

}  // namespace vitrel::test
