// Form documents: what a host stores of its buttons, and reads back.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

#include <filesystem>
#include <fstream>
#include <limits>

#include <vitrel/control/vitrel_button.h>
#include <vitrel/document/base64.h>
#include <vitrel/document/form_document.h>
#include "tests/support.h"

namespace vitrel {
namespace {

using headless::HeadlessHost;

PictureRef MakePicture(bool jpeg) {
  auto picture = jpeg ? Picture::Decode(test::EncodeJpeg(8, 8, std::vector<std::uint8_t>(192, 90)), "jpeg")
                      : Picture::Decode(test::SolidPng(5, 3, 200, 10, 10, 128), "png");
  return picture.IsOk() ? picture.Value() : nullptr;
}

// Stores a control's properties in a document and reads them into a new one.
std::unique_ptr<HeadlessHost> RoundTrip(VitrelButton& button) {
  FormDocument form;
  form.buttons.emplace_back();
  form.buttons[0].name = "b";
  EXPECT_TRUE(button.UserControl_WriteProperties(form.buttons[0].properties).IsOk());
  auto parsed = ParseForm(SerializeForm(form), "round trip");
  EXPECT_TRUE(parsed.IsOk()) << parsed.GetStatus().Message();
  auto host = std::make_unique<HeadlessHost>(test::Options());
  EXPECT_TRUE(host->Button().UserControl_ReadProperties(parsed.Value().buttons[0].properties).IsOk());
  return host;
}

class DocumentRoundTripTest : public ::testing::TestWithParam<bool> {};

TEST_P(DocumentRoundTripTest, AllTenValuesSurvive) {
  HeadlessHost host(test::Options());
  MemoryPropertyBag empty;
  ASSERT_TRUE(host.Open(empty).IsOk());
  VitrelButton& a = host.Button();
  const PictureRef picture = MakePicture(GetParam());
  ASSERT_TRUE(a.SetCaption("Ünïcødé ✓ \"quoted\"\nnext").IsOk());
  ASSERT_TRUE(a.SetPicture(picture).IsOk());
  ASSERT_TRUE(a.SetPictureAlignment(static_cast<eAlignment>(77)).IsOk());
  ASSERT_TRUE(a.SetStyle(static_cast<eStyle>(-2147483647 - 1)).IsOk());
  ASSERT_TRUE(a.SetChecked(kTrue16).IsOk());
  ASSERT_TRUE(a.SetColorButtonHover(Color(0x80000012)).IsOk());
  ASSERT_TRUE(a.SetColorButtonUp(Color(0xFFFFFFFF)).IsOk());
  ASSERT_TRUE(a.SetColorButtonDown(Color(0)).IsOk());
  ASSERT_TRUE(a.SetColorBright(Color(0x123456)).IsOk());
  ASSERT_TRUE(a.SetDisplayHand(kTrue16).IsOk());

  const auto copy = RoundTrip(a);
  const VitrelButton& b = copy->Button();
  EXPECT_EQ(b.Caption(), a.Caption());
  ASSERT_NE(b.Picture(), nullptr);
  EXPECT_EQ(b.Picture()->Encoded(), picture->Encoded());
  EXPECT_EQ(b.Picture()->Format(), picture->Format());
  EXPECT_EQ(b.PictureAlignment(), a.PictureAlignment());
  EXPECT_EQ(b.Style(), a.Style());
  EXPECT_EQ(b.Checked(), kTrue16);
  EXPECT_EQ(b.ColorButtonHover(), Color(0x80000012));
  EXPECT_EQ(b.ColorButtonUp(), Color(0xFFFFFFFF));
  EXPECT_EQ(b.ColorButtonDown(), Color(0));
  EXPECT_EQ(b.ColorBright(), Color(0x123456));
  EXPECT_EQ(b.DisplayHand(), kTrue16);
  EXPECT_EQ(copy->MousePointer(), kPointerCustom);
}

INSTANTIATE_TEST_SUITE_P(Pictures, DocumentRoundTripTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? std::string("Jpeg") : std::string("Png"); });

TEST(DocumentTest, LeftOutKeysReadBackAsTheirDefaults) {
  HeadlessHost host(test::Options());
  MemoryPropertyBag empty;
  ASSERT_TRUE(host.Open(empty).IsOk());
  const auto copy = RoundTrip(host.Button());
  EXPECT_EQ(copy->Button().Caption(), "VitrelButton");
  EXPECT_EQ(copy->Button().Picture(), nullptr);
  EXPECT_EQ(copy->Button().ColorButtonHover(), Color(0xFFC090));
}

constexpr const char* kMinimal = R"({"vitrel": 1, "window": {"width": 10, "height": 10, "BackColor": 0}, "buttons": [)";

std::string WithButton(const std::string& properties, const std::string& extra = "") {
  return std::string(kMinimal) + R"({"name": "a", "left": 0, "top": 0, "width": 5, "height": 5)" + extra +
         R"(, "properties": )" + properties + "}]}";
}

TEST(DocumentTest, AcceptsHexColoursAndIntegerBooleans) {
  auto form = ParseForm(WithButton(R"({"ColorBright": "#FF8000", "Checked": 2, "DisplayHand": 0, "Style": 2.5})"), "t");
  ASSERT_TRUE(form.IsOk()) << form.GetStatus().Message();
  HeadlessHost host(test::Options());
  ASSERT_TRUE(host.Button().UserControl_ReadProperties(form.Value().buttons[0].properties).IsOk());
  EXPECT_EQ(host.Button().ColorBright(), Color::FromHex(0xFF8000));
  EXPECT_EQ(host.Button().Checked(), 2);  // a stored Boolean keeps its value; non-zero is true
  EXPECT_EQ(host.Button().DisplayHand(), kFalse16);
  EXPECT_EQ(host.Button().Style(), eStyle::Crystal);  // 2.5 to the nearest even
}

// A document of buttons named b0, b1, ... whose Picture is the given
// picture object (or none), with `extra` properties on each.
std::string Buttons(const std::vector<std::string>& pictures, const std::string& extra = "") {
  std::string json = std::string(kMinimal);
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    json += (i == 0 ? "" : ",") + std::string(R"({"name": "b)") + std::to_string(i) +
            R"(", "left": 0, "top": 0, "width": 5, "height": 5, "properties": {)" + extra +
            (pictures[i].empty() ? "" : (extra.empty() ? "" : ", ") + std::string(R"("Picture": )") + pictures[i]) + "}}";
  }
  return json + "]}";
}

std::string PictureObject(const std::vector<std::uint8_t>& png) {
  return R"({"format": "png", "data": ")" + EncodeBase64(png) + R"("})";
}

const PictureRef& PictureOf(const FormButton& button) {
  return std::get<BagPicture>(*button.properties.Find("Picture")).picture;
}

TEST(DocumentPictureTest, APictureSharedByButtonsIsDecodedOnceAndCountsOnce) {
  const std::string shared = PictureObject(test::SolidPng(100, 100, 1, 2, 3));
  FormReadOptions options;
  options.pictureBudget = 10000;  // one 100 x 100 picture
  auto form = ParseForm(Buttons({shared, shared, shared}), "t", options);
  ASSERT_TRUE(form.IsOk()) << form.GetStatus().Message();
  EXPECT_NE(PictureOf(form.Value().buttons[0]), nullptr);
  EXPECT_EQ(PictureOf(form.Value().buttons[0]), PictureOf(form.Value().buttons[1]));
  EXPECT_EQ(PictureOf(form.Value().buttons[0]), PictureOf(form.Value().buttons[2]));
  // A second picture does not fit.
  auto over = ParseForm(Buttons({shared, PictureObject(test::SolidPng(1, 1, 0, 0, 0))}), "t", options);
  ASSERT_FALSE(over.IsOk());
  EXPECT_EQ(over.GetStatus().Message(),
            "t: buttons[1].properties.Picture.data: the document's pictures take more than the budget of 10000 "
            "decoded pixels together");
}

TEST(DocumentPictureTest, OnlyTheChosenButtonHasItsPictureDecoded) {
  const std::string good = PictureObject(test::SolidPng(2, 2, 1, 2, 3));
  const std::string bad = R"({"format": "png", "data": "AAAA"})";
  EXPECT_FALSE(ParseForm(Buttons({bad, good}), "t").IsOk());
  FormReadOptions named;
  named.onlyButton = "b1";
  auto form = ParseForm(Buttons({bad, good}), "t", named);
  ASSERT_TRUE(form.IsOk()) << form.GetStatus().Message();
  EXPECT_EQ(PictureOf(form.Value().buttons[0]), nullptr);
  EXPECT_NE(PictureOf(form.Value().buttons[1]), nullptr);
  FormReadOptions first;
  first.onlyFirstButton = true;
  auto firstForm = ParseForm(Buttons({good, bad}), "t", first);
  ASSERT_TRUE(firstForm.IsOk()) << firstForm.GetStatus().Message();
  EXPECT_NE(PictureOf(firstForm.Value().buttons[0]), nullptr);
}

TEST(DocumentKeysTest, UnknownKeysAreWarnedWithTheNearestKnownOne) {
  std::vector<std::string> warnings;
  FormReadOptions options;
  options.warn = [&](const std::string& line) { warnings.push_back(line); };
  auto form = ParseForm(std::string(R"({"vitrel": 1, "extra": 0, "window": {"width": 9, "height": 9, "BackColor": 0,
      "Backcolour": 0}, "buttons": [{"name": "a", "left": 0, "top": 0, "width": 5, "height": 5, "stat": "hover",
      "properties": {"Styl": 2, "checked": true, "Zzzzzzzz": 1}}]})"),
                        "doc.json", options);
  ASSERT_TRUE(form.IsOk()) << form.GetStatus().Message();
  EXPECT_EQ(warnings, (std::vector<std::string>{
                          "doc.json: unknown key \"extra\"",
                          "doc.json: window: unknown key \"Backcolour\" (did you mean \"BackColor\"?)",
                          "doc.json: buttons[0]: unknown key \"stat\" (did you mean \"state\"?)",
                          "doc.json: buttons[0].properties: unknown property \"Styl\" (did you mean \"Style\"?)",
                          "doc.json: buttons[0].properties: unknown property \"Zzzzzzzz\"",
                          "doc.json: buttons[0].properties: unknown property \"checked\" (did you mean \"Checked\"?)",
                      }));
  options.strict = true;
  auto strict = ParseForm(Buttons({""}, R"("Styl": 2)"), "doc.json", options);
  ASSERT_FALSE(strict.IsOk());
  EXPECT_EQ(strict.GetStatus().Message(),
            "doc.json: buttons[0].properties: unknown property \"Styl\" (did you mean \"Style\"?)");
}

TEST(DocumentKeysTest, AnObjectOfManyKeysReadsWhole) {
  // Key lookup is by sorted search, so a document of many keys reads in
  // time that grows with its size (bench: Document/keys).
  std::string properties;
  for (int i = 0; i < 100000; ++i) properties += (i == 0 ? "" : ",") + std::string("\"k") + std::to_string(i) + "\": 1";
  std::size_t warnings = 0;
  FormReadOptions options;
  options.warn = [&](const std::string&) { ++warnings; };
  auto form = ParseForm(Buttons({""}, properties + R"(, "Style": 3)"), "t", options);
  ASSERT_TRUE(form.IsOk()) << form.GetStatus().Message();
  EXPECT_EQ(warnings, 100000u);
  EXPECT_EQ(form.Value().buttons[0].properties.Values().size(), 100001u);
}

TEST(DocumentTest, AStoredBooleanOtherThanTrueAndFalseKeepsItsNumber) {
  FormDocument form;
  form.buttons.emplace_back();
  form.buttons[0].properties.Set("Checked", BagBool{5});
  form.buttons[0].properties.Set("DisplayHand", BagBool{kTrue16});
  const std::string text = SerializeForm(form);
  EXPECT_NE(text.find("\"Checked\": 5"), std::string::npos) << text;
  EXPECT_NE(text.find("\"DisplayHand\": true"), std::string::npos) << text;
  auto parsed = ParseForm(text, "t");
  ASSERT_TRUE(parsed.IsOk());
  EXPECT_EQ(SerializeForm(parsed.Value()), text);
}

TEST(DocumentTest, UnconvertibleValueEndsTheReadAtItsKey) {
  auto form = ParseForm(WithButton(R"({"Caption": "kept", "Style": "Crystal", "ColorBright": 5})"), "t");
  ASSERT_TRUE(form.IsOk());
  HeadlessHost host(test::Options());
  const Status status = host.Button().UserControl_ReadProperties(form.Value().buttons[0].properties);
  ASSERT_FALSE(status.IsOk());
  EXPECT_NE(status.Message().find("Style"), std::string::npos);
  EXPECT_EQ(host.Button().Caption(), "kept");
  EXPECT_EQ(host.Button().ColorBright(), Color());  // after the failing key: never read
}

TEST(DocumentTest, WindowAndButtonsAreRead) {
  auto form = ParseForm(std::string(kMinimal) +
                            R"({"name": "x", "left": -3, "top": 4, "width": 50, "height": 20, "state": "eHover"},
                               {"name": "y", "left": 0, "top": 0, "width": 0, "height": 0}]})",
                        "t");
  ASSERT_TRUE(form.IsOk()) << form.GetStatus().Message();
  ASSERT_EQ(form.Value().buttons.size(), 2u);
  EXPECT_EQ(form.Value().buttons[0].left, -3);
  EXPECT_EQ(form.Value().buttons[0].state, eState::eHover);
  EXPECT_EQ(form.Value().buttons[1].state, eState::eNormal);
  EXPECT_EQ(form.Value().Find("y"), &form.Value().buttons[1]);
  EXPECT_EQ(form.Value().Find("z"), nullptr);
}

struct BadDocument {
  const char* name;
  std::string text;
  const char* mentions;
  friend void PrintTo(const BadDocument& c, std::ostream* os) { *os << c.name; }
};

class BadDocumentTest : public ::testing::TestWithParam<BadDocument> {};

TEST_P(BadDocumentTest, SaysWhereItWentWrong) {
  auto form = ParseForm(GetParam().text, "doc.json");
  ASSERT_FALSE(form.IsOk());
  const std::string& message = form.GetStatus().Message();
  EXPECT_TRUE(message.starts_with("doc.json: ")) << message;
  EXPECT_NE(message.find(GetParam().mentions), std::string::npos) << message;
  EXPECT_EQ(message.find('\n'), std::string::npos) << message;
}

const std::string kPng = EncodeBase64(test::SolidPng(2, 2, 1, 2, 3));

INSTANTIATE_TEST_SUITE_P(
    Documents, BadDocumentTest,
    ::testing::Values(
        BadDocument{"NotJson", "{\"vitrel\": 1,\n  oops}", "line 2"},
        BadDocument{"NotAnObject", "[1]", "expected a JSON object"},
        // found by fuzzing: a number too large for any type threw past the parser
        BadDocument{"NumberOverflow", R"({"vitrel": 388888888888e88888888888})", "number overflow"},
        BadDocument{"NoVersion", R"({"window": {}, "buttons": []})", "missing field \"vitrel\""},
        BadDocument{"NewerVersion", R"({"vitrel": 2, "window": {}, "buttons": []})", "newer than this program reads"},
        BadDocument{"WindowWithoutWidth", R"({"vitrel": 1, "window": {"height": 1, "BackColor": 0}, "buttons": []})",
                    "window: missing field \"width\""},
        BadDocument{"BadWindowColour",
                    R"({"vitrel": 1, "window": {"width": 1, "height": 1, "BackColor": "red"}, "buttons": []})",
                    "window.BackColor: expected a colour"},
        BadDocument{"ButtonsNotArray", R"({"vitrel": 1, "window": {"width": 1, "height": 1, "BackColor": 0}, "buttons": {}})",
                    "buttons: expected an array"},
        BadDocument{"WrongTypedLeft", std::string(kMinimal) + R"({"name": "a", "left": "0", "top": 0, "width": 5, "height": 5}]})",
                    "buttons[0].left: expected an integer"},
        BadDocument{"NegativeWidth", std::string(kMinimal) + R"({"name": "a", "left": 0, "top": 0, "width": -5, "height": 5}]})",
                    "buttons[0].width"},
        BadDocument{"UnknownState", WithButton("{}", R"(, "state": "glowing")"), "buttons[0].state"},
        BadDocument{"PictureNotAnImage", WithButton(R"({"Picture": {"format": "png", "data": "aGVsbG8="}})"),
                    "buttons[0].properties.Picture.data"},
        BadDocument{"PictureBadBase64", WithButton(R"({"Picture": {"format": "png", "data": "!!!!"}})"), "not valid base64"},
        BadDocument{"PictureWrongFormat",
                    WithButton(R"({"Picture": {"format": "jpeg", "data": ")" + kPng + R"("}})"), "says jpeg but the data is png"},
        BadDocument{"PictureWithoutData", WithButton(R"({"Picture": {"format": "png"}})"), "missing field \"data\""},
        BadDocument{"HugeNumber", WithButton(R"({"Style": 99999999999})"),
                    "buttons[0].properties.Style: expected an integer from -2147483648 to 2147483647"},
        BadDocument{"ArrayValue", WithButton(R"({"Caption": ["a"]})"), "buttons[0].properties.Caption: expected"}),
    [](const auto& info) { return std::string(info.param.name); });

// Nesting without end, before another key or anywhere else: refused while
// parsing, with the key it happened under.
std::string Nested(char open, char close, int depth) { return std::string(depth, open) + std::string(depth, close); }

std::string NestedObjects(int depth) {
  std::string text;
  for (int i = 0; i < depth; ++i) text += "{\"a\": ";
  return text + "1" + std::string(depth, '}');
}

INSTANTIATE_TEST_SUITE_P(
    DeepNesting, BadDocumentTest,
    ::testing::Values(
        BadDocument{"ArraysBeforeAnotherKey", WithButton("{\"Caption\": " + Nested('[', ']', 60000) + ", \"Style\": 1}"),
                    "doc.json: buttons[0].properties.Caption: values nested more than 32 deep"},
        BadDocument{"UnclosedArrays", WithButton("{\"Caption\": " + std::string(200000, '[')),
                    "buttons[0].properties.Caption: values nested more than 32 deep"},
        BadDocument{"ObjectsInAPicture", WithButton("{\"Picture\": " + NestedObjects(60000) + "}"),
                    "buttons[0].properties.Picture.a.a"},
        BadDocument{"TheWholeDocument", Nested('[', ']', 100000), "doc.json: values nested more than 32 deep"},
        BadDocument{"JustWithinTheLimit", WithButton("{\"Caption\": " + Nested('[', ']', 28) + "}"),
                    "buttons[0].properties.Caption: expected a string"}),
    [](const auto& info) { return std::string(info.param.name); });

// An integer is within its property's range, never wrapped: 32 bits,
// signed, but for a colour, which may be spelt unsigned too.
INSTANTIATE_TEST_SUITE_P(
    IntegerRanges, BadDocumentTest,
    ::testing::Values(
        BadDocument{"StyleJustPastInt32", WithButton(R"({"Style": 2147483648})"),
                    "buttons[0].properties.Style: expected an integer from -2147483648 to 2147483647"},
        BadDocument{"StyleAsUnsigned", WithButton(R"({"Style": 4294967295})"),
                    "buttons[0].properties.Style: expected an integer from -2147483648 to 2147483647"},
        BadDocument{"AlignmentBelowInt32", WithButton(R"({"PictureAlignment": -2147483649})"),
                    "buttons[0].properties.PictureAlignment: expected an integer from -2147483648 to 2147483647"},
        BadDocument{"CheckedPastInt32", WithButton(R"({"Checked": 4294967295})"),
                    "buttons[0].properties.Checked: expected an integer from -2147483648 to 2147483647"},
        BadDocument{"UnknownKeyPastInt32", WithButton(R"({"Styl": 2147483648})"),
                    "buttons[0].properties.Styl: expected an integer from -2147483648 to 2147483647"},
        BadDocument{"ColourPastUint32", WithButton(R"({"ColorBright": 4294967296})"),
                    "buttons[0].properties.ColorBright: expected an integer from -2147483648 to 4294967295"},
        BadDocument{"ColourBelowInt32", WithButton(R"({"ColorButtonUp": -2147483649})"),
                    "buttons[0].properties.ColorButtonUp: expected an integer from -2147483648 to 4294967295"},
        BadDocument{"WindowColourPastUint32",
                    R"({"vitrel": 1, "window": {"width": 1, "height": 1, "BackColor": 4294967296}, "buttons": []})",
                    "window.BackColor: expected a colour: an integer from -2147483648 to 4294967295"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DocumentTest, IntegersAtTheEdgesOfTheirRangesAreKept) {
  auto form = ParseForm(WithButton(R"({"Style": -2147483648, "PictureAlignment": 2147483647,)"
                                   R"( "ColorBright": 4294967295, "ColorButtonUp": -2147483648})"),
                        "t");
  ASSERT_TRUE(form.IsOk()) << form.GetStatus().Message();
  const MemoryPropertyBag& bag = form.Value().buttons[0].properties;
  EXPECT_EQ(std::get<std::int32_t>(*bag.Find("Style")), std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(std::get<std::int32_t>(*bag.Find("PictureAlignment")), std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(std::get<std::int32_t>(*bag.Find("ColorBright")), -1);
  EXPECT_EQ(std::get<std::int32_t>(*bag.Find("ColorButtonUp")), std::numeric_limits<std::int32_t>::min());
}

// What reading may cost in memory is bounded before anything is built.
std::string Buttons(int count) {
  std::string text = kMinimal;
  for (int i = 0; i < count; ++i) {
    text += std::string(i == 0 ? "" : ",") + R"({"name": "b", "left": 0, "top": 0, "width": 1, "height": 1})";
  }
  return text + "]}";
}

std::string ManyValues(int count) {
  std::string values;
  for (int i = 0; i < count; ++i) values += i == 0 ? "0" : ",0";
  return WithButton("{\"Caption\": [" + values + "]}");
}

INSTANTIATE_TEST_SUITE_P(
    Limits, BadDocumentTest,
    ::testing::Values(
        BadDocument{"ButtonsPastTheLimit", Buttons(10001), "doc.json: buttons: more than the limit of 10000 buttons"},
        BadDocument{"ValuesPastTheLimit", ManyValues(1000000), "doc.json: more than the limit of 1000000 values"},
        BadDocument{"ValuesWithinTheLimit", ManyValues(999000), "buttons[0].properties.Caption: expected a string"}),
    [](const auto& info) { return std::string(info.param.name); });

// Text that is not UTF-8 is refused, naming the key it is under and the
// byte or escape that makes it so.
INSTANTIATE_TEST_SUITE_P(
    NotUtf8, BadDocumentTest,
    ::testing::Values(
        BadDocument{"InvalidByte", WithButton("{\"Caption\": \"ab\xFF" "cd\"}"),
                    "buttons[0].properties.Caption: a string that is not UTF-8: the byte \\xFF at line 1, column"},
        BadDocument{"Overlong", WithButton("{\"Caption\": \"ab\xC0\xAF\"}"),
                    "buttons[0].properties.Caption: a string that is not UTF-8: the byte \\xC0"},
        BadDocument{"CutShort", WithButton("{\"Caption\": \"ab\xE2\x82\"}"),
                    "buttons[0].properties.Caption: a string that is not UTF-8: the byte \\xE2"},
        BadDocument{"EncodedSurrogate", WithButton("{\"Caption\": \"ab\xED\xA0\x80\"}"),
                    "buttons[0].properties.Caption: a string that is not UTF-8: the byte \\xED"},
        BadDocument{"LoneHighSurrogate", WithButton(R"({"Caption": "ab\ud800cd"})"),
                    "buttons[0].properties.Caption: a string that is not UTF-8: the lone surrogate \\ud800"},
        BadDocument{"LoneLowSurrogate", WithButton(R"({"Caption": "ab\uDC00"})"),
                    "buttons[0].properties.Caption: a string that is not UTF-8: the lone surrogate \\uDC00"},
        BadDocument{"InAName", std::string(kMinimal) + "{\"name\": \"a\xFF\"}]}",
                    "buttons[0].name: a string that is not UTF-8: the byte \\xFF"},
        BadDocument{"InAnArray", WithButton("{\"Caption\": [\"ok\", \"b\xFF\"]}"),
                    "buttons[0].properties.Caption[1]: a string that is not UTF-8"},
        BadDocument{"InAKey", WithButton("{\"Caption\": \"ok\", \"Sty\xFFle\": 1}"),
                    "buttons[0].properties: a key that is not UTF-8: the byte \\xFF"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DocumentTest, ButtonsUpToTheLimitAreRead) {
  auto form = ParseForm(Buttons(10000), "t");
  ASSERT_TRUE(form.IsOk()) << form.GetStatus().Message();
  EXPECT_EQ(form.Value().buttons.size(), 10000u);
}

TEST(DocumentTest, APairedSurrogateEscapeIsText) {
  auto form = ParseForm(WithButton(R"({"Caption": "\ud83d\ude00"})"), "t");
  ASSERT_TRUE(form.IsOk()) << form.GetStatus().Message();
  EXPECT_EQ(std::get<std::string>(*form.Value().buttons[0].properties.Find("Caption")), "\xF0\x9F\x98\x80");
}

// One small picture whose header declares the largest sides, shared by ten
// buttons: refused at the first, before any pixel memory is reserved.
std::string TenButtonsSharing(const std::vector<std::uint8_t>& picture, const char* format) {
  const std::string data = EncodeBase64(picture);
  std::string text = std::string(kMinimal);
  for (int i = 0; i < 10; ++i) {
    text += std::string(i == 0 ? "" : ", ") + R"({"name": "b)" + std::to_string(i) +
            R"(", "left": 0, "top": 0, "width": 5, "height": 5, "properties": {"Picture": {"format": ")" + format +
            R"(", "data": ")" + data + R"("}}})";
  }
  return text + "]}";
}

INSTANTIATE_TEST_SUITE_P(
    OversizedPictures, BadDocumentTest,
    ::testing::Values(
        BadDocument{"SharedJpeg",
                    TenButtonsSharing(test::WithDeclaredSize(test::EncodeJpeg(8, 8, std::vector<std::uint8_t>(192, 7)),
                                                             16384, 16384),
                                      "jpeg"),
                    "buttons[0].properties.Picture.data: picture 'data' is 16384x16384 pixels, more than the limit of "
                    "16777216 pixels"},
        BadDocument{"SharedPng",
                    TenButtonsSharing(test::WithDeclaredSize(test::SolidPng(1, 1, 0, 0, 0), 16384, 16384), "png"),
                    "buttons[0].properties.Picture.data: picture 'data' is 16384x16384 pixels, more than the limit"},
        BadDocument{"SharedPngWithinThePixelLimit",
                    TenButtonsSharing(test::WithDeclaredSize(test::SolidPng(1, 1, 0, 0, 0), 4096, 4096), "png"),
                    "buttons[0].properties.Picture.data: picture 'data' is not a valid PNG image: its header declares "
                    "4096x4096 pixels"},
        BadDocument{"WindowPastThePixelLimit",
                    R"({"vitrel": 1, "window": {"width": 16384, "height": 16384, "BackColor": 0}, "buttons": []})",
                    "window: 16384x16384 pixels is more than the limit of 16777216 pixels"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DocumentTest, CaptionThatIsNotUtf8IsStoredWithReplacementCharacters) {
  FormDocument form;
  form.buttons.emplace_back();
  form.buttons[0].properties.Set("Caption", std::string("a\xFF" "b"));
  auto parsed = ParseForm(SerializeForm(form), "t");
  ASSERT_TRUE(parsed.IsOk()) << parsed.GetStatus().Message();
  EXPECT_EQ(std::get<std::string>(*parsed.Value().buttons[0].properties.Find("Caption")), "a\xEF\xBF\xBD" "b");
}

TEST(SaveFormTest, InterruptedSaveLeavesTheOldDocument) {
  const std::string dir = test::TempDir();
  const std::string path = dir + "/form.json";
  FormDocument first;
  first.window.width = 11;
  ASSERT_TRUE(SaveForm(first, path).IsOk());
  const std::string before = SerializeForm(first);
  FormDocument second;
  second.window.width = 22;
  WriteOptions crash;
  crash.beforeRename = [] { return IoError("power lost"); };
  const Status stopped = SaveForm(second, path, crash);
  EXPECT_FALSE(stopped.IsOk());
  auto reread = LoadForm(path);
  ASSERT_TRUE(reread.IsOk());
  EXPECT_EQ(reread.Value().window.width, 11);
  int files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir)) ++files;
  EXPECT_EQ(files, 1);  // no temporary file left behind
}

// Temporary files that killed saves left in a folder: a later save into
// it removes them; one that a running save holds stays, and so does every
// file the program did not make, whatever its name.
std::vector<std::string> Names(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Saves in a child process that dies just before its rename, as a save
// killed at the worst moment does.
void KilledSave(const std::string& path) {
  const pid_t child = ::fork();
  if (child == 0) {
    FormDocument form;
    WriteOptions crash;
    crash.beforeRename = []() -> Status { ::_exit(0); };
    (void)SaveForm(form, path, crash);
    ::_exit(1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
}

TEST(StaleTemporaryTest, OnlyWhatKilledSavesLeftIsRemoved) {
  const std::string dir = test::TempDir();
  const std::string path = dir + "/form.json";
  ASSERT_TRUE(SaveForm(FormDocument{}, path).IsOk());
  for (int i = 0; i < 20; ++i) KilledSave(path);
  // Files of the user's beside the document, some with names like the
  // temporary files of other programs or of this one.
  const std::vector<std::string> users = {".form.json.abcdef", ".form.json.backup", ".other.json.abcdef",
                                          std::string(kTemporaryPrefix) + "abc", std::string(kTemporaryPrefix) + "abcdefg",
                                          std::string(kTemporaryPrefix) + "ab-def"};
  for (const std::string& name : users) std::ofstream(dir + "/" + name) << "the user's";
  // A save still running holds its temporary file locked.
  const std::string live = dir + "/" + std::string(kTemporaryPrefix) + "LIVE00";
  const int fd = ::open(live.c_str(), O_CREAT | O_WRONLY, 0600);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::flock(fd, LOCK_EX), 0);
  // Each killed save removed the one killed before it: one is left.
  ASSERT_EQ(Names(dir).size(), users.size() + 3);

  // Opening the document touches nothing in its folder.
  EXPECT_TRUE(LoadForm(path).IsOk());
  EXPECT_EQ(Names(dir).size(), users.size() + 3);

  ASSERT_TRUE(SaveForm(FormDocument{}, path).IsOk());
  std::vector<std::string> kept = users;
  kept.push_back(std::string(kTemporaryPrefix) + "LIVE00");
  kept.push_back("form.json");
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(Names(dir), kept);
  ::close(fd);
  ASSERT_TRUE(SaveForm(FormDocument{}, path).IsOk());
  kept.erase(std::find(kept.begin(), kept.end(), std::string(kTemporaryPrefix) + "LIVE00"));
  EXPECT_EQ(Names(dir), kept);
}

TEST(SaveFormTest, ReplacesTheDocumentAndKeepsItsMode) {
  const std::string dir = test::TempDir();
  const std::string path = dir + "/form.json";
  std::ofstream(path) << "old";
  ::chmod(path.c_str(), 0640);
  FormDocument form;
  ASSERT_TRUE(SaveForm(form, path).IsOk());
  EXPECT_TRUE(LoadForm(path).IsOk());
  struct stat info {};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u);
  EXPECT_FALSE(SaveForm(form, dir + "/missing/form.json").IsOk());
}

TEST(Base64Test, RoundTripsAndRejectsAnythingElse) {
  for (std::size_t length = 0; length < 8; ++length) {
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i < length; ++i) bytes.push_back(static_cast<std::uint8_t>(251 * i + 7));
    EXPECT_EQ(DecodeBase64(EncodeBase64(bytes)), bytes) << length;
  }
  EXPECT_EQ(EncodeBase64(std::vector<std::uint8_t>{'M', 'a'}), "TWE=");
  for (const char* bad : {"TWE", "TW==x===", "TW=E", "T===", "TWF=", "TQ=A", "TW E", "TWE\n"}) {
    EXPECT_FALSE(DecodeBase64(bad).has_value()) << bad;
  }
}

}  // namespace
}  // namespace vitrel
