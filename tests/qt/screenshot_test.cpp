// vitrel-demo on a real X server: Xvfb is started and stopped by the test.
// The cut corners show the window's colour and each face matches `vitrel
// render` of the same button.

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "app/render_button.h"
#include <vitrel/render/image_io.h>
#include "tests/qt/xvfb.h"

namespace vitrel {
namespace {

TEST(DemoScreenshotTest, CornersShowTheWindowAndFacesMatchRender) {
  if (std::system("command -v Xvfb >/dev/null 2>&1") != 0) GTEST_SKIP() << "Xvfb is not installed";
  const test::Xvfb server;
  ASSERT_FALSE(server.Display().empty()) << "Xvfb did not start";
  const std::string shot = std::filesystem::temp_directory_path() / ("vitrel_demo_" + std::to_string(getpid()) + ".png");
  const std::string command = "DISPLAY=" + server.Display() + " QT_QPA_PLATFORM=xcb '" + VITREL_DEMO +
                              "' --screenshot '" + shot + "' 2>/dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0);
  auto image = ReadPng(shot);
  ASSERT_TRUE(image.IsOk()) << image.GetStatus().Message();
  std::filesystem::remove(shot);

  const Color window = Color::FromHex(0xC9D6E3);
  const eStyle styles[] = {eStyle::XP_Button, eStyle::XP_ToolBarButton, eStyle::Crystal, eStyle::IceBlock};
  for (int i = 0; i < 4; ++i) {
    app::ButtonSetup setup;
    setup.size = {120, 40};
    setup.style = styles[i];
    setup.caption = std::string(*NameOf(styles[i]));
    setup.parentColor = window;
    auto face = app::RenderButton(setup);
    ASSERT_TRUE(face.IsOk()) << face.GetStatus().Message();
    const int left = 20 + i * 132, top = 20;
    for (int y = 0; y < 40; ++y) {
      for (int x = 0; x < 120; ++x) {
        const Color expected = face.Value().At(x, y) == kMaskColor ? window : face.Value().At(x, y);
        ASSERT_EQ(image.Value().At(left + x, top + y).Value(), expected.Value())
            << *NameOf(styles[i]) << " at (" << x << ", " << y << ")";
      }
    }
  }
}

}  // namespace
}  // namespace vitrel
