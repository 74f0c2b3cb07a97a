#pragma once

// A QApplication on an X server of the test's own, through xcb, for the
// tests that need a real window system under them. The application goes
// before the server does.

#include <QApplication>
#include <cstdlib>
#include <optional>
#include <string>

#include "tests/qt/xvfb.h"

namespace vitrel::test {

[[nodiscard]] inline bool XvfbInstalled() { return std::system("command -v Xvfb >/dev/null 2>&1") == 0; }

class XvfbApplication {
 public:
  explicit XvfbApplication(std::string name) : mName(std::move(name)) {
    if (mServer.Display().empty()) return;
    setenv("DISPLAY", mServer.Display().c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    mArgv[0] = mName.data();
    mApp.emplace(mArgc, mArgv);
  }
  XvfbApplication(const XvfbApplication&) = delete;
  XvfbApplication& operator=(const XvfbApplication&) = delete;

  // False when the server did not start.
  [[nodiscard]] bool Started() const { return mApp.has_value(); }
  [[nodiscard]] const std::string& Display() const { return mServer.Display(); }

 private:
  const Xvfb mServer;
  std::string mName;
  int mArgc = 1;
  char* mArgv[2] = {nullptr, nullptr};
  std::optional<QApplication> mApp;
};

}  // namespace vitrel::test
