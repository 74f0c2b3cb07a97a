/*
 * Turns PNG or JPEG bytes into an RGBA picture that also keeps a copy of its encoded bytes.
 * Picture::Decode picks the decoder by the leading bytes; LoadFile reads a file and passes its
 * path on as the name used in messages. Both decoders check the header's size before allocating
 * pixels and turn a library failure into an InvalidArgument text. Sizes are stored in pixels, but
 * Width and Height report them in HIMETRIC at a fixed 96 dots per inch.
 */
#include <vitrel/render/picture.h>

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>

#include <vitrel/base/numeric.h>

namespace vitrel {

namespace {

constexpr double kHimetricPerInch = 2540.0;
constexpr double kDpi = 96.0;

std::string Quoted(std::string_view name) { return "'" + std::string(name) + "'"; }

// Takes 64-bit sizes so that both libraries' unsigned header values arrive unchanged; once they
// pass, narrowing them to int is harmless. A side of exactly kMaxSide is accepted.
Status CheckSize(std::uint64_t width, std::uint64_t height, std::string_view name) {
  if (width == 0 || height == 0) return InvalidArgument("picture " + Quoted(name) + " is empty");
  if (width > Picture::kMaxSide || height > Picture::kMaxSide) {
    return InvalidArgument("picture " + Quoted(name) + " is " + std::to_string(width) + "x" + std::to_string(height) +
                           " pixels, more than " + std::to_string(Picture::kMaxSide) + " on a side");
  }
  return Status::Ok();
}

Result<std::shared_ptr<const Picture>> DecodePng(std::span<const std::uint8_t> bytes, std::string_view name) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()) == 0) {
    std::string why = image.message;
    png_image_free(&image);
    return InvalidArgument("picture " + Quoted(name) + " is not a valid PNG image: " + why);
  }
  if (Status size = CheckSize(image.width, image.height, name); !size.IsOk()) {
    png_image_free(&image);
    return size;
  }
  // Must be set before PNG_IMAGE_SIZE, which works out the buffer from the format: four bytes a
  // pixel, so 10x5 needs 200. The row stride of 0 passed below means tightly packed rows.
  image.format = PNG_FORMAT_RGBA;
  std::vector<std::uint8_t> rgba(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr) == 0) {
    std::string why = image.message;
    png_image_free(&image);
    return InvalidArgument("picture " + Quoted(name) + " is not a valid PNG image: " + why);
  }
  const int width = static_cast<int>(image.width);
  const int height = static_cast<int>(image.height);
  png_image_free(&image);
  return std::make_shared<const Picture>(width, height, PictureFormat::kPng, std::move(rgba),
                                         std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

struct JpegError {
  // Has to stay the first member: libjpeg only hands back a pointer to the manager, and
  // OnJpegError casts it to the whole struct.
  jpeg_error_mgr manager;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

void OnJpegError(j_common_ptr info) {
  auto* error = reinterpret_cast<JpegError*>(info->err);
  (*info->err->format_message)(info, error->message);
  // libjpeg requires that error_exit never returns, so control jumps back to the setjmp in
  // DecodeJpegInto.
  std::longjmp(error->jump, 1);
}

// Kept free of objects with destructors between setjmp and any longjmp: the
// output buffer is owned by the caller.
bool DecodeJpegInto(std::span<const std::uint8_t> bytes, std::vector<std::uint8_t>& rgba, int& width, int& height,
                    std::string& message, std::string_view name) {
  jpeg_decompress_struct info;
  JpegError error;
  info.err = jpeg_std_error(&error.manager);
  error.manager.error_exit = OnJpegError;
  error.manager.output_message = [](j_common_ptr) {};  // warnings are not reported
  // The direct call returns 0 and decoding goes on; a libjpeg error comes back here with 1. By
  // then width, height and rgba may be partly filled, so the caller must ignore them when the
  // result is false.
  if (setjmp(error.jump) != 0) {
    message = error.message;
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&info, TRUE);
  if (Status size = CheckSize(info.image_width, info.image_height, name); !size.IsOk()) {
    message = size.Message();
    jpeg_destroy_decompress(&info);
    return false;
  }
  // Set after the header is read, which picks a default, and before decompression starts, which
  // fixes it. Greyscale sources thus also arrive as three bytes a pixel, as the loop below
  // expects.
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);
  width = static_cast<int>(info.output_width);
  height = static_cast<int>(info.output_height);
  rgba.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 255);
  while (info.output_scanline < info.output_height) {
    // Taken before the read, because jpeg_read_scanlines advances output_scanline; that advance is
    // also what ends the loop.
    const std::size_t y = info.output_scanline;
    std::uint8_t* target = rgba.data() + y * static_cast<std::size_t>(width) * 4;
    // Decode into the tail of the RGBA row, then spread to four channels in
    // place from the left; the source stays ahead of the destination.
    std::uint8_t* scratch = target + static_cast<std::size_t>(width);
    JSAMPROW rows[1] = {scratch};
    jpeg_read_scanlines(&info, rows, 1);
    for (std::size_t x = 0; x < static_cast<std::size_t>(width); ++x) {
      // All three bytes are read before any is written, since the last pixels overlap: at width 4
      // the scratch row starts at byte 4, and pixel 3 is read from bytes 13 to 15 but written to
      // 12 to 15.
      const std::uint8_t r = scratch[x * 3], g = scratch[x * 3 + 1], b = scratch[x * 3 + 2];
      target[x * 4] = r;
      target[x * 4 + 1] = g;
      target[x * 4 + 2] = b;
      target[x * 4 + 3] = 255;
    }
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return true;
}

Result<std::shared_ptr<const Picture>> DecodeJpeg(std::span<const std::uint8_t> bytes, std::string_view name) {
  std::vector<std::uint8_t> rgba;
  int width = 0, height = 0;
  std::string message;
  if (!DecodeJpegInto(bytes, rgba, width, height, message, name)) {
    return InvalidArgument("picture " + Quoted(name) + " is not a valid JPEG image: " + message);
  }
  return std::make_shared<const Picture>(width, height, PictureFormat::kJpeg, std::move(rgba),
                                         std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

}  // namespace

std::string_view NameOf(PictureFormat format) {
  switch (format) {
    case PictureFormat::kPng: return "png";
    case PictureFormat::kJpeg: return "jpeg";
  }
  // Reached only by a value outside the enumerators, such as one cast from an integer.
  return "unknown";
}

Picture::Picture(int width, int height, PictureFormat format, std::vector<std::uint8_t> rgba,
                 std::vector<std::uint8_t> encoded)
    : mWidth(width), mHeight(height), mFormat(format), mRgba(std::move(rgba)), mEncoded(std::move(encoded)) {}

std::int32_t Picture::Width() const { return PixelsToHimetric(mWidth); }
std::int32_t Picture::Height() const { return PixelsToHimetric(mHeight); }

Result<std::shared_ptr<const Picture>> Picture::Decode(std::span<const std::uint8_t> bytes, std::string_view name) {
  static constexpr std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // The length test comes first so that short or empty input is never read past its end; it falls
  // through to the error below.
  if (bytes.size() >= 8 && std::memcmp(bytes.data(), kPngSignature, 8) == 0) return DecodePng(bytes, name);
  if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) return DecodeJpeg(bytes, name);
  return InvalidArgument("picture " + Quoted(name) + " is neither a PNG nor a JPEG image");
}

Result<std::shared_ptr<const Picture>> Picture::LoadFile(const std::string& path) {
  VITREL_TRY_ASSIGN(auto bytes, ReadFileBytes(path));
  return Decode(bytes, path);
}

float HimetricToPixels(float himetric) {
  return static_cast<float>(static_cast<double>(himetric) * kDpi / kHimetricPerInch);
}

// Rounds to whole units, so 96 pixels give 2540 but a single pixel gives 26 rather than 26.46.
// Converting back with HimetricToPixels can therefore be off by a fraction of a pixel.
std::int32_t PixelsToHimetric(int pixels) { return RoundToInt(pixels * kHimetricPerInch / kDpi); }

// An empty file is not an error here: it gives an empty vector, which Decode then refuses as
// neither format.
Result<std::vector<std::uint8_t>> ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return IoError("cannot open '" + path + "': " + std::strerror(errno));
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return IoError("cannot read '" + path + "'");
  return bytes;
}

}  // namespace vitrel
