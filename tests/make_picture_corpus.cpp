// Writes the pictures of the picture fuzzer's seed corpus that other writers
// make: CMYK and YCCK with Adobe's marker, an EXIF orientation, arithmetic
// coding, and a PNG with chunks its decoder warns about.
//   build/tests/make_picture_corpus fuzz/corpus/picture

#include <cstdio>
#include <string>

#include "tests/support.h"

namespace test = vitrel::test;

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_picture_corpus DIR\n");
    return 2;
  }
  std::string dir = argv[1];
  std::vector<std::uint8_t> cmyk;
  for (int i = 0; i < 16 * 16; ++i) cmyk.insert(cmyk.end(), {200, 100, 50, 255});
  test::JpegKind adobe; adobe.cmyk = true;
  test::WriteFile(dir + "/cmyk-adobe.jpg", test::EncodeJpegAs(16, 16, cmyk, adobe, 90));
  test::JpegKind ycck = adobe; ycck.ycck = true;
  test::WriteFile(dir + "/ycck-adobe.jpg", test::EncodeJpegAs(16, 16, cmyk, ycck, 90));
  std::vector<std::uint8_t> rgb;
  for (int i = 0; i < 24 * 16; ++i) rgb.insert(rgb.end(), {static_cast<std::uint8_t>(i), 80, 160});
  test::JpegKind exif; exif.orientation = 6;
  test::WriteFile(dir + "/exif-orientation-6.jpg", test::EncodeJpegAs(24, 16, rgb, exif, 90));
  test::JpegKind arith; arith.arithmetic = true;
  test::WriteFile(dir + "/arithmetic.jpg", test::EncodeJpegAs(24, 16, rgb, arith, 90));
  auto png = test::SolidPng(4, 3, 10, 20, 30, 128);
  std::string text = std::string("Comment") + '\0' + "x";
  png = test::WithPngChunk(png, "tEXt", {text.begin(), text.end()}, true);
  png = test::WithPngChunk(png, "sRGB", {9});
  png = test::WithPngChunk(png, "pHYs", {0, 0, 11, 19, 0, 0, 11, 19, 1});
  png = test::WithPngChunk(png, "pHYs", {0, 0, 11, 19, 0, 0, 11, 19, 1});
  test::WriteFile(dir + "/benign-warnings.png", png);
}
