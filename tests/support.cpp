#include "tests/support.h"

#include <algorithm>
#include <filesystem>
#include <ostream>

namespace vitrel::test {

std::shared_ptr<Font> SharedFont() {
  static const std::shared_ptr<Font> font = [] {
    auto loaded = Font::Load();
    if (!loaded.IsOk()) {
      ADD_FAILURE() << loaded.GetStatus().Message();
      return std::shared_ptr<Font>();
    }
    return std::move(loaded).TakeValue();
  }();
  return font;
}

headless::HeadlessOptions Options(float width, float height) {
  headless::HeadlessOptions options;
  options.width = width;
  options.height = height;
  options.font = SharedFont();
  return options;
}

std::string Describe(Color color) {
  if (!color.IsPlain()) return "&H" + std::to_string(color.Value());
  return "(" + std::to_string(color.Red()) + ", " + std::to_string(color.Green()) + ", " +
         std::to_string(color.Blue()) + ")";
}

std::string DataPath(const std::string& name) { return std::string(VITREL_TEST_DATA) + "/" + name; }

std::string TempDir() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(info->test_suite_name()) + "_" + info->name();
  for (char& c : name) {
    if (c == '/') c = '_';
  }
  const auto dir = std::filesystem::temp_directory_path() / ("vitrel_test_" + std::to_string(::getpid())) / name;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir.string();
}

}  // namespace vitrel::test

namespace vitrel {
void PrintTo(Color color, std::ostream* os) { *os << test::Describe(color); }
}  // namespace vitrel

#include <cstdio>
#include <cstring>
#include <fstream>

#include <jpeglib.h>

#include <vitrel/render/image_io.h>

namespace vitrel::test {

std::vector<std::uint8_t> EncodePng(int width, int height, const std::vector<std::uint8_t>& rgba) {
  auto bytes = EncodePngRgba(width, height, rgba);
  EXPECT_TRUE(bytes.IsOk()) << bytes.GetStatus().Message();
  return bytes.IsOk() ? bytes.Value() : std::vector<std::uint8_t>();
}

std::vector<std::uint8_t> EncodeJpeg(int width, int height, const std::vector<std::uint8_t>& rgb, int quality) {
  return EncodeJpegAs(width, height, rgb, JpegKind{}, quality);
}

std::vector<std::uint8_t> SolidPng(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                                   std::uint8_t a) {
  std::vector<std::uint8_t> rgba;
  for (int i = 0; i < width * height; ++i) rgba.insert(rgba.end(), {r, g, b, a});
  return EncodePng(width, height, rgba);
}

PictureRef RingPicture() {
  std::vector<std::uint8_t> rgba;
  for (int y = 0; y < 12; ++y) {
    for (int x = 0; x < 12; ++x) {
      const int ring = std::min(std::min(x, y), std::min(11 - x, 11 - y));
      const std::uint8_t alpha = ring == 0 ? 0 : ring < 3 ? 128 : 255;
      rgba.insert(rgba.end(), {static_cast<std::uint8_t>(40 + 15 * x), 30, static_cast<std::uint8_t>(200 - 10 * y), alpha});
    }
  }
  auto picture = Picture::Decode(EncodePng(12, 12, rgba), "test picture");
  return picture.IsOk() ? picture.Value() : nullptr;
}

void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

namespace {

std::uint32_t Crc32(const std::uint8_t* data, std::size_t size) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

void PutBigEndian(std::uint8_t* at, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) at[i] = static_cast<std::uint8_t>(value >> (8 * (bytes - 1 - i)));
}

std::vector<std::uint8_t> Chunk(const std::string& type, const std::vector<std::uint8_t>& data, bool badCrc) {
  std::vector<std::uint8_t> chunk(12 + data.size());
  PutBigEndian(chunk.data(), static_cast<std::uint32_t>(data.size()), 4);
  std::memcpy(chunk.data() + 4, type.data(), 4);
  std::copy(data.begin(), data.end(), chunk.begin() + 8);
  PutBigEndian(chunk.data() + 8 + data.size(), Crc32(chunk.data() + 4, 4 + data.size()) + (badCrc ? 1 : 0), 4);
  return chunk;
}

// Where the first chunk of `type` starts, or the size.
std::size_t FindChunk(const std::vector<std::uint8_t>& png, const std::string& type) {
  for (std::size_t at = 8; at + 8 <= png.size();) {
    const std::size_t length = std::size_t{png[at]} << 24 | std::size_t{png[at + 1]} << 16 |
                               std::size_t{png[at + 2]} << 8 | png[at + 3];
    if (std::memcmp(png.data() + at + 4, type.data(), 4) == 0) return at;
    at += 12 + length;
  }
  return png.size();
}

}  // namespace

std::vector<std::uint8_t> WithPngChunk(std::vector<std::uint8_t> png, const std::string& type,
                                       const std::vector<std::uint8_t>& data, bool badCrc, bool afterImage) {
  const std::vector<std::uint8_t> chunk = Chunk(type, data, badCrc);
  png.insert(png.begin() + static_cast<std::ptrdiff_t>(FindChunk(png, afterImage ? "IEND" : "IDAT")), chunk.begin(),
             chunk.end());
  return png;
}

std::vector<std::uint8_t> WithBadPngCrc(std::vector<std::uint8_t> png, const std::string& type) {
  const std::size_t at = FindChunk(png, type);
  const std::size_t length = std::size_t{png[at]} << 24 | std::size_t{png[at + 1]} << 16 | std::size_t{png[at + 2]} << 8 |
                             png[at + 3];
  png[at + 8 + length + 3] ^= 1;
  return png;
}

std::vector<std::uint8_t> EncodeJpegAs(int width, int height, const std::vector<std::uint8_t>& samples,
                                       const JpegKind& kind, int quality) {
  jpeg_compress_struct info;
  jpeg_error_mgr error;
  info.err = jpeg_std_error(&error);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = kind.cmyk ? 4 : 3;
  info.in_color_space = kind.cmyk ? JCS_CMYK : JCS_RGB;
  jpeg_set_defaults(&info);
  if (kind.cmyk) jpeg_set_colorspace(&info, kind.ycck ? JCS_YCCK : JCS_CMYK);
  if (kind.cmyk) info.write_Adobe_marker = kind.adobe ? TRUE : FALSE;
  info.arith_code = kind.arithmetic ? TRUE : FALSE;
  jpeg_set_quality(&info, quality, TRUE);
  jpeg_start_compress(&info, TRUE);
  if (kind.orientation != 0) {
    // "Exif", a little-endian TIFF header and one IFD entry: Orientation.
    std::vector<std::uint8_t> exif = {'E', 'x', 'i', 'f', 0, 0, 'I', 'I', 42, 0, 8, 0, 0, 0, 1, 0,
                                      0x12, 0x01, 3, 0, 1, 0, 0, 0,
                                      static_cast<std::uint8_t>(kind.orientation), 0, 0, 0, 0, 0, 0, 0};
    jpeg_write_marker(&info, JPEG_APP0 + 1, exif.data(), static_cast<unsigned>(exif.size()));
  }
  const std::size_t rowBytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(info.input_components);
  while (info.next_scanline < info.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(samples.data() + static_cast<std::size_t>(info.next_scanline) * rowBytes);
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  std::vector<std::uint8_t> out(buffer, buffer + size);
  jpeg_destroy_compress(&info);
  std::free(buffer);
  return out;
}

std::vector<std::uint8_t> WithDeclaredSize(std::vector<std::uint8_t> encoded, int width, int height) {
  if (encoded.size() > 33 && encoded[0] == 0x89) {
    // PNG: IHDR is the first chunk, its data at 16 and its checksum at 29.
    PutBigEndian(&encoded[16], static_cast<std::uint32_t>(width), 4);
    PutBigEndian(&encoded[20], static_cast<std::uint32_t>(height), 4);
    PutBigEndian(&encoded[29], Crc32(&encoded[12], 17), 4);
    return encoded;
  }
  // JPEG: the start-of-frame marker holds the height, then the width.
  for (std::size_t i = 2; i + 9 < encoded.size(); ++i) {
    if (encoded[i] == 0xFF && (encoded[i + 1] == 0xC0 || encoded[i + 1] == 0xC2)) {
      PutBigEndian(&encoded[i + 5], static_cast<std::uint32_t>(height), 2);
      PutBigEndian(&encoded[i + 7], static_cast<std::uint32_t>(width), 2);
      break;
    }
  }
  return encoded;
}

}  // namespace vitrel::test

#include <gtest/gtest.h>

#include <vitrel/control/frame_cache.h>
#include <vitrel/render/face_cache.h>

namespace vitrel::test {
namespace {

// Every test starts with the process's shared faces and frames empty, as a
// new program does: a test that makes a paint fail must see that paint,
// not a frame an earlier test in the same process kept.
class FreshLooks final : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override {
    detail::SharedFaces().Clear();
    SharedFrames().Clear();
  }
};

[[maybe_unused]] const bool kFreshLooks = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new FreshLooks);
  return true;
}();

}  // namespace
}  // namespace vitrel::test
