#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <vitrel/host/headless/headless_host.h>
#include <vitrel/render/colour.h>
#include <vitrel/render/font.h>
#include <vitrel/render/image.h>
#include <vitrel/render/picture.h>

namespace vitrel::test {

// The default font, loaded once for the whole test binary.
std::shared_ptr<Font> SharedFont();

// A headless host with the shared font and the given size.
headless::HeadlessOptions Options(float width = 195, float height = 119);

constexpr Color Rgb(int r, int g, int b) {
  return Color::FromRgb(static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b));
}

// "(r, g, b)" for failure messages.
std::string Describe(Color color);

// A file in tests/data.
std::string DataPath(const std::string& name);

// A fresh, empty directory for one test's files.
std::string TempDir();

}  // namespace vitrel::test

namespace vitrel {
// Lets GoogleTest print colours readably.
void PrintTo(Color color, std::ostream* os);
}  // namespace vitrel

namespace vitrel::test {

// Encoded pictures made on the spot, so that tests carry no binary files.
std::vector<std::uint8_t> EncodePng(int width, int height, const std::vector<std::uint8_t>& rgba);
std::vector<std::uint8_t> EncodeJpeg(int width, int height, const std::vector<std::uint8_t>& rgb, int quality = 95);
// A picture of one straight RGBA colour.
std::vector<std::uint8_t> SolidPng(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                                   std::uint8_t a = 255);
// An encoded PNG or JPEG with its header changed to declare another size;
// the data stays that of the original picture.
std::vector<std::uint8_t> WithDeclaredSize(std::vector<std::uint8_t> encoded, int width, int height);
// A 12 x 12 picture with a transparent border, a half-transparent ring and
// an opaque centre, so that blending shows.
PictureRef RingPicture();
// PNG chunks put into an encoded PNG: a chunk of `type` and `data` inserted
// before the first IDAT (or, `afterImage`, before IEND), with a checksum
// that is right or, `badCrc`, off by one.
std::vector<std::uint8_t> WithPngChunk(std::vector<std::uint8_t> png, const std::string& type,
                                       const std::vector<std::uint8_t>& data, bool badCrc = false,
                                       bool afterImage = false);
// The checksum of the first chunk of `type` made wrong.
std::vector<std::uint8_t> WithBadPngCrc(std::vector<std::uint8_t> png, const std::string& type);

// JPEGs as other writers make them.
struct JpegKind {
  // Four samples a pixel (CMYK as given, or written as YCCK); `adobe`
  // writes Adobe's marker, whose readers take the samples as inverted.
  bool cmyk = false;
  bool ycck = false;
  bool adobe = true;
  bool arithmetic = false;  // arithmetic coding instead of Huffman
  int orientation = 0;      // an EXIF block with this orientation (1 to 8); 0: none
};
std::vector<std::uint8_t> EncodeJpegAs(int width, int height, const std::vector<std::uint8_t>& samples,
                                       const JpegKind& kind, int quality = 95);

// Writes bytes to a file.
void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes);

}  // namespace vitrel::test
