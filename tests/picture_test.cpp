/*
 * Encodes small PNG and JPEG pictures in memory, decodes them through Picture, and checks size,
 * colours and alpha, or the message when decoding must fail. Accepted input goes through the
 * Decode helper. Inputs to be refused go straight to Picture::Decode, where the test matches parts
 * of the error text, so rewording a message can break a case. One parameterised suite,
 * BadPictureTest, is instantiated several times with different groups of damaged bytes. The last
 * two tests carry decoded pictures on to Surface::Render and check scaling, blending and clipping
 * pixel by pixel.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include <vitrel/render/image_io.h>
#include <vitrel/render/picture.h>
#include <vitrel/render/surface.h>
#include "tests/support.h"

namespace vitrel {
namespace {

using test::Rgb;

// Reports a failed decode without stopping the test, since a function that returns a value cannot
// use ASSERT. The null it then returns is why callers follow with ASSERT_NE before they touch the
// picture.
PictureRef Decode(const std::vector<std::uint8_t>& bytes) {
  auto picture = Picture::Decode(bytes, "test");
  EXPECT_TRUE(picture.IsOk()) << picture.GetStatus().Message();
  return picture.IsOk() ? picture.Value() : nullptr;
}

TEST(PictureTest, PngKeepsSizeAlphaAndBytes) {
  const auto bytes = test::EncodePng(2, 1, {255, 0, 0, 255, 0, 0, 255, 128});
  const PictureRef picture = Decode(bytes);
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->PixelWidth(), 2);
  EXPECT_EQ(picture->PixelHeight(), 1);
  EXPECT_EQ(picture->Format(), PictureFormat::kPng);
  // The picture keeps the very bytes it was decoded from, not a re-encoding of its pixels.
  EXPECT_EQ(picture->Encoded(), bytes);
  EXPECT_EQ(picture->PixelAt(1, 0)[3], 128);
}

TEST(PictureTest, JpegDecodesOpaque) {
  std::vector<std::uint8_t> rgb(8 * 8 * 3, 200);
  const PictureRef picture = Decode(test::EncodeJpeg(8, 8, rgb));
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->Format(), PictureFormat::kJpeg);
  EXPECT_EQ(picture->PixelWidth(), 8);
  EXPECT_EQ(picture->PixelAt(3, 3)[3], 255);
  // JPEG is lossy, so even a flat grey may come back a step or two away; alpha has no such
  // tolerance, because the format carries none and the decoder fills in 255.
  EXPECT_NEAR(picture->PixelAt(3, 3)[0], 200, 2);
}

TEST(PictureTest, HimetricRoundTripsAtNinetySixDpi) {
  const PictureRef picture = Decode(test::SolidPng(32, 16, 0, 0, 0));
  EXPECT_EQ(picture->Width(), 847);   // 32 px is 846.67 hundredths of a millimetre
  EXPECT_EQ(picture->Height(), 423);
  // The stored sizes are rounded, so the way back is not exact: 847 gives 32.01 pixels and 423
  // gives 15.99. Only after rounding do they meet the original 32 and 16.
  EXPECT_FLOAT_EQ(std::nearbyint(HimetricToPixels(847)), 32);
  EXPECT_FLOAT_EQ(std::nearbyint(HimetricToPixels(423)), 16);
}

// A frame as a toolkit takes it: the mask colour becomes transparency (or
// stays a colour when asked to), every other pixel is its colour, opaque;
// encoded, the same pixels decode back.
struct RgbaCase {
  const char* name;
  MaskOutput mask;
  std::vector<std::uint8_t> expected;  // the 2 x 1 frame: the mask colour, then 0x123456
  friend void PrintTo(const RgbaCase& c, std::ostream* os) { *os << c.name; }
};

class FrameRgbaTest : public ::testing::TestWithParam<RgbaCase> {};

TEST_P(FrameRgbaTest, MaskBecomesAlphaAndPngHoldsTheSameBytes) {
  // Color holds red in its lowest byte, so 0x563412 comes out as the bytes 0x12, 0x34, 0x56, which
  // reads as 0x123456 in the usual RGB order.
  const Image frame{2, 1, {kMaskColor, Color(0x563412)}};
  const std::vector<std::uint8_t> rgba = ToRgba(frame, GetParam().mask);
  EXPECT_EQ(rgba, GetParam().expected);
  const auto png = EncodePng(frame, GetParam().mask);
  ASSERT_TRUE(png.IsOk()) << png.GetStatus().Message();
  const PictureRef picture = Decode(png.Value());
  ASSERT_NE(picture, nullptr);
  ASSERT_EQ(picture->PixelWidth(), 2);
  for (int x = 0; x < 2; ++x) {
    // All four bytes are compared, so a transparent pixel must also keep its zero colour through
    // the PNG, not just its zero alpha.
    EXPECT_EQ(std::memcmp(picture->PixelAt(x, 0), rgba.data() + x * 4, 4), 0) << "pixel " << x;
  }
}

INSTANTIATE_TEST_SUITE_P(Frames, FrameRgbaTest,
                         ::testing::Values(RgbaCase{"Transparent", MaskOutput::kTransparent,
                                                    {0, 0, 0, 0, 0x12, 0x34, 0x56, 255}},
                                           RgbaCase{"Kept", MaskOutput::kKeep,
                                                    {0x01, 0xFF, 0x00, 255, 0x12, 0x34, 0x56, 255}}),
                         [](const auto& info) { return std::string(info.param.name); });

// An empty frame is a valid input for ToRgba, which gives no bytes, but an error for EncodePng.
TEST(FrameRgbaTest, AnEmptyFrameHasNoBytesAndNoPng) {
  EXPECT_TRUE(ToRgba(Image{}).empty());
  EXPECT_FALSE(EncodePng(Image{}).IsOk());
}

struct BadPicture {
  const char* name;
  std::vector<std::uint8_t> bytes;
  // Text that the error must contain, besides the source name; the search is case-sensitive.
  const char* mentions;
  friend void PrintTo(const BadPicture& c, std::ostream* os) { *os << c.name; }
};

class BadPictureTest : public ::testing::TestWithParam<BadPicture> {};

TEST_P(BadPictureTest, FailsWithAMessageNamingTheSource) {
  auto picture = Picture::Decode(GetParam().bytes, "icon.bin");
  ASSERT_FALSE(picture.IsOk());
  EXPECT_NE(picture.GetStatus().Message().find("icon.bin"), std::string::npos) << picture.GetStatus().Message();
  EXPECT_NE(picture.GetStatus().Message().find(GetParam().mentions), std::string::npos) << picture.GetStatus().Message();
}

// Keeps the first `keep` bytes. `keep` must not exceed the size, as resize would then pad with
// zeros instead of cutting.
std::vector<std::uint8_t> Truncated(std::vector<std::uint8_t> bytes, std::size_t keep) {
  bytes.resize(keep);
  return bytes;
}

// The PNG cut at 40 bytes still has its whole signature and header, 33 bytes, and ends inside the
// next chunk. The 16385 x 1 picture has few pixels, so it is the limit on a side, 16384, that
// refuses it and not the limit on the pixel count.
INSTANTIATE_TEST_SUITE_P(
    Inputs, BadPictureTest,
    ::testing::Values(BadPicture{"Empty", {}, "neither"},
                      BadPicture{"Text", {'h', 'e', 'l', 'l', 'o'}, "neither"},
                      BadPicture{"TruncatedPng", Truncated(test::SolidPng(4, 4, 1, 2, 3), 40), "PNG"},
                      BadPicture{"TruncatedJpeg", Truncated(test::EncodeJpeg(8, 8, std::vector<std::uint8_t>(192, 7)), 30),
                                 "JPEG"},
                      BadPicture{"HugePng", test::SolidPng(16385, 1, 0, 0, 0), "16384"}),
    [](const auto& info) { return std::string(info.param.name); });

// Headers that promise more than the data holds, and data that ends early:
// refused before any pixel memory is reserved, or as soon as the data runs
// out, never taken for a picture.
std::vector<std::uint8_t> Noise(int width, int height) {
  // The cast comes first so that the whole product is computed as size_t rather than int.
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * height * 3);
  std::uint32_t state = 1;
  // A linear congruential generator with a fixed seed, so every run encodes the same picture. The
  // top byte is taken because the low bits of such a generator repeat after short periods. Noise
  // compresses badly, which leaves plenty of scan data to cut into.
  for (auto& byte : rgb) byte = static_cast<std::uint8_t>((state = state * 1103515245u + 12345u) >> 24);
  return rgb;
}

// A PNG with a chunk after its header that declares nearly 2 GiB and holds
// six bytes.
std::vector<std::uint8_t> WithHugeChunk(std::vector<std::uint8_t> png) {
  // The length 0x7FFFFFF0 is 2147483632, the number the expected message quotes. It stays below
  // 2^31, the bound PNG sets for chunk lengths, so the chunk is refused for not fitting the file
  // and not for an illegal length.
  const std::uint8_t chunk[] = {0x7F, 0xFF, 0xFF, 0xF0, 'e', 'X', 'I', 'f', 'M', 'M', 0, 42, 0, 0};
  png.insert(png.begin() + 33, std::begin(chunk), std::end(chunk));  // 33: past the signature and IHDR
  return png;
}

// The declared sizes pick which check answers. 4096 x 4096 is exactly 16777216 pixels, so it
// passes the pixel limit and fails because the file is too short for it; 8192 x 4096 is twice the
// limit. 64 x 512 is modest enough to pass both, so that JPEG fails only while decoding, when its
// 64 rows of data run out.
INSTANTIATE_TEST_SUITE_P(
    OversizedOrTruncated, BadPictureTest,
    ::testing::Values(
        BadPicture{"PngDeclaringTheLargestSides", test::WithDeclaredSize(test::SolidPng(1, 1, 0, 0, 0), 16384, 16384),
                   "16384x16384 pixels, more than the limit"},
        BadPicture{"JpegDeclaringTheLargestSides",
                   test::WithDeclaredSize(test::EncodeJpeg(8, 8, std::vector<std::uint8_t>(192, 7)), 16384, 16384),
                   "16384x16384 pixels, more than the limit"},
        BadPicture{"PngChunkLongerThanTheFile", WithHugeChunk(test::SolidPng(1, 1, 0, 0, 0)),
                   "its eXIf chunk declares 2147483632 bytes, which the file cannot hold"},
        BadPicture{"PngDeclaringMoreThanItHolds", test::WithDeclaredSize(test::SolidPng(1, 1, 0, 0, 0), 4096, 4096),
                   "declares 4096x4096 pixels, which 83 bytes cannot hold"},
        BadPicture{"JpegDeclaringMoreThanItHolds",
                   test::WithDeclaredSize(test::EncodeJpeg(8, 8, std::vector<std::uint8_t>(192, 7)), 4096, 4096),
                   "declares 4096x4096 pixels, which"},
        BadPicture{"PngPastThePixelLimit", test::WithDeclaredSize(test::SolidPng(1, 1, 0, 0, 0), 8192, 4096),
                   "limit of 16777216 pixels"},
        BadPicture{"JpegPastThePixelLimit",
                   test::WithDeclaredSize(test::EncodeJpeg(8, 8, std::vector<std::uint8_t>(192, 7)), 4096, 8192),
                   "limit of 16777216 pixels"},
        BadPicture{"JpegEndingInItsData", Truncated(test::EncodeJpeg(64, 64, Noise(64, 64)), 1500), "Premature end"},
        BadPicture{"JpegDeclaringMoreRowsThanItHas",
                   test::WithDeclaredSize(test::EncodeJpeg(64, 64, Noise(64, 64)), 64, 512), "premature end"}),
    [](const auto& info) { return std::string(info.param.name); });

// The limit is inclusive: 64 x 32 is 2048 pixels, accepted at 2048 and refused at 2047. Both
// formats are tried, as each has to read the size from its own header.
TEST(PictureTest, ACallersPixelLimitRefusesLargerPictures) {
  const auto png = test::SolidPng(64, 32, 0, 0, 0);
  const auto jpeg = test::EncodeJpeg(64, 32, std::vector<std::uint8_t>(64 * 32 * 3, 7));
  for (const auto* bytes : {&png, &jpeg}) {
    EXPECT_TRUE(Picture::Decode(*bytes, "icon", 64 * 32).IsOk());
    auto refused = Picture::Decode(*bytes, "icon", 64 * 32 - 1);
    ASSERT_FALSE(refused.IsOk());
    EXPECT_NE(refused.GetStatus().Message().find("limit of 2047 pixels"), std::string::npos)
        << refused.GetStatus().Message();
  }
}

TEST(PictureTest, MissingFileIsNamed) {
  auto picture = Picture::LoadFile("/nonexistent/logo.png");
  ASSERT_FALSE(picture.IsOk());
  EXPECT_NE(picture.GetStatus().Message().find("/nonexistent/logo.png"), std::string::npos);
}

// Pictures that image viewers show: the decoder's complaints about
// ancillary chunks leave the image as it is.
struct ViewerPicture {
  const char* name;
  std::vector<std::uint8_t> bytes;
  friend void PrintTo(const ViewerPicture& c, std::ostream* os) { *os << c.name; }
};

// Copies by iterator, so NUL bytes inside the string are kept; text and profile chunks need them
// as separators.
std::vector<std::uint8_t> Text(const std::string& text) { return {text.begin(), text.end()}; }

// The picture every viewer case is built from and compared with; its alpha of 200 lets the
// comparison notice a lost alpha channel too.
std::vector<std::uint8_t> PlainPng() { return test::SolidPng(3, 2, 10, 120, 230, 200); }

std::vector<std::uint8_t> ManyTextChunks() {
  std::vector<std::uint8_t> png = PlainPng();
  // The count has to stay above the number of text chunks the decoder is willing to cache, or the
  // case no longer tests anything.
  for (int i = 0; i < 1200; ++i) png = test::WithPngChunk(png, "tEXt", Text(std::string("Comment") + '\0' + "n"));
  return png;
}

// Adds the same chunk two times over, for chunk types that PNG allows only once in a file.
std::vector<std::uint8_t> Twice(std::vector<std::uint8_t> png, const std::string& type,
                                const std::vector<std::uint8_t>& data) {
  return test::WithPngChunk(test::WithPngChunk(std::move(png), type, data), type, data);
}

class ViewerPictureTest : public ::testing::TestWithParam<ViewerPicture> {};

TEST_P(ViewerPictureTest, DecodesAsThePlainPicture) {
  const PictureRef plain = Decode(PlainPng());
  const PictureRef picture = Decode(GetParam().bytes);
  ASSERT_NE(picture, nullptr);
  ASSERT_EQ(picture->PixelWidth(), 3);
  ASSERT_EQ(picture->PixelHeight(), 2);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 3; ++x) {
      EXPECT_EQ(std::memcmp(picture->PixelAt(x, y), plain->PixelAt(x, y), 4), 0) << x << "," << y;
    }
  }
}

// Each case breaks one ancillary chunk. The rendering intent 9 lies outside the 0 to 3 that PNG
// defines, and the colour profile has a valid name and compression method followed by bytes that
// do not inflate.
INSTANTIATE_TEST_SUITE_P(
    AncillaryChunks, ViewerPictureTest,
    ::testing::Values(
        ViewerPicture{"TextWithABadChecksum", test::WithPngChunk(PlainPng(), "tEXt", Text(std::string("a") + '\0' + "b"), true)},
        ViewerPicture{"TextAfterTheImageWithABadChecksum",
                      test::WithPngChunk(PlainPng(), "tEXt", Text(std::string("a") + '\0' + "b"), true, true)},
        ViewerPicture{"BadRenderingIntent", test::WithPngChunk(PlainPng(), "sRGB", {9})},
        ViewerPicture{"BadColourProfile",
                      test::WithPngChunk(PlainPng(), "iCCP", Text(std::string("p") + '\0' + '\0' + "not deflate"))},
        ViewerPicture{"TwoPhysicalSizes", Twice(PlainPng(), "pHYs", {0, 0, 11, 19, 0, 0, 11, 19, 1})},
        ViewerPicture{"MoreTextChunksThanTheCacheHolds", ManyTextChunks()}),
    [](const auto& info) { return std::string(info.param.name); });

// The image data itself damaged: still refused.
INSTANTIATE_TEST_SUITE_P(
    DamagedImageData, BadPictureTest,
    ::testing::Values(BadPicture{"ImageDataWithABadChecksum", test::WithBadPngCrc(PlainPng(), "IDAT"), "CRC"},
                      BadPicture{"HeaderWithABadChecksum", test::WithBadPngCrc(PlainPng(), "IHDR"), "CRC"}),
    [](const auto& info) { return std::string(info.param.name); });

// JPEGs as cameras, scanners and print tools write them.
constexpr std::uint8_t kQuadrants[4][3] = {{220, 30, 30}, {30, 200, 40}, {40, 50, 210}, {235, 235, 235}};

// 64 x 32, in four 32 x 16 quadrants (top left, top right, bottom left,
// bottom right), as RGB or as CMYK samples.
std::vector<std::uint8_t> QuadrantSamples(bool cmyk, bool inverted) {
  std::vector<std::uint8_t> samples;
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 64; ++x) {
      // The index adds 2 for the lower half and 1 for the right half, so (56, 4) is quadrant 1.
      // The edges lie on multiples of 16, so no 8 x 8 JPEG block mixes two colours.
      const std::uint8_t* rgb = kQuadrants[(y >= 16 ? 2 : 0) + (x >= 32 ? 1 : 0)];
      if (!cmyk) {
        samples.insert(samples.end(), rgb, rgb + 3);
        continue;
      }
      // No black ink; the inks are what the light lacks.
      for (int c = 0; c < 3; ++c) samples.push_back(static_cast<std::uint8_t>(inverted ? rgb[c] : 255 - rgb[c]));
      // The black channel follows the same convention as the inks: no ink is 255 when inverted and
      // 0 otherwise. The red quadrant is thus 220, 30, 30, 255 inverted and 35, 225, 225, 0 plain.
      samples.push_back(inverted ? 255 : 0);
    }
  }
  return samples;
}

// Allows 6 steps per channel for JPEG loss and colour conversion. Callers pick points well inside
// a quadrant, away from edges where colours may bleed.
void ExpectQuadrant(const PictureRef& picture, int x, int y, int quadrant) {
  for (int c = 0; c < 3; ++c) {
    EXPECT_NEAR(picture->PixelAt(x, y)[c], kQuadrants[quadrant][c], 6) << "at " << x << "," << y << " channel " << c;
  }
}

struct InkCase {
  const char* name;
  test::JpegKind kind;
  friend void PrintTo(const InkCase& c, std::ostream* os) { *os << c.name; }
};

class InkJpegTest : public ::testing::TestWithParam<InkCase> {};

TEST_P(InkJpegTest, ComesOutInTheColoursItWasMadeFrom) {
  const test::JpegKind& kind = GetParam().kind;
  // Files with Adobe's marker store their inks inverted, so the samples are inverted exactly when
  // the marker is written. Both kinds must decode to the same RGB, which fails if the decoder
  // ignores the marker or inverts regardless.
  const PictureRef picture = Decode(test::EncodeJpegAs(64, 32, QuadrantSamples(true, kind.adobe), kind, 100));
  ASSERT_NE(picture, nullptr);
  ExpectQuadrant(picture, 8, 4, 0);
  ExpectQuadrant(picture, 56, 4, 1);
  ExpectQuadrant(picture, 8, 28, 2);
  ExpectQuadrant(picture, 56, 28, 3);
}

INSTANTIATE_TEST_SUITE_P(Kinds, InkJpegTest,
                         ::testing::Values(InkCase{"AdobeCmyk", {true, false, true}}, InkCase{"PlainCmyk", {true, false, false}},
                                           InkCase{"AdobeYcck", {true, true, true}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Each EXIF orientation turns the picture upright: the quadrant that ends
// up at the top left and the top right, and whether the sides swap.
struct Orientation {
  int value;
  // Indices into kQuadrants, as found in the upright result. The two corners together differ for
  // all eight orientations, so they are enough to tell them apart.
  int topLeft, topRight;
  friend void PrintTo(const Orientation& c, std::ostream* os) { *os << c.value; }
};

class OrientationTest : public ::testing::TestWithParam<Orientation> {};

TEST_P(OrientationTest, IsApplied) {
  test::JpegKind kind;
  kind.orientation = GetParam().value;
  const PictureRef picture = Decode(test::EncodeJpegAs(64, 32, QuadrantSamples(false, false), kind, 100));
  ASSERT_NE(picture, nullptr);
  // Orientations 5 to 8 exchange rows and columns, so 64 x 32 becomes 32 x 64.
  const bool swapped = GetParam().value >= 5;
  ASSERT_EQ(picture->PixelWidth(), swapped ? 32 : 64);
  ASSERT_EQ(picture->PixelHeight(), swapped ? 64 : 32);
  ExpectQuadrant(picture, 4, 4, GetParam().topLeft);
  ExpectQuadrant(picture, picture->PixelWidth() - 5, 4, GetParam().topRight);
}

// Orientation 6, for example, needs a quarter turn clockwise: the stored bottom left (2) moves to
// the top left, and the stored top left (0) to the top right.
INSTANTIATE_TEST_SUITE_P(Exif, OrientationTest,
                         ::testing::Values(Orientation{1, 0, 1}, Orientation{2, 1, 0}, Orientation{3, 3, 2},
                                           Orientation{4, 2, 3}, Orientation{5, 0, 2}, Orientation{6, 2, 0},
                                           Orientation{7, 3, 1}, Orientation{8, 1, 3}),
                         [](const auto& info) { return "Orientation" + std::to_string(info.param.value); });

TEST(PictureTest, StrayBytesBeforeTheEndMarkerAreAccepted) {
  std::vector<std::uint8_t> jpeg = test::EncodeJpeg(16, 16, std::vector<std::uint8_t>(16 * 16 * 3, 90));
  // Makes sure the file ends in a two-byte marker, so that the insertion below lands just before
  // it.
  ASSERT_EQ(jpeg[jpeg.size() - 2], 0xFF);
  jpeg.insert(jpeg.end() - 2, {0x12, 0x34});
  const PictureRef picture = Decode(jpeg);
  ASSERT_NE(picture, nullptr);
  EXPECT_NEAR(picture->PixelAt(8, 8)[0], 90, 2);
}

TEST(PictureTest, ArithmeticCodingNeedsData) {
  test::JpegKind kind;
  kind.arithmetic = true;
  const std::vector<std::uint8_t> jpeg = test::EncodeJpegAs(64, 32, QuadrantSamples(false, false), kind, 100);
  // The untouched file must decode first; otherwise the refusal below could merely mean that
  // arithmetic coding is unsupported.
  const PictureRef picture = Decode(jpeg);
  ASSERT_NE(picture, nullptr);
  ExpectQuadrant(picture, 56, 28, 3);
  // The same headers, declaring 4096 x 4096, with the scan's data cut out.
  std::vector<std::uint8_t> empty = test::WithDeclaredSize(jpeg, 4096, 4096);
  // Starts past the two-byte start marker and hops from segment to segment. A segment's big-endian
  // length counts its own two bytes but not the marker, hence the extra 2. The walk relies on the
  // encoder having written a scan header, 0xDA.
  std::size_t scan = 2;
  while (!(empty[scan] == 0xFF && empty[scan + 1] == 0xDA)) scan += 2 + (std::size_t{empty[scan + 2]} << 8 | empty[scan + 3]);
  // The first byte after the scan header, where the coded data begins.
  const std::size_t data = scan + 2 + (std::size_t{empty[scan + 2]} << 8 | empty[scan + 3]);
  empty.resize(data);
  // Cutting there also removed the end marker. Putting it back leaves a complete JPEG whose only
  // defect is the empty scan.
  empty.insert(empty.end(), {0xFF, 0xD9});
  auto refused = Picture::Decode(empty, "empty.jpg");
  ASSERT_FALSE(refused.IsOk());
  EXPECT_NE(refused.GetStatus().Message().find("its first scan holds no data"), std::string::npos)
      << refused.GetStatus().Message();
}

// The count is what the header claims, even for a file that Decode would refuse: the 1 x 1 PNG
// relabelled 4096 x 4096 reports the full product. Bytes of neither format give no value rather
// than zero.
TEST(PictureTest, DeclaredPixelsComeFromTheHeader) {
  EXPECT_EQ(Picture::DeclaredPixels(test::SolidPng(3, 2, 0, 0, 0)), 6u);
  EXPECT_EQ(Picture::DeclaredPixels(test::EncodeJpeg(16, 8, std::vector<std::uint8_t>(16 * 8 * 3, 0))), 128u);
  EXPECT_EQ(Picture::DeclaredPixels(test::WithDeclaredSize(test::SolidPng(1, 1, 0, 0, 0), 4096, 4096)), 4096u * 4096u);
  EXPECT_EQ(Picture::DeclaredPixels(std::vector<std::uint8_t>{'G', 'I', 'F'}), std::nullopt);
}

TEST(RenderTest, DrawsUprightScaledAndBlended) {
  // 2 x 2: red, green / blue, half-transparent white
  const PictureRef picture = Decode(test::EncodePng(2, 2, {255, 0, 0, 255, 0, 255, 0, 255,  //
                                                           0, 0, 255, 255, 255, 255, 255, 128}));
  // The 4 x 4 target starts at (1, 1), so each source pixel covers a 2 x 2 block: red fills
  // columns and rows 1 to 2, green columns 3 to 4 of the same rows. The source rectangle is in
  // hundredths of a millimetre and starts at the full height with a negative height, which draws
  // the picture upright.
  Surface surface;
  ASSERT_TRUE(surface.SetWidth(5).IsOk());
  ASSERT_TRUE(surface.SetHeight(5).IsOk());
  ASSERT_TRUE(surface.SetBackColor(Color()).IsOk());
  // scaled to 4 x 4 at (1, 1), the whole picture as the caption layout asks
  ASSERT_TRUE(surface.Render(*picture, 1, 1, 4, 4, 0, picture->Height(), picture->Width(), -picture->Height()).IsOk());
  const Image& image = surface.Pixels();
  EXPECT_EQ(image.At(0, 0), Color());
  EXPECT_EQ(image.At(1, 1), Rgb(255, 0, 0));
  EXPECT_EQ(image.At(2, 2), Rgb(255, 0, 0));
  EXPECT_EQ(image.At(3, 1), Rgb(0, 255, 0));
  EXPECT_EQ(image.At(1, 3), Rgb(0, 0, 255));
  EXPECT_EQ(image.At(4, 4), Rgb(128, 128, 128));  // white at alpha 128 over black
}

TEST(RenderTest, ClipsAtEveryEdge) {
  const PictureRef picture = Decode(test::SolidPng(3, 3, 9, 9, 9));
  Surface surface;
  ASSERT_TRUE(surface.SetWidth(4).IsOk());
  ASSERT_TRUE(surface.SetHeight(4).IsOk());
  // Covers -2 to 0 on both axes, so only the pixel (0, 0) is visible; the next call covers 3 to 5
  // and shows only (3, 3). The third has no width: it succeeds and draws nothing, so (1, 1) keeps
  // the mask colour the buffer starts with.
  ASSERT_TRUE(surface.Render(*picture, -2, -2, 3, 3, 0, picture->Height(), picture->Width(), -picture->Height()).IsOk());
  ASSERT_TRUE(surface.Render(*picture, 3, 3, 3, 3, 0, picture->Height(), picture->Width(), -picture->Height()).IsOk());
  ASSERT_TRUE(surface.Render(*picture, 1, 1, 0, 3, 0, picture->Height(), picture->Width(), -picture->Height()).IsOk());
  const Image& image = surface.Pixels();
  EXPECT_EQ(image.At(0, 0), Rgb(9, 9, 9));
  EXPECT_EQ(image.At(1, 1), kMaskColor);
  EXPECT_EQ(image.At(3, 3), Rgb(9, 9, 9));
}

}  // namespace
}  // namespace vitrel
