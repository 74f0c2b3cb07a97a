// The vitrel tool, run as a user runs it.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include <vitrel/render/image_io.h>
#include <vitrel/render/picture.h>
#include <vitrel/render/styles.h>
#include "tests/support.h"
#include "tests/tool_run.h"

namespace vitrel {
namespace {

using test::Lines;
using test::Slurp;
using test::ToolRun;
using test::Vitrel;

std::string Quote(const std::string& arg) { return test::ShellQuote(arg); }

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

namespace vitrel {
namespace {

std::string Script(const std::string& dir, const std::string& text) {
  const std::string path = dir + "/session.play";
  std::ofstream(path) << text;
  return path;
}

TEST(PlayCommandTest, ExampleScriptTrace) {
  const ToolRun run = Vitrel({"play", std::string(VITREL_SOURCE_DIR) + "/examples/click.play"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out,
            "draw eNormal eNormal\n"   // resize
            "draw eNormal eNormal\n"   // show
            "draw eNormal eNormal\n"   // first tick, pointer away
            "event MouseLeave\n"
            "draw eHover eHover\n"
            "event MouseEnter\n"
            "draw ePressed ePressed\n"
            "draw eHover eHover\n"
            "event Click\n"
            "draw eFocus eFocus\n"
            "event MouseLeave\n");
}

TEST(PlayCommandTest, TraceShowsAskedAndPaintedStatesAndChanges) {
  const std::string dir = test::TempDir();
  const ToolRun run = Vitrel({"play", Script(dir, "tick\nset Checked true\npointer 5 5\nset Caption Two words\n"
                                                  "set Style 9\nset Caption gone\n")});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::string tail = run.out.substr(run.out.find("event MouseLeave\n") + 17);
  EXPECT_EQ(tail,
            "changed Checked\n"
            "draw eChecked eChecked\n"
            "event MouseEnter\n"
            "changed Caption\n"
            "draw eNormal eChecked\n"
            "changed Style\n"
            "draw eNormal eChecked\n"   // written although style 9 paints nothing
            "changed Caption\n"
            "draw eNormal eChecked\n");
}

struct BadScript {
  const char* name;
  std::string text;
  const char* mentions;
  friend void PrintTo(const BadScript& c, std::ostream* os) { *os << c.name; }
};

class BadScriptTest : public ::testing::TestWithParam<BadScript> {};

TEST_P(BadScriptTest, StopsBeforeRunningAnything) {
  const std::string dir = test::TempDir();
  const ToolRun run = Vitrel({"play", Script(dir, GetParam().text)});
  EXPECT_NE(run.exitCode, 0);
  EXPECT_TRUE(run.out.empty()) << run.out;
  EXPECT_EQ(Lines(run.err), 1) << run.err;
  EXPECT_NE(run.err.find(GetParam().mentions), std::string::npos) << run.err;
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, BadScriptTest,
    ::testing::Values(BadScript{"UnknownAction", "tick\n\n# fine\njump 3\n", ":4: expected an action"},
                      BadScript{"MisspeltAction", "pointr 3 4\n", ":1: expected an action: pointer,"},
                      BadScript{"MisspeltActionSuggested", "doublclick\n", "; did you mean 'doubleclick'?"},
                      BadScript{"PointerNeedsTwoIntegers", "pointer 3\n", ":1: expected pointer X Y"},
                      BadScript{"BadButton", "press sideways\n", "press [left|right|middle]"},
                      BadScript{"BadKeyCode", "key down enter\n", "key down CODE"},
                      BadScript{"NegativeTicks", "tick -2\n", "not negative"},
                      BadScript{"BadColour", "set ColorBright pink\n", "a colour"},
                      BadScript{"UnknownProperty", "set Shape round\n", "a property"},
                      BadScript{"MissingPicture", "set Picture /nonexistent/x.png\n", "/nonexistent/x.png"}),
    [](const auto& info) { return std::string(info.param.name); });

// Numbers are whole and within what their value holds; nothing wraps or
// saturates.
INSTANTIATE_TEST_SUITE_P(
    Numbers, BadScriptTest,
    ::testing::Values(
        BadScript{"PointerPastInt32", "pointer 2147483648 0\n",
                  ":1: expected pointer X Y, in whole numbers from -2147483648 to 2147483647"},
        BadScript{"PointerNotWhole", "pointer 1.5 0\n", ":1: expected pointer X Y, in whole numbers"},
        BadScript{"CoverWithAPlus", "cover +1 0 1 1\n", ":1: expected cover X Y W H, in whole numbers"},
        BadScript{"TicksPastInt32", "tick 99999999999999999999999\n", ":1: expected tick [N], in whole numbers"},
        BadScript{"StylePastInt32", "set Style 2147483648\n",
                  ":1: expected an integer from -2147483648 to 2147483647 for Style"},
        BadScript{"StyleAsUnsigned", "set Style 4294967295\n", "an integer from -2147483648 to 2147483647 for Style"},
        BadScript{"AlignmentBelowInt32", "set PictureAlignment -2147483649\n",
                  "an integer from -2147483648 to 2147483647 for PictureAlignment"},
        BadScript{"ColourPastUint32", "set ColorBright 4294967296\n",
                  "an integer from -2147483648 to 4294967295) for ColorBright"},
        BadScript{"CheckedPastInt16", "set Checked 32768\n",
                  "true, false or an integer from -32768 to 32767 for Checked"}),
    [](const auto& info) { return std::string(info.param.name); });

// Text the control would store is UTF-8, so that a save keeps it exactly;
// anything else is refused at its line, naming the first bad byte.
INSTANTIATE_TEST_SUITE_P(
    NotUtf8, BadScriptTest,
    ::testing::Values(
        BadScript{"InvalidByte", "tick\nset Caption ab\xFF" "cd\xC0\xAF\n",
                  ":2: expected UTF-8 text for Caption: the byte \\xFF (byte 3) is not UTF-8"},
        BadScript{"Overlong", "set Caption \xC0\xAF\n", ":1: expected UTF-8 text for Caption: the byte \\xC0 (byte 1)"},
        BadScript{"EncodedSurrogate", "set Caption a\xED\xA0\x80\n", "the byte \\xED (byte 2) is not UTF-8"},
        BadScript{"CutShortAtTheLineEnd", "set Caption ok\xE2\x82\n", "the byte \\xE2 (byte 3) is not UTF-8"},
        BadScript{"BeyondUnicode", "set Caption \xF4\x90\x80\x80\n", "the byte \\xF4 (byte 1) is not UTF-8"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PlayCommandTest, NumbersAtTheEdgesOfTheirRangesAreKept) {
  const std::string dir = test::TempDir();
  const std::string doc = dir + "/form.json";
  const ToolRun run = Vitrel({"play", Script(dir, "set Style -2147483648\nset PictureAlignment 2147483647\n"
                                                  "set ColorBright 4294967295\nset Checked -32768\nsave " + doc + "\n")});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::string json = Slurp(doc);
  for (const char* kept : {"\"Style\": -2147483648", "\"PictureAlignment\": 2147483647", "\"ColorBright\": -1",
                           "\"Checked\": -32768"}) {
    EXPECT_NE(json.find(kept), std::string::npos) << kept << " in " << json;
  }
}

TEST(PlayCommandTest, SaveAndLoadRoundTripThroughADocument) {
  const std::string dir = test::TempDir();
  const std::string doc = dir + "/form.json";
  test::WriteFile(dir + "/p.png", test::SolidPng(4, 4, 9, 9, 9));
  ToolRun run = Vitrel({"play", Script(dir, "set Caption Saved here\nset Style 3\nset DisplayHand true\n"
                                            "set Picture " + dir + "/p.png\nsave " + doc + "\n")});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::string json = Slurp(doc);
  EXPECT_NE(json.find("\"name\": \"VitrelButton\""), std::string::npos) << json;
  EXPECT_NE(json.find("\"Caption\": \"Saved here\""), std::string::npos) << json;
  EXPECT_NE(json.find("\"format\": \"png\""), std::string::npos) << json;

  // load reads the properties only; the next redraw shows them
  run = Vitrel({"play", Script(dir, "load " + doc + "\nsave " + dir + "/again.json\n")});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Slurp(dir + "/again.json"), json);
  run = Vitrel({"play", Script(dir, "load " + doc + " Nobody\n")});
  EXPECT_NE(run.exitCode, 0);
  EXPECT_NE(run.err.find("no button named 'Nobody'"), std::string::npos) << run.err;
}

TEST(PlayCommandTest, FramesAreWrittenInOrder) {
  const std::string dir = test::TempDir();
  const ToolRun run = Vitrel({"play", Script(dir, "tick\npointer 9 9\n"), "--frames", dir + "/frames"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  for (const char* name : {"frame-0001.png", "frame-0002.png", "frame-0003.png", "frame-0004.png"}) {
    EXPECT_TRUE(std::filesystem::exists(dir + "/frames/" + name)) << name;
  }
  EXPECT_FALSE(std::filesystem::exists(dir + "/frames/frame-0005.png"));
  auto hover = ReadPng(dir + "/frames/frame-0004.png");
  auto normal = ReadPng(dir + "/frames/frame-0003.png");
  ASSERT_TRUE(hover.IsOk() && normal.IsOk());
  EXPECT_NE(hover.Value(), normal.Value());
}

}  // namespace
}  // namespace vitrel

namespace vitrel {
namespace {

const std::string kExampleForm = std::string(VITREL_SOURCE_DIR) + "/examples/form.json";

TEST(FormCommandTest, DrawsTheWindowWithEveryButton) {
  const std::string out = test::TempDir() + "/form.png";
  const ToolRun run = Vitrel({"form", kExampleForm, "-o", out});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  auto image = ReadPng(out);
  ASSERT_TRUE(image.IsOk());
  EXPECT_EQ(image.Value().width, 300);
  EXPECT_EQ(image.Value().height, 120);
  const Color window = Color::FromHex(0xC9D6E3);
  EXPECT_EQ(image.Value().At(0, 0), window);
  EXPECT_EQ(image.Value().At(12, 12), window);     // Ok's rounded corner shows the window
  EXPECT_EQ(image.Value().At(158 + 3, 68 + 3), Color::FromRgb(255, 255, 255));  // Bold: checked toolbar face
  EXPECT_EQ(image.Value().At(158, 68), window);    // its corner pixel: the window is its container
}

TEST(FormCommandTest, ButtonMatchesRenderOfTheSameEntry) {
  const std::string dir = test::TempDir();
  ASSERT_EQ(Vitrel({"form", kExampleForm, "-o", dir + "/form.png"}).exitCode, 0);
  ASSERT_EQ(Vitrel({"render", "--form", kExampleForm, "--button", "Record", "-o", dir + "/record.png"}).exitCode, 0);
  auto form = ReadPng(dir + "/form.png");
  auto record = ReadPng(dir + "/record.png");
  ASSERT_TRUE(form.IsOk() && record.IsOk());
  ASSERT_EQ(record.Value().width, 130);
  for (int y = 0; y < record.Value().height; ++y) {
    for (int x = 0; x < record.Value().width; ++x) {
      if (record.Value().At(x, y) == kMaskColor) continue;
      ASSERT_EQ(form.Value().At(12 + x, 68 + y), record.Value().At(x, y)) << x << "," << y;
    }
  }
}

TEST(FormCommandTest, RenderOptionsOverrideTheDocument) {
  const std::string dir = test::TempDir();
  ASSERT_EQ(Vitrel({"render", "--form", kExampleForm, "--button", "Bold", "--state", "normal", "--size", "50x20",
                    "--caption", "", "-o", dir + "/bold.png"})
                .exitCode,
            0);
  auto image = ReadPng(dir + "/bold.png");
  ASSERT_TRUE(image.IsOk());
  EXPECT_EQ(image.Value().width, 50);
  EXPECT_EQ(image.Value().At(25, 10), Color::FromRgb(255, 255, 255));  // still checked, from the document
  EXPECT_EQ(image.Value().At(0, 0), Color::FromHex(0xC9D6E3));         // container: the window
  const ToolRun missing = Vitrel({"render", "--form", kExampleForm, "--button", "Nope", "-o", dir + "/x.png"});
  EXPECT_NE(missing.exitCode, 0);
  EXPECT_NE(missing.err.find("no button named 'Nope'"), std::string::npos) << missing.err;
}

TEST(FormCommandTest, BadDocumentGivesOneLineAndNoFile) {
  const std::string dir = test::TempDir();
  std::ofstream(dir + "/bad.json") << R"({"vitrel": 1, "window": {"width": 10, "height": 10, "BackColor": 0},
    "buttons": [{"name": "a", "left": 0, "top": 0, "width": 5, "height": "tall"}]})";
  const ToolRun run = Vitrel({"form", dir + "/bad.json", "-o", dir + "/out.png"});
  EXPECT_NE(run.exitCode, 0);
  EXPECT_EQ(Lines(run.err), 1) << run.err;
  EXPECT_NE(run.err.find("bad.json: buttons[0].height: expected an integer"), std::string::npos) << run.err;
  EXPECT_FALSE(std::filesystem::exists(dir + "/out.png"));

  std::ofstream(dir + "/conv.json") << R"({"vitrel": 1, "window": {"width": 10, "height": 10, "BackColor": 0},
    "buttons": [{"name": "a", "left": 0, "top": 0, "width": 5, "height": 5, "properties": {"Checked": "perhaps"}}]})";
  const ToolRun conversion = Vitrel({"form", dir + "/conv.json", "-o", dir + "/out.png"});
  EXPECT_NE(conversion.exitCode, 0);
  EXPECT_NE(conversion.err.find("Checked"), std::string::npos) << conversion.err;
  EXPECT_FALSE(std::filesystem::exists(dir + "/out.png"));
}

// docs/captions.png is what its documented command draws: captions in
// every script, shaped, ordered and with their fallback faces.
TEST(FormCommandTest, DrawsTheCaptionsPictureOfTheDocs) {
  const std::string out = test::TempDir() + "/captions.png";
  const ToolRun run = Vitrel({"form", std::string(VITREL_SOURCE_DIR) + "/examples/captions.json", "-o", out});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  auto drawn = ReadPng(out);
  auto documented = ReadPng(std::string(VITREL_SOURCE_DIR) + "/docs/captions.png");
  ASSERT_TRUE(drawn.IsOk() && documented.IsOk());
  EXPECT_EQ(drawn.Value(), documented.Value());
}

TEST(GalleryCommandTest, DrawsTheLabelledSheet) {
  const std::string out = test::TempDir() + "/gallery.png";
  const ToolRun run = Vitrel({"gallery", "-o", out});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  auto image = ReadPng(out);
  ASSERT_TRUE(image.IsOk());
  EXPECT_EQ(image.Value().width, 170 + 5 * 132 + 12);
  EXPECT_EQ(image.Value().height, 28 + 2 * static_cast<int>(AllStyles().size()) * 52 + 12);  // each style, then with a picture
  EXPECT_NE(Vitrel({"gallery"}).exitCode, 0);  // -o is required
}

// Every mistake on the command line, values included, exits 2 with one line
// that names the command's help, and suggests the name nearest a misspelt
// one.
struct UsageMistake {
  const char* name;
  std::vector<std::string> args;
  const char* mentions;
  const char* help;
  friend void PrintTo(const UsageMistake& c, std::ostream* os) { *os << c.name; }
};

class UsageMistakeTest : public ::testing::TestWithParam<UsageMistake> {};

TEST_P(UsageMistakeTest, ExitsTwoNamingTheHelp) {
  const std::string out = test::TempDir() + "/b.png";
  std::vector<std::string> args = GetParam().args;
  for (std::string& arg : args) {
    if (arg == "OUT") arg = out;
  }
  const ToolRun run = Vitrel(args);
  EXPECT_EQ(run.exitCode, 2) << run.err;
  EXPECT_EQ(Lines(run.err), 1) << run.err;
  EXPECT_NE(run.err.find(GetParam().mentions), std::string::npos) << run.err;
  EXPECT_NE(run.err.find(std::string("(see '") + GetParam().help + "')"), std::string::npos) << run.err;
  EXPECT_FALSE(std::filesystem::exists(out));
}

INSTANTIATE_TEST_SUITE_P(
    CommandLines, UsageMistakeTest,
    ::testing::Values(
        UsageMistake{"StyleMisspelt", {"render", "--style", "cristal", "-o", "OUT"},
                     "bad style 'cristal': expected", "vitrel render --help"},
        UsageMistake{"StyleSuggested", {"render", "--style=cristal", "-o", "OUT"}, "did you mean 'crystal'?",
                     "vitrel render --help"},
        UsageMistake{"PublishedStyleName", {"render", "--style", "IceBlok", "-o", "OUT"}, "did you mean 'iceblock'?",
                     "vitrel render --help"},
        UsageMistake{"SizeWithoutHeight", {"render", "--size", "100", "-o", "OUT"}, "bad size '100'",
                     "vitrel render --help"},
        UsageMistake{"ColourByName", {"render", "--color-up", "red", "-o", "OUT"}, "bad colour 'red'",
                     "vitrel render --help"},
        UsageMistake{"StateMisspelt", {"render", "--state", "presed", "-o", "OUT"}, "did you mean 'pressed'?",
                     "vitrel render --help"},
        UsageMistake{"AlignmentMisspelt", {"render", "--align", "lft", "-o", "OUT"}, "did you mean 'left'?",
                     "vitrel render --help"},
        UsageMistake{"OptionMisspelt", {"render", "--stlye", "crystal", "-o", "OUT"},
                     "unknown option '--stlye'; did you mean '--style'?", "vitrel render --help"},
        UsageMistake{"OptionMisspeltWithItsValue", {"render", "--colour-up=#102030", "-o", "OUT"},
                     "unknown option '--colour-up'; did you mean '--color-up'?", "vitrel render --help"},
        UsageMistake{"OptionFarFromAny", {"render", "--shiny", "-o", "OUT"}, "unknown option '--shiny' (see",
                     "vitrel render --help"},
        UsageMistake{"UnknownShortOption", {"gallery", "-x", "-o", "OUT"}, "unknown option '-x'",
                     "vitrel gallery --help"},
        UsageMistake{"ForceMisspelt", {"gallery", "--forse", "-o", "OUT"}, "did you mean '--force'?",
                     "vitrel gallery --help"},
        UsageMistake{"ToolOptionMisspelt", {"--verison"}, "unknown option '--verison'; did you mean '--version'?",
                     "vitrel --help"},
        UsageMistake{"MissingOutput", {"render", "--style", "crystal"}, "--output", "vitrel render --help"},
        UsageMistake{"MaxPixelsNotWhole", {"form", "-", "--max-pixels", "1.5", "-o", "OUT"}, "'1.5'",
                     "vitrel form --help"}),
    [](const auto& info) { return std::string(info.param.name); });

// A value that looks like an option is still the value of the option
// before it.
TEST(UsageMistakeTest, AValueThatLooksLikeAnOptionIsAValue) {
  const std::string out = test::TempDir() + "/b.png";
  const ToolRun run = Vitrel({"render", "--caption", "--stlye", "-o", out});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(std::filesystem::exists(out));
}

// Image bytes go to a terminal only when asked for twice: -o - and --force.
// `script` gives the tool a terminal for its standard output.
TEST(TerminalOutputTest, ImageBytesOnATerminalNeedForce) {
  const std::string dir = test::TempDir();
  const ToolRun refused = test::Shell("script -qec \"$VITREL render -o -\" /dev/null", dir);
  EXPECT_EQ(refused.exitCode, 2) << refused.out;
  EXPECT_NE(refused.out.find("standard output is a terminal"), std::string::npos) << refused.out;
  EXPECT_NE(refused.out.find("(see 'vitrel render --help')"), std::string::npos) << refused.out;
  EXPECT_EQ(refused.out.find("PNG"), std::string::npos);
  const ToolRun forced = test::Shell("script -qec \"$VITREL gallery -o - --force\" /dev/null", dir);
  EXPECT_EQ(forced.exitCode, 0) << forced.out;
  EXPECT_NE(forced.out.find("PNG"), std::string::npos);
  // Not a terminal: a pipe takes the bytes without --force.
  const ToolRun piped = test::Shell("$VITREL render -o - | head -c 4 | tail -c 3", dir);
  EXPECT_EQ(piped.out, "PNG");
}

// The help of each command stands alone: nothing points elsewhere, and each
// placeholder is written once.
TEST(CommandsTest, HelpIsSelfContainedAndCleanlyLabelled) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--help"}, {"render", "--help"}, {"play", "--help"}, {"form", "--help"},
        {"gallery", "--help"}}) {
    const ToolRun run = Vitrel(args);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out.find("README"), std::string::npos) << run.out;
    for (const char* doubled : {"FILE FILE", "INT in [", ":INT"}) {
      EXPECT_EQ(run.out.find(doubled), std::string::npos) << doubled << " in\n" << run.out;
    }
  }
  EXPECT_NE(Vitrel({"--help"}).out.find("Exit status: 0"), std::string::npos);
}

TEST(CommandsTest, EverySubcommandHasHelp) {
  for (const char* command : {"render", "play", "form", "gallery"}) {
    const ToolRun run = Vitrel({command, "--help"});
    EXPECT_EQ(run.exitCode, 0) << command;
    EXPECT_NE(run.out.find(command), std::string::npos) << command;
  }
}

}  // namespace
}  // namespace vitrel

// Hostile and careless input: every case ends in one line naming what was
// wrong, and nothing the tool did not create is touched.
namespace vitrel {
namespace {

// A command line with DIR standing for the test's own directory.
struct HostileRun {
  const char* name;
  std::vector<std::string> args;
  const char* mentions;  // in the one line of the message, DIR replaced
  friend void PrintTo(const HostileRun& c, std::ostream* os) { *os << c.name; }
};

std::string InDir(std::string text, const std::string& dir) {
  for (std::size_t at = text.find("DIR"); at != std::string::npos; at = text.find("DIR", at + dir.size())) {
    text.replace(at, 3, dir);
  }
  return text;
}

// Sets up DIR: a directory "folder" with one file in it, a script for each
// kind of input, and a small picture.
void Prepare(const std::string& dir) {
  std::filesystem::create_directories(dir + "/folder");
  std::ofstream(dir + "/folder/keep") << "mine";
  std::ofstream(dir + "/picture-folder.play") << "set Picture " << dir << "/folder\n";
  std::ofstream(dir + "/load-folder.play") << "load " << dir << "/folder\n";
  std::ofstream(dir + "/picture-zero.play") << "set Picture /dev/zero\n";
  std::ofstream(dir + "/load-zero.play") << "load /dev/zero\n";
}

class HostileInputTest : public ::testing::TestWithParam<HostileRun> {};

TEST_P(HostileInputTest, FailsWithOneLineNamingTheInput) {
  const std::string dir = test::TempDir();
  Prepare(dir);
  std::vector<std::string> args;
  for (const std::string& arg : GetParam().args) args.push_back(InDir(arg, dir));
  const ToolRun run = Vitrel(args);
  EXPECT_EQ(run.exitCode, 1) << run.err;
  EXPECT_EQ(Lines(run.err), 1) << run.err;
  EXPECT_NE(run.err.find(InDir(GetParam().mentions, dir)), std::string::npos) << run.err;
  EXPECT_FALSE(std::filesystem::exists(dir + "/out.png"));
  EXPECT_EQ(Slurp(dir + "/folder/keep"), "mine");
}

INSTANTIATE_TEST_SUITE_P(
    DirectoryAsInput, HostileInputTest,
    ::testing::Values(
        HostileRun{"Picture", {"render", "--picture", "DIR/folder", "-o", "DIR/out.png"}, "'DIR/folder': it is a directory"},
        HostileRun{"FormFile", {"form", "DIR/folder", "-o", "DIR/out.png"}, "'DIR/folder': it is a directory"},
        HostileRun{"RenderForm", {"render", "--form", "DIR/folder", "-o", "DIR/out.png"}, "'DIR/folder': it is a directory"},
        HostileRun{"PlayScript", {"play", "DIR/folder"}, "'DIR/folder': it is a directory"},
        HostileRun{"SetPicture", {"play", "DIR/picture-folder.play"}, "'DIR/folder': it is a directory"},
        HostileRun{"Load", {"play", "DIR/load-folder.play"}, "'DIR/folder': it is a directory"}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    EndlessInput, HostileInputTest,
    ::testing::Values(
        // Where a stream is the input's job (a document to draw, a script
        // to run) it is read up to the limit; elsewhere only a regular file
        // is read.
        HostileRun{"Picture", {"render", "--picture", "/dev/zero", "-o", "DIR/out.png"}, "'/dev/zero': it is not a regular file"},
        HostileRun{"FormFile", {"form", "/dev/zero", "-o", "DIR/out.png"}, "larger than 67108864 bytes"},
        HostileRun{"RenderForm", {"render", "--form", "/dev/zero", "-o", "DIR/out.png"}, "'/dev/zero': it is not a regular file"},
        HostileRun{"PlayScript", {"play", "/dev/zero"}, "/dev/zero:1: the line is longer than 65536 bytes"},
        HostileRun{"SetPicture", {"play", "DIR/picture-zero.play"}, "'/dev/zero': it is not a regular file"},
        HostileRun{"Load", {"play", "DIR/load-zero.play"}, "'/dev/zero': it is not a regular file"}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    PastTheLimits, HostileInputTest,
    ::testing::Values(
        HostileRun{"RenderPixels", {"render", "--size", "16384x16384", "-o", "DIR/out.png"}, "limit of 16777216 pixels"},
        HostileRun{"RenderPixelsJustOver", {"render", "--size", "4097x4096", "-o", "DIR/out.png"}, "16777216"},
        HostileRun{"SideStays", {"render", "--size", "16385x1", "-o", "DIR/out.png"}, "16384"}),
    [](const auto& info) { return std::string(info.param.name); });

// Where the output goes: the tool replaces a file it writes, and refuses (or
// writes in place) anything that is not one, never removing it.
struct OutputCase {
  const char* name;
  std::vector<std::string> args;  // the command, before -o
  friend void PrintTo(const OutputCase& c, std::ostream* os) { *os << c.name; }
};

class OutputTest : public ::testing::TestWithParam<OutputCase> {
 protected:
  ToolRun Write(const std::string& output) {
    std::vector<std::string> args = GetParam().args;
    if (args.size() > 1 && args[1] == "FORM") args[1] = std::string(VITREL_SOURCE_DIR) + "/examples/form.json";
    args.insert(args.end(), {"-o", output});
    return Vitrel(args);
  }
};

TEST_P(OutputTest, AnEmptyDirectoryIsRefusedAndKept) {
  const std::string dir = test::TempDir() + "/empty";
  std::filesystem::create_directories(dir);
  const ToolRun run = Write(dir);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(Lines(run.err), 1) << run.err;
  EXPECT_NE(run.err.find("'" + dir + "': it is a directory"), std::string::npos) << run.err;
  EXPECT_TRUE(std::filesystem::is_directory(dir));
}

TEST_P(OutputTest, ADeviceThatFailsIsReportedAndKept) {
  // In a private /dev: the machine's own devices are never written.
  std::vector<std::string> args = GetParam().args;
  if (args.size() > 1 && args[1] == "FORM") args[1] = std::string(VITREL_SOURCE_DIR) + "/examples/form.json";
  std::string command = "\"$VITREL\"";
  for (const std::string& arg : args) command += " " + Quote(arg);
  const std::string dir = test::TempDir();
  const ToolRun run = test::ShellWithPrivateDev(
      command + " -o /dev/full; rc=$?\n" + command + " -o /dev/null || echo 'BROKEN: /dev/null refused'\n" +
          "[ -c /dev/full ] && [ -c /dev/null ] || echo 'BROKEN: a device was replaced'\nexit $rc",
      dir);
  if (run.exitCode == -2) GTEST_SKIP() << "no private mount namespace here (needs root)";
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(Lines(run.err), 1) << run.err;
  EXPECT_NE(run.err.find("'/dev/full'"), std::string::npos) << run.err;
}

TEST_P(OutputTest, AFileIsReplacedWholeByRename) {
  // A second name for the old file still shows the old bytes: the new file
  // was written beside it and renamed over it, never written into it.
  const std::string dir = test::TempDir();
  std::ofstream(dir + "/out.png") << "old";
  std::filesystem::create_hard_link(dir + "/out.png", dir + "/old.png");
  ASSERT_EQ(Write(dir + "/out.png").exitCode, 0);
  EXPECT_EQ(Slurp(dir + "/old.png"), "old");
  EXPECT_TRUE(ReadPng(dir + "/out.png").IsOk());
  int files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir)) ++files;
  EXPECT_EQ(files, 2);  // no temporary file left
}

INSTANTIATE_TEST_SUITE_P(Commands, OutputTest,
                         ::testing::Values(OutputCase{"Render", {"render", "--size", "40x20"}},
                                           OutputCase{"Form", {"form", "FORM"}}, OutputCase{"Gallery", {"gallery"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PlayFramesTest, FramesReplaceOldFilesWhole) {
  const std::string dir = test::TempDir();
  std::filesystem::create_directories(dir + "/frames");
  std::ofstream(dir + "/frames/frame-0001.png") << "old";
  std::filesystem::create_hard_link(dir + "/frames/frame-0001.png", dir + "/old.png");
  const ToolRun run = Vitrel({"play", Script(dir, "tick\n"), "--frames", dir + "/frames"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Slurp(dir + "/old.png"), "old");
  EXPECT_TRUE(ReadPng(dir + "/frames/frame-0001.png").IsOk());
}

// Scripts whose numbers reach the ends of the 32-bit range: each runs to
// its end (or stops at a limit with one line), with no undefined arithmetic
// on the way (the sanitizer build stops at the first).
struct ExtremeScript {
  const char* name;
  std::string text;
  int exitCode;
  const char* mentions;  // in the trace, or in the error for a failing run
  friend void PrintTo(const ExtremeScript& c, std::ostream* os) { *os << c.name; }
};

class ExtremeScriptTest : public ::testing::TestWithParam<ExtremeScript> {};

TEST_P(ExtremeScriptTest, RunsWithoutOverflow) {
  const std::string dir = test::TempDir();
  const ToolRun run = Vitrel({"play", Script(dir, "resize 20 10\ntick\n" + GetParam().text)});
  EXPECT_EQ(run.exitCode, GetParam().exitCode) << run.err;
  EXPECT_EQ(run.err.find("runtime error"), std::string::npos) << run.err;
  const std::string& where = GetParam().exitCode == 0 ? run.out : run.err;
  EXPECT_NE(where.find(GetParam().mentions), std::string::npos) << where;
  if (GetParam().exitCode != 0) {
    EXPECT_EQ(Lines(run.err), 1) << run.err;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, ExtremeScriptTest,
    ::testing::Values(
        ExtremeScript{"PointerAtTheLargestX", "pointer 2147483647 5\npress\nrelease\npointer 5 5\n", 0, "event MouseEnter"},
        ExtremeScript{"PointerAtTheSmallest", "pointer -2147483648 -2147483648\npress\nrelease\npointer 5 5\n", 0,
                      "event MouseEnter"},
        ExtremeScript{"HugeCover", "cover 10 10 2147483647 2147483647\npointer 15 5\npointer 5 5\n", 0,
                      "event MouseEnter"},
        ExtremeScript{"CoverAtTheEdge", "cover -2147483648 -2147483648 2147483647 2147483647\npointer 5 5\n", 0,
                      "draw eNormal eNormal"},
        ExtremeScript{"HugeResizeThenPointer", "resize 2147483647 2147483647\npointer 5 5\n", 1, "16384"},
        ExtremeScript{"TicksPastTheLimit", "tick 100001\n", 1, ":3: expected tick [N] with N not negative and at most 100000"},
        ExtremeScript{"TicksAtTheLimit", "tick 100000\n", 0, "draw eNormal eNormal"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PlayStreamTest, AStreamRunsAsItArrives) {
  // From a pipe, lines run as they come: the trace of the good lines is out
  // before the bad line stops the session.
  // The test holds the FIFO open for writing before the tool opens it (a
  // FIFO nobody writes to is refused at once), and the bad line ends the
  // session before the end of the stream.
  const std::string dir = test::TempDir();
  const std::string script = "mkfifo \"$DIR/script\" && exec 3<> \"$DIR/script\"\n"
                             "\"$VITREL\" play \"$DIR/script\" 3>&- & tool=$!\n"
                             "printf 'tick\\njump\\n' >&3\n"
                             "wait $tool; rc=$?\n"
                             "exec 3>&-\n"
                             "exit $rc\n";
  const ToolRun run = test::Shell(script, dir);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.out.find("event MouseLeave"), std::string::npos) << run.out;
  EXPECT_NE(run.err.find(":2: expected an action"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace vitrel

// Running out of memory is an error like any other: one line and exit
// status 1, never an abort. The tool runs with its address space limited;
// a sanitizer build reserves far more address space than any such limit
// allows, so there the cases are skipped.
namespace vitrel {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

struct MemoryCase {
  const char* name;
  std::vector<std::string> args;  // DIR stands for the test's directory
  friend void PrintTo(const MemoryCase& c, std::ostream* os) { *os << c.name; }
};

class MemoryExhaustionTest : public ::testing::TestWithParam<MemoryCase> {};

ToolRun LimitedVitrel(const std::vector<std::string>& args, int kilobytes) {
  std::vector<std::string> wrapped = {"-c", "ulimit -v " + std::to_string(kilobytes) + "; exec \"$0\" \"$@\"", VITREL_TOOL};
  wrapped.insert(wrapped.end(), args.begin(), args.end());
  const std::string dir = std::filesystem::temp_directory_path() / ("vitrel_cli_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::string command = "sh";
  for (const auto& arg : wrapped) command += " " + Quote(arg);
  command += " >" + dir + "/out 2>" + dir + "/err </dev/null";
  const int status = std::system(command.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, Slurp(dir + "/out"), Slurp(dir + "/err")};
}

TEST_P(MemoryExhaustionTest, IsAnErrorNotAnAbort) {
  if (kSanitized) GTEST_SKIP() << "address space limits do not apply under the sanitizers";
  const std::string dir = test::TempDir();
  test::WriteFile(dir + "/big.png", test::SolidPng(4096, 4096, 10, 20, 30));
  std::vector<std::string> args;
  for (const std::string& arg : GetParam().args) args.push_back(InDir(arg, dir));
  // The same limit leaves room for a small button.
  ASSERT_EQ(LimitedVitrel({"render", "--size", "40x20", "-o", dir + "/small.png"}, 60000).exitCode, 0);
  const ToolRun run = LimitedVitrel(args, 60000);
  EXPECT_EQ(run.exitCode, 1) << run.err;
  EXPECT_EQ(Lines(run.err), 1) << run.err;
  EXPECT_NE(run.err.find("memory"), std::string::npos) << run.err;
  EXPECT_FALSE(std::filesystem::exists(dir + "/out.png"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MemoryExhaustionTest,
    ::testing::Values(MemoryCase{"LargestBuffer", {"render", "--size", "4096x4096", "-o", "DIR/out.png"}},
                      MemoryCase{"LargePicture", {"render", "--picture", "DIR/big.png", "-o", "DIR/out.png"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vitrel

// The command line itself: version, help, and where a mistake is explained.
namespace vitrel {
namespace {

struct CommandLineCase {
  const char* name;
  std::vector<std::string> args;
  int exitCode;
  std::string out;  // all of standard output, when not empty
  std::string err;  // all of standard error, when not empty
  friend void PrintTo(const CommandLineCase& c, std::ostream* os) { *os << c.name; }
};

class CommandLineTest : public ::testing::TestWithParam<CommandLineCase> {};

TEST_P(CommandLineTest, AnswersAsWritten) {
  const ToolRun run = Vitrel(GetParam().args);
  EXPECT_EQ(run.exitCode, GetParam().exitCode) << run.err;
  if (!GetParam().out.empty()) {
    EXPECT_EQ(run.out, GetParam().out);
  }
  if (!GetParam().err.empty()) {
    EXPECT_EQ(run.err, GetParam().err);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineTest,
    ::testing::Values(
        CommandLineCase{"Version", {"--version"}, 0, "vitrel " VITREL_VERSION "\n", ""},
        CommandLineCase{"MisspeltCommand", {"rendr"}, 2, "", "vitrel: unknown command 'rendr'; did you mean 'render'?\n"},
        CommandLineCase{"SwappedLetters", {"plya", "x.play"}, 2, "", "vitrel: unknown command 'plya'; did you mean 'play'?\n"},
        CommandLineCase{"MissingLetter", {"galery"}, 2, "", "vitrel: unknown command 'galery'; did you mean 'gallery'?\n"},
        CommandLineCase{"HelpForAMisspeltCommand", {"help", "frm"}, 2, "",
                        "vitrel: unknown command 'frm'; did you mean 'form'?\n"},
        CommandLineCase{"NothingClose", {"paint"}, 2, "", "vitrel: unknown command 'paint' (see 'vitrel --help')\n"},
        CommandLineCase{"NoCommand", {}, 2, "", "vitrel: A subcommand is required (see 'vitrel --help')\n"},
        CommandLineCase{"UnknownOption", {"--shiny"}, 2, "", ""},
        CommandLineCase{"RenderUnknownOption", {"render", "--shiny", "-o", "x.png"}, 2, "",
                        "vitrel: unknown option '--shiny' (see 'vitrel render --help')\n"},
        CommandLineCase{"RenderWithoutOutput", {"render"}, 2, "", "vitrel: --output is required (see 'vitrel render --help')\n"},
        CommandLineCase{"PlayWithoutScript", {"play"}, 2, "", "vitrel: SCRIPT is required (see 'vitrel play --help')\n"},
        CommandLineCase{"FormWithoutOutput", {"form", "doc.json"}, 2, "",
                        "vitrel: --output is required (see 'vitrel form --help')\n"},
        CommandLineCase{"GalleryExtraArgument", {"gallery", "-o", "x.png", "more"}, 2, "",
                        "vitrel: The following argument was not expected: more (see 'vitrel gallery --help')\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// Every number on the command line is read strictly: past its range, signed,
// in another base or a fraction, it is a mistake on the command line, said
// in one short line; nothing saturates or wraps.
std::string NotWholePixels(const std::string& value, const std::string& command) {
  return "vitrel: --max-pixels: '" + value + "' is not a whole number from 1 to 1000000000000 (see 'vitrel " + command +
         " --help')\n";
}

INSTANTIATE_TEST_SUITE_P(
    Numbers, CommandLineTest,
    ::testing::Values(
        CommandLineCase{"MaxPixelsPastInt64", {"form", "doc.json", "--max-pixels", "9223372036854775808", "-o", "x.png"}, 2,
                        "", NotWholePixels("9223372036854775808", "form")},
        CommandLineCase{"MaxPixelsPastUint64", {"form", "doc.json", "--max-pixels", "18446744073709551617", "-o", "x.png"},
                        2, "", NotWholePixels("18446744073709551617", "form")},
        CommandLineCase{"MaxPixelsPastAnyType", {"render", "--max-pixels", "99999999999999999999999", "-o", "x.png"}, 2, "",
                        NotWholePixels("99999999999999999999999", "render")},
        CommandLineCase{"MaxPixelsMinusZero", {"form", "doc.json", "--max-pixels", "-0", "-o", "x.png"}, 2, "",
                        NotWholePixels("-0", "form")},
        CommandLineCase{"MaxPixelsZero", {"render", "--max-pixels", "0", "-o", "x.png"}, 2, "", NotWholePixels("0", "render")},
        CommandLineCase{"MaxPixelsJustPastTheBound", {"render", "--max-pixels", "1000000000001", "-o", "x.png"}, 2, "",
                        NotWholePixels("1000000000001", "render")},
        CommandLineCase{"MaxPixelsInHex", {"render", "--max-pixels", "0x10", "-o", "x.png"}, 2, "",
                        NotWholePixels("0x10", "render")},
        CommandLineCase{"MaxPixelsWithAPlus", {"render", "--max-pixels", "+5", "-o", "x.png"}, 2, "",
                        NotWholePixels("+5", "render")},
        CommandLineCase{"MaxPixelsFraction", {"render", "--max-pixels", "1.5", "-o", "x.png"}, 2, "",
                        NotWholePixels("1.5", "render")},
        CommandLineCase{"MaxPixelsLeadingZeroIsDecimal", {"form", kExampleForm, "--max-pixels", "010", "-o", "x.png"}, 1, "",
                        std::string("vitrel: ") + kExampleForm +
                            ": buttons[2].properties.Picture.data: the document's pictures take more than the budget "
                            "of 10 decoded pixels together\n"},
        CommandLineCase{"SizePastInt32", {"render", "--size", "99999999999x2", "-o", "x.png"}, 2, "",
                        "vitrel: --size: bad size '99999999999x2': expected WxH in whole pixels from 0 to 2147483647, "
                        "such as 195x119 (see 'vitrel render --help')\n"},
        CommandLineCase{"StylePastInt32", {"render", "--style", "2147483648", "-o", "x.png"}, 2, "",
                        "vitrel: --style: bad style '2147483648': expected xp, toolbar, crystal, iceblock, XP_Button ... "
                        "IceBlock, or a number from -2147483648 to 2147483647 (see 'vitrel render --help')\n"},
        CommandLineCase{"AlignmentAsUnsigned", {"render", "--align", "4294967295", "-o", "x.png"}, 2, "",
                        "vitrel: --align: bad alignment '4294967295': expected top, bottom, left, right, or a number "
                        "from -2147483648 to 2147483647 (see 'vitrel render --help')\n"},
        CommandLineCase{"ColourPastUint32", {"render", "--color-bright", "4294967296", "-o", "x.png"}, 2, "",
                        "vitrel: --color-bright: bad colour '4294967296': expected #RRGGBB or an integer from "
                        "-2147483648 to 4294967295 (decimal, 0x... or &H...) (see 'vitrel render --help')\n"},
        CommandLineCase{"ParentColourPastUint32", {"render", "--parent-color", "0x100000000", "-o", "x.png"}, 2, "",
                        "vitrel: --parent-color: bad colour '0x100000000': expected #RRGGBB or an integer from "
                        "-2147483648 to 4294967295 (decimal, 0x... or &H...) (see 'vitrel render --help')\n"}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Text, CommandLineTest,
    ::testing::Values(CommandLineCase{"CaptionNotUtf8", {"render", "--caption", "ab\xFF" "cd", "-o", "x.png"}, 2, "",
                                      "vitrel: --caption: expected UTF-8 text: the byte \\xFF (byte 3) is not UTF-8 "
                                      "(see 'vitrel render --help')\n"}),
    [](const auto& info) { return std::string(info.param.name); });

class CommandHelpTest : public ::testing::TestWithParam<std::string> {};

TEST_P(CommandHelpTest, HelpCommandIsCommandHelp) {
  const std::vector<std::string> help =
      GetParam().empty() ? std::vector<std::string>{"--help"} : std::vector<std::string>{GetParam(), "--help"};
  const ToolRun expected = Vitrel(help);
  ASSERT_EQ(expected.exitCode, 0);
  const ToolRun run =
      Vitrel(GetParam().empty() ? std::vector<std::string>{"help"} : std::vector<std::string>{"help", GetParam()});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, expected.out);
  EXPECT_NE(run.out.find("Usage: vitrel " + GetParam()), std::string::npos) << run.out;
}

TEST_P(CommandHelpTest, MetavariablesNameWhatTheyTake) {
  // Only the caption is free text; every other value has a name of its own.
  const std::string out = Vitrel({GetParam(), "--help"}).out;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    if (line.find(" TEXT") != std::string::npos) {
      EXPECT_NE(line.find("--caption"), std::string::npos) << line;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Commands, CommandHelpTest, ::testing::Values("", "render", "play", "form", "gallery"),
                         [](const auto& info) { return info.param.empty() ? std::string("Tool") : info.param; });

TEST(CommandHelpTest, RenderNamesEachValue) {
  const std::string out = Vitrel({"render", "--help"}).out;
  for (const char* option : {"--style STYLE", "--state STATE", "--size WxH", "--caption TEXT", "--picture FILE",
                             "--align ALIGN", "--color-up COLOR", "--parent-color COLOR", "--form FILE",
                             "--button NAME", "-o,--output FILE"}) {
    EXPECT_NE(out.find(option), std::string::npos) << option;
  }
  EXPECT_NE(Vitrel({"play", "--help"}).out.find("--frames DIR"), std::string::npos);
}

// -o by its extension: PNG, JPEG, or a one-line refusal naming the formats.
struct OutputFormatCase {
  const char* name;
  std::vector<std::string> args;  // the command, before -o; FORM is the example form
  const char* file;
  std::optional<PictureFormat> format;  // nullopt: refused
  friend void PrintTo(const OutputFormatCase& c, std::ostream* os) { *os << c.name; }
};

class OutputFormatTest : public ::testing::TestWithParam<OutputFormatCase> {};

TEST_P(OutputFormatTest, FollowsTheExtension) {
  const std::string dir = test::TempDir();
  const std::string out = dir + "/" + GetParam().file;
  std::vector<std::string> args = GetParam().args;
  for (auto& arg : args) {
    if (arg == "FORM") arg = std::string(VITREL_SOURCE_DIR) + "/examples/form.json";
  }
  args.insert(args.end(), {"-o", out});
  const ToolRun run = Vitrel(args);
  if (!GetParam().format) {
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "vitrel: cannot write '" + out + "': unknown image format '" +
                           std::filesystem::path(out).extension().string() +
                           "' (the formats are .png, .jpg and .jpeg)\n");
    EXPECT_FALSE(std::filesystem::exists(out));
    return;
  }
  ASSERT_EQ(run.exitCode, 0) << run.err;
  auto written = Picture::LoadFile(out);
  ASSERT_TRUE(written.IsOk()) << written.GetStatus().Message();
  EXPECT_EQ(written.Value()->Format(), *GetParam().format);
  // The same picture as the PNG, as near as JPEG comes.
  std::vector<std::string> png = args;
  png.back() = dir + "/reference.png";
  ASSERT_EQ(Vitrel(png).exitCode, 0);
  auto reference = Picture::LoadFile(png.back());
  ASSERT_TRUE(reference.IsOk());
  const Picture& a = *written.Value();
  const Picture& b = *reference.Value();
  ASSERT_EQ(a.PixelWidth(), b.PixelWidth());
  ASSERT_EQ(a.PixelHeight(), b.PixelHeight());
  const int x = a.PixelWidth() / 2, y = a.PixelHeight() / 3;
  for (int channel = 0; channel < 3; ++channel) EXPECT_NEAR(a.PixelAt(x, y)[channel], b.PixelAt(x, y)[channel], 12);
  if (GetParam().args.front() == "render" && *GetParam().format == PictureFormat::kJpeg) {
    // JPEG has no transparency: the cut corner is white.
    for (int channel = 0; channel < 3; ++channel) EXPECT_GE(a.PixelAt(0, 0)[channel], 240);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Extensions, OutputFormatTest,
    ::testing::Values(
        OutputFormatCase{"RenderPng", {"render", "--style", "crystal"}, "b.png", PictureFormat::kPng},
        OutputFormatCase{"RenderPngUpperCase", {"render"}, "B.PNG", PictureFormat::kPng},
        OutputFormatCase{"RenderJpg", {"render", "--style", "crystal"}, "b.jpg", PictureFormat::kJpeg},
        OutputFormatCase{"RenderJpeg", {"render", "--style", "iceblock"}, "b.jpeg", PictureFormat::kJpeg},
        OutputFormatCase{"RenderJpgUpperCase", {"render", "--style", "xp"}, "B.JPG", PictureFormat::kJpeg},
        OutputFormatCase{"FormJpg", {"form", "FORM"}, "form.jpg", PictureFormat::kJpeg},
        OutputFormatCase{"GalleryJpeg", {"gallery"}, "gallery.jpeg", PictureFormat::kJpeg},
        OutputFormatCase{"RenderGif", {"render"}, "b.gif", std::nullopt},
        OutputFormatCase{"FormWebp", {"form", "FORM"}, "form.webp", std::nullopt},
        OutputFormatCase{"GalleryTxt", {"gallery"}, "gallery.png.txt", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vitrel
