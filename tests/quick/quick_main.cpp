// GoogleTest under a QGuiApplication: the offscreen platform and Qt Quick's
// software renderer unless the environment names others.

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <cstdlib>

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  if (std::getenv("QSG_RHI_BACKEND") == nullptr && std::getenv("QT_QUICK_BACKEND") == nullptr) {
    setenv("QT_QUICK_BACKEND", "software", 1);
  }
  QGuiApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
