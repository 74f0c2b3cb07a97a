#pragma once

// An X server of the test's own, started on a free display and stopped when
// the object goes.

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

extern char** environ;

namespace vitrel::test {

class Xvfb {
 public:
  Xvfb() {
    for (int display = 90 + getpid() % 100; display < 400 && mPid == 0; ++display) {
      if (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(display))) continue;
      const std::string name = ":" + std::to_string(display);
      char* args[] = {const_cast<char*>("Xvfb"), const_cast<char*>(name.c_str()), const_cast<char*>("-screen"),
                      const_cast<char*>("0"), const_cast<char*>("800x600x24"), const_cast<char*>("-nolisten"),
                      const_cast<char*>("tcp"), nullptr};
      pid_t pid = 0;
      if (posix_spawnp(&pid, "Xvfb", nullptr, nullptr, args, environ) != 0) return;
      for (int i = 0; i < 100; ++i) {
        if (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(display))) {
          mPid = pid;
          mDisplay = name;
          return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
      }
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
    }
  }
  ~Xvfb() {
    if (mPid != 0) {
      kill(mPid, SIGTERM);
      waitpid(mPid, nullptr, 0);
    }
  }
  [[nodiscard]] const std::string& Display() const { return mDisplay; }

 private:
  pid_t mPid = 0;
  std::string mDisplay;
};

}  // namespace vitrel::test
