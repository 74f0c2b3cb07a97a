#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <vitrel/render/picture.h>
#include <vitrel/render/surface.h>
#include "tests/support.h"

namespace vitrel {
namespace {

using test::Rgb;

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
  EXPECT_NEAR(picture->PixelAt(3, 3)[0], 200, 2);
}

TEST(PictureTest, HimetricRoundTripsAtNinetySixDpi) {
  const PictureRef picture = Decode(test::SolidPng(32, 16, 0, 0, 0));
  EXPECT_EQ(picture->Width(), 847);   // 32 px is 846.67 hundredths of a millimetre
  EXPECT_EQ(picture->Height(), 423);
  EXPECT_FLOAT_EQ(std::nearbyint(HimetricToPixels(847)), 32);
  EXPECT_FLOAT_EQ(std::nearbyint(HimetricToPixels(423)), 16);
}

struct BadPicture {
  const char* name;
  std::vector<std::uint8_t> bytes;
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

std::vector<std::uint8_t> Truncated(std::vector<std::uint8_t> bytes, std::size_t keep) {
  bytes.resize(keep);
  return bytes;
}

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
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * height * 3);
  std::uint32_t state = 1;
  for (auto& byte : rgb) byte = static_cast<std::uint8_t>((state = state * 1103515245u + 12345u) >> 24);
  return rgb;
}

// A PNG with a chunk after its header that declares nearly 2 GiB and holds
// six bytes.
std::vector<std::uint8_t> WithHugeChunk(std::vector<std::uint8_t> png) {
  const std::uint8_t chunk[] = {0x7F, 0xFF, 0xFF, 0xF0, 'e', 'X', 'I', 'f', 'M', 'M', 0, 42, 0, 0};
  png.insert(png.begin() + 33, std::begin(chunk), std::end(chunk));  // 33: past the signature and IHDR
  return png;
}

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

TEST(RenderTest, DrawsUprightScaledAndBlended) {
  // 2 x 2: red, green / blue, half-transparent white
  const PictureRef picture = Decode(test::EncodePng(2, 2, {255, 0, 0, 255, 0, 255, 0, 255,  //
                                                           0, 0, 255, 255, 255, 255, 255, 128}));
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
