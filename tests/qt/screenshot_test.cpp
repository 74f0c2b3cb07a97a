// vitrel-demo on a real X server: Xvfb is started and stopped by the test.

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/render_button.h"
#include <vitrel/render/image_io.h>
#include "tests/qt/xvfb.h"

namespace vitrel {
namespace {

// One state sample as the demo reports it: style, column, place in the window.
struct Sample {
  std::string style, column;
  int x = 0, y = 0, width = 0, height = 0;
};

std::vector<Sample> ReadSamples(const std::string& output) {
  std::vector<Sample> samples;
  std::istringstream lines(output);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    std::string word;
    Sample sample;
    if (words >> word && word == "sample" &&
        words >> sample.style >> sample.column >> sample.x >> sample.y >> sample.width >> sample.height) {
      samples.push_back(sample);
    }
  }
  return samples;
}

std::optional<eState> StateOf(const std::string& column) {
  if (column == "Normal" || column == "Checked") return eState::eNormal;
  if (column == "Hover") return eState::eHover;
  if (column == "Pressed") return eState::ePressed;
  if (column == "Focus") return eState::eFocus;
  return std::nullopt;  // Disabled: the host's own look
}

TEST(DemoScreenshotTest, EachStyleInEachStateMatchesRender) {
  if (std::system("command -v Xvfb >/dev/null 2>&1") != 0) GTEST_SKIP() << "Xvfb is not installed";
  const test::Xvfb server;
  ASSERT_FALSE(server.Display().empty()) << "Xvfb did not start";
  const std::string shot = std::filesystem::temp_directory_path() / ("vitrel_demo_" + std::to_string(getpid()) + ".png");
  const std::string command = "DISPLAY=" + server.Display() + " QT_QPA_PLATFORM=xcb '" + VITREL_DEMO +
                              "' --screenshot '" + shot + "' 2>/dev/null";
  std::string output;
  {
    FILE* demo = popen(command.c_str(), "r");
    ASSERT_NE(demo, nullptr);
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, demo) != nullptr) output += buffer;
    ASSERT_EQ(pclose(demo), 0) << output;
  }
  auto image = ReadPng(shot);
  ASSERT_TRUE(image.IsOk()) << image.GetStatus().Message();
  std::filesystem::remove(shot);

  const std::vector<Sample> samples = ReadSamples(output);
  ASSERT_EQ(samples.size(), 4u * 6u) << output;
  // The cut corners show the window's colour and each face matches `vitrel
  // render` of the same button.
  const Color window = Color::FromHex(0xC9D6E3);
  for (const Sample& sample : samples) {
    const std::optional<eState> state = StateOf(sample.column);
    if (!state) continue;
    app::ButtonSetup setup;
    setup.size = {sample.width, sample.height};
    auto style = app::ParseStyle(sample.style);
    ASSERT_TRUE(style.IsOk()) << sample.style;
    setup.buttonStyle = style.Value();
    setup.state = *state;
    setup.checked = sample.column == "Checked";
    setup.caption = sample.column;
    setup.parentColor = window;
    auto face = app::RenderButton(setup);
    ASSERT_TRUE(face.IsOk()) << face.GetStatus().Message();
    for (int y = 0; y < sample.height; ++y) {
      for (int x = 0; x < sample.width; ++x) {
        const Color expected = face.Value().At(x, y) == kMaskColor ? window : face.Value().At(x, y);
        ASSERT_EQ(image.Value().At(sample.x + x, sample.y + y).Value(), expected.Value())
            << sample.style << " " << sample.column << " at (" << x << ", " << y << ")";
      }
    }
  }
}

}  // namespace
}  // namespace vitrel
