// The vitrel tool, run as a user runs it.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "render/image_io.h"
#include "tests/support.h"

namespace vitrel {
namespace {

struct ToolRun {
  int exitCode;
  std::string out;
  std::string err;
};

std::string Slurp(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string Quote(const std::string& arg) {
  std::string quoted = "'";
  for (const char c : arg) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

ToolRun Vitrel(const std::vector<std::string>& args) {
  const std::string dir = std::filesystem::temp_directory_path() / ("vitrel_cli_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::string command = Quote(VITREL_TOOL);
  for (const auto& arg : args) command += " " + Quote(arg);
  command += " >" + dir + "/out 2>" + dir + "/err </dev/null";
  const int status = std::system(command.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, Slurp(dir + "/out"), Slurp(dir + "/err")};
}

int Lines(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

TEST(RenderCommandTest, WritesTheButtonWithTransparentCorners) {
  const std::string out = test::TempDir() + "/b.png";
  const ToolRun run = Vitrel({"render", "--style", "crystal", "--state", "hover", "--size", "80x30", "-o", out});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(run.err.empty());
  auto image = ReadPng(out);
  ASSERT_TRUE(image.IsOk());
  EXPECT_EQ(image.Value().width, 80);
  EXPECT_EQ(image.Value().height, 30);
  EXPECT_EQ(image.Value().At(0, 0), kMaskColor);
  EXPECT_NE(image.Value().At(40, 15), kMaskColor);
}

TEST(RenderCommandTest, KeepMaskWritesTheMaskColourOpaque) {
  const std::string out = test::TempDir() + "/b.png";
  ASSERT_EQ(Vitrel({"render", "--keep-mask", "--caption", "", "-o", out}).exitCode, 0);
  auto image = ReadPng(out);
  ASSERT_TRUE(image.IsOk());
  // read back opaque, the corner is the mask colour itself
  EXPECT_EQ(image.Value().At(0, 0), kMaskColor);
  ASSERT_EQ(Vitrel({"render", "--caption", "", "-o", out}).exitCode, 0);
  EXPECT_EQ(ReadPng(out).Value().At(0, 0), kMaskColor);
}

TEST(RenderCommandTest, ToolbarShowsTheParentColour) {
  const std::string out = test::TempDir() + "/b.png";
  ASSERT_EQ(Vitrel({"render", "--style", "XP_ToolBarButton", "--parent-color", "#102030", "--caption", "", "-o", out})
                .exitCode,
            0);
  EXPECT_EQ(ReadPng(out).Value().At(0, 0), Color::FromHex(0x102030));
  ASSERT_EQ(Vitrel({"render", "--style", "1", "--parent-color", "none", "--caption", "", "-o", out}).exitCode, 0);
  EXPECT_EQ(ReadPng(out).Value().At(5, 5), kMaskColor);
}

struct BadInvocation {
  const char* name;
  std::vector<std::string> args;
  const char* mentions;
  friend void PrintTo(const BadInvocation& c, std::ostream* os) { *os << c.name; }
};

class RenderErrorTest : public ::testing::TestWithParam<BadInvocation> {};

TEST_P(RenderErrorTest, FailsWithOneLineAndNoFile) {
  const std::string out = test::TempDir() + "/b.png";
  std::vector<std::string> args = {"render"};
  args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
  args.insert(args.end(), {"-o", out});
  const ToolRun run = Vitrel(args);
  EXPECT_NE(run.exitCode, 0);
  EXPECT_EQ(Lines(run.err), 1) << run.err;
  EXPECT_NE(run.err.find(GetParam().mentions), std::string::npos) << run.err;
  EXPECT_FALSE(std::filesystem::exists(out));
}

INSTANTIATE_TEST_SUITE_P(
    Invocations, RenderErrorTest,
    ::testing::Values(BadInvocation{"UnknownOption", {"--shiny"}, "--shiny"},
                      BadInvocation{"BadColour", {"--color-up", "#12345"}, "#12345"},
                      BadInvocation{"BadStyle", {"--style", "glass"}, "glass"},
                      BadInvocation{"BadState", {"--state", "eGone"}, "eGone"},
                      BadInvocation{"BadSize", {"--size", "10by10"}, "10by10"},
                      BadInvocation{"MissingPicture", {"--picture", "/nonexistent/pic.png"}, "/nonexistent/pic.png"},
                      BadInvocation{"StyleOutsideRange", {"--style", "7"}, "nothing was published"},
                      BadInvocation{"ZeroSide", {"--size", "0x20"}, "nothing was published"},
                      BadInvocation{"OversizedBuffer", {"--size", "20000x10"}, "16384"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RenderCommandTest, NotAPictureIsNamed) {
  const std::string dir = test::TempDir();
  test::WriteFile(dir + "/fake.png", {'n', 'o', 'p', 'e'});
  const ToolRun run = Vitrel({"render", "--picture", dir + "/fake.png", "-o", dir + "/b.png"});
  EXPECT_NE(run.exitCode, 0);
  EXPECT_NE(run.err.find("fake.png"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(dir + "/b.png"));
}

TEST(RenderCommandTest, PictureIsDrawn) {
  const std::string dir = test::TempDir();
  test::WriteFile(dir + "/red.png", test::SolidPng(10, 10, 255, 0, 0));
  ASSERT_EQ(Vitrel({"render", "--picture", dir + "/red.png", "--caption", "", "--size", "40x40", "-o", dir + "/b.png"})
                .exitCode,
            0);
  EXPECT_EQ(ReadPng(dir + "/b.png").Value().At(20, 20), Color::FromRgb(255, 0, 0));
}

TEST(RenderCommandTest, HelpListsTheOptions) {
  for (const auto& args : {std::vector<std::string>{"--help"}, std::vector<std::string>{"render", "--help"}}) {
    const ToolRun run = Vitrel(args);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(run.out.find("render"), std::string::npos);
  }
  EXPECT_NE(Vitrel({"render", "--help"}).out.find("--parent-color"), std::string::npos);
}

}  // namespace
}  // namespace vitrel
