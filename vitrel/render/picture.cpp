#include <vitrel/render/picture.h>

#include <png.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <new>
#include <span>

#include <vitrel/base/numeric.h>
#include <vitrel/render/image.h>
#include <vitrel/render/jpeg_error.h>

namespace vitrel {

namespace {

constexpr double kHimetricPerInch = 2540.0;
constexpr double kDpi = 96.0;

std::string Quoted(std::string_view name) { return "'" + std::string(name) + "'"; }

Status CheckSize(std::uint64_t width, std::uint64_t height, std::int64_t maxPixels, std::string_view name) {
  if (width == 0 || height == 0) return InvalidArgument("picture " + Quoted(name) + " is empty");
  if (width > Picture::kMaxSide || height > Picture::kMaxSide) {
    return InvalidArgument("picture " + Quoted(name) + " is " + std::to_string(width) + "x" + std::to_string(height) +
                           " pixels, more than " + std::to_string(Picture::kMaxSide) + " on a side");
  }
  if (width * height > static_cast<std::uint64_t>(maxPixels)) {
    return InvalidArgument("picture " + Quoted(name) + " is " + std::to_string(width) + "x" + std::to_string(height) +
                           " pixels, more than the limit of " + std::to_string(maxPixels) + " pixels");
  }
  return Status::Ok();
}

// A file too small for the size its header declares is refused before any
// pixel memory is reserved.
Status CheckHolds(std::size_t bytes, std::uint64_t needed, std::uint64_t width, std::uint64_t height,
                  std::string_view name, const char* format) {
  if (bytes >= needed) return Status::Ok();
  return InvalidArgument("picture " + Quoted(name) + " is not a valid " + format + " image: its header declares " +
                         std::to_string(width) + "x" + std::to_string(height) + " pixels, which " +
                         std::to_string(bytes) + " bytes cannot hold");
}

Status NoMemory(std::string_view name) {
  return PlatformFailure("not enough memory to decode picture " + Quoted(name));
}

// The decoder reserves an ancillary chunk's whole declared length before it
// reads the data, so a few bytes could claim gigabytes. No chunk can be
// longer than the file holds; image data is read as it comes, so a cut-off
// IDAT is left for the decoder to report.
Status CheckPngChunks(std::span<const std::uint8_t> bytes, std::string_view name) {
  std::size_t at = 8;  // past the signature
  while (bytes.size() - at >= 8) {
    const std::uint32_t length = std::uint32_t{bytes[at]} << 24 | std::uint32_t{bytes[at + 1]} << 16 |
                                 std::uint32_t{bytes[at + 2]} << 8 | std::uint32_t{bytes[at + 3]};
    const std::string type(reinterpret_cast<const char*>(bytes.data() + at + 4), 4);
    const std::uint64_t room = bytes.size() - at - 8;
    if (std::uint64_t{length} + 4 > room) {
      if (type == "IDAT") return Status::Ok();
      return InvalidArgument("picture " + Quoted(name) + " is not a valid PNG image: its " + type + " chunk declares " +
                             std::to_string(length) + " bytes, which the file cannot hold");
    }
    if (type == "IEND") return Status::Ok();
    at += 12 + std::size_t{length};
  }
  return Status::Ok();
}

Result<std::shared_ptr<const Picture>> DecodePng(std::span<const std::uint8_t> bytes, std::int64_t maxPixels,
                                                 std::string_view name) {
  VITREL_TRY(CheckPngChunks(bytes, name));
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  const auto invalid = [&](std::string why) {
    png_image_free(&image);
    return InvalidArgument("picture " + Quoted(name) + " is not a valid PNG image: " + why);
  };
  if (png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()) == 0) return invalid(image.message);
  // Warnings (a damaged chunk, a bad checksum) make the picture as invalid
  // as errors do.
  if ((image.warning_or_error & PNG_IMAGE_WARNING) != 0) return invalid(image.message);
  if (Status size = CheckSize(image.width, image.height, maxPixels, name); !size.IsOk()) {
    png_image_free(&image);
    return size;
  }
  // Every row holds a filter byte and at least one bit a pixel, and deflate
  // packs at most 1032 bytes into one.
  const std::uint64_t rawBytes = std::uint64_t{image.height} * (1 + (std::uint64_t{image.width} + 7) / 8);
  if (Status holds = CheckHolds(bytes.size(), rawBytes / 1032, image.width, image.height, name, "PNG"); !holds.IsOk()) {
    png_image_free(&image);
    return holds;
  }
  image.format = PNG_FORMAT_RGBA;
  std::vector<std::uint8_t> rgba;
  try {
    rgba.resize(PNG_IMAGE_SIZE(image));
  } catch (const std::bad_alloc&) {
    png_image_free(&image);
    return NoMemory(name);
  }
  if (png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr) == 0) return invalid(image.message);
  if ((image.warning_or_error & PNG_IMAGE_WARNING) != 0) return invalid(image.message);
  const int width = static_cast<int>(image.width);
  const int height = static_cast<int>(image.height);
  png_image_free(&image);
  return std::make_shared<const Picture>(width, height, PictureFormat::kPng, std::move(rgba),
                                         std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

// The most memory the JPEG decoder may take for its own tables and buffers
// (a progressive picture keeps every coefficient until its last scan).
constexpr long kJpegWorkMemory = 128L << 20;

// Warnings (premature end of data, corrupt data) end the decoding as errors
// do: such a picture is damaged, and the decoder would fill in grey.
void OnJpegMessage(j_common_ptr info, int level) {
  if (level < 0) OnJpegError(info);
}

// kRefused: `message` is the whole message.
enum class JpegOutcome : std::uint8_t { kOk, kInvalid, kRefused, kNoMemory };

// Kept free of objects with destructors between setjmp and any longjmp: the
// output buffer is owned by the caller. Rows are added as they are decoded,
// so a header that promises more than the data holds costs nothing.
JpegOutcome DecodeJpegInto(std::span<const std::uint8_t> bytes, std::int64_t maxPixels, std::vector<std::uint8_t>& rgba,
                           int& width, int& height, std::string& message, std::string_view name) {
  jpeg_decompress_struct info;
  JpegError error;
  info.err = jpeg_std_error(&error.manager);
  error.manager.error_exit = OnJpegError;
  error.manager.emit_message = OnJpegMessage;
  error.manager.output_message = [](j_common_ptr) {};
  if (setjmp(error.jump) != 0) {
    message = error.message;
    jpeg_destroy_decompress(&info);
    return JpegOutcome::kInvalid;
  }
  jpeg_create_decompress(&info);
  info.mem->max_memory_to_use = kJpegWorkMemory;
  jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&info, TRUE);
  if (Status size = CheckSize(info.image_width, info.image_height, maxPixels, name); !size.IsOk()) {
    message = size.Message();
    jpeg_destroy_decompress(&info);
    return JpegOutcome::kRefused;
  }
  // Huffman coding spends at least one bit on every 8 x 8 block of the
  // fullest component.
  if (!info.arith_code) {
    const std::uint64_t blocks = (std::uint64_t{info.image_width} + 7) / 8 * ((std::uint64_t{info.image_height} + 7) / 8);
    if (Status holds = CheckHolds(bytes.size(), blocks / 8, info.image_width, info.image_height, name, "JPEG");
        !holds.IsOk()) {
      message = holds.Message();
      jpeg_destroy_decompress(&info);
      return JpegOutcome::kRefused;
    }
  }
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);
  width = static_cast<int>(info.output_width);
  height = static_cast<int>(info.output_height);
  const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
  while (info.output_scanline < info.output_height) {
    const std::size_t y = info.output_scanline;
    try {
      rgba.resize((y + 1) * rowBytes);
    } catch (const std::bad_alloc&) {
      jpeg_destroy_decompress(&info);
      return JpegOutcome::kNoMemory;
    }
    std::uint8_t* target = rgba.data() + y * rowBytes;
    // Decode into the tail of the RGBA row, then spread to four channels in
    // place from the left; the source stays ahead of the destination.
    std::uint8_t* scratch = target + static_cast<std::size_t>(width);
    JSAMPROW rows[1] = {scratch};
    jpeg_read_scanlines(&info, rows, 1);
    for (std::size_t x = 0; x < static_cast<std::size_t>(width); ++x) {
      const std::uint8_t r = scratch[x * 3], g = scratch[x * 3 + 1], b = scratch[x * 3 + 2];
      target[x * 4] = r;
      target[x * 4 + 1] = g;
      target[x * 4 + 2] = b;
      target[x * 4 + 3] = 255;
    }
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return JpegOutcome::kOk;
}

Result<std::shared_ptr<const Picture>> DecodeJpeg(std::span<const std::uint8_t> bytes, std::int64_t maxPixels,
                                                  std::string_view name) {
  std::vector<std::uint8_t> rgba;
  int width = 0, height = 0;
  std::string message;
  switch (DecodeJpegInto(bytes, maxPixels, rgba, width, height, message, name)) {
    case JpegOutcome::kOk: break;
    case JpegOutcome::kInvalid:
      return InvalidArgument("picture " + Quoted(name) + " is not a valid JPEG image: " + message);
    case JpegOutcome::kRefused: return InvalidArgument(message);
    case JpegOutcome::kNoMemory: return NoMemory(name);
  }
  rgba.shrink_to_fit();
  return std::make_shared<const Picture>(width, height, PictureFormat::kJpeg, std::move(rgba),
                                         std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

}  // namespace

std::string_view NameOf(PictureFormat format) {
  switch (format) {
    case PictureFormat::kPng: return "png";
    case PictureFormat::kJpeg: return "jpeg";
  }
  return "unknown";
}

Picture::Picture(int width, int height, PictureFormat format, std::vector<std::uint8_t> rgba,
                 std::vector<std::uint8_t> encoded)
    : mWidth(width), mHeight(height), mFormat(format), mRgba(std::move(rgba)), mEncoded(std::move(encoded)) {}

std::int32_t Picture::Width() const { return PixelsToHimetric(mWidth); }
std::int32_t Picture::Height() const { return PixelsToHimetric(mHeight); }

Result<std::shared_ptr<const Picture>> Picture::Decode(const std::uint8_t* data, std::size_t size, std::string_view name,
                                                       std::int64_t maxPixels) try {
  const std::span<const std::uint8_t> bytes(data, size);
  static constexpr std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (bytes.size() >= 8 && std::memcmp(bytes.data(), kPngSignature, 8) == 0) return DecodePng(bytes, maxPixels, name);
  if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) return DecodeJpeg(bytes, maxPixels, name);
  return InvalidArgument("picture " + Quoted(name) + " is neither a PNG nor a JPEG image");
} catch (const std::bad_alloc&) {
  // The copy of the encoded bytes, or the picture itself.
  return NoMemory(name);
}

Result<std::shared_ptr<const Picture>> Picture::LoadFile(const std::string& path) {
  VITREL_TRY_ASSIGN(auto bytes, ReadFileBytes(path));
  return Decode(bytes, path);
}

float HimetricToPixels(float himetric) {
  return static_cast<float>(static_cast<double>(himetric) * kDpi / kHimetricPerInch);
}

std::int32_t PixelsToHimetric(int pixels) { return RoundToInt(pixels * kHimetricPerInch / kDpi); }

Result<std::vector<std::uint8_t>> ReadFileBytes(const std::string& path, std::size_t limit) {
  // Plain reads on a descriptor: a directory, a device or an endless stream
  // each end in a status, never in an exception or a read without end.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return IoError("cannot open '" + path + "': " + std::strerror(errno));
  const auto fail = [&](const std::string& why) {
    ::close(fd);
    return IoError("cannot read '" + path + "': " + why);
  };
  struct stat info {};
  if (::fstat(fd, &info) != 0) return fail(std::strerror(errno));
  if (S_ISDIR(info.st_mode)) return fail("it is a directory");
  const auto tooLarge = [&] { return fail("it is larger than " + std::to_string(limit) + " bytes"); };
  if (S_ISREG(info.st_mode) && static_cast<std::uintmax_t>(info.st_size) > limit) return tooLarge();
  try {
    std::vector<std::uint8_t> bytes;
    if (S_ISREG(info.st_mode)) bytes.reserve(static_cast<std::size_t>(info.st_size));
    std::uint8_t chunk[65536];
    for (;;) {
      const ssize_t n = ::read(fd, chunk, sizeof chunk);
      if (n < 0) {
        if (errno == EINTR) continue;
        return fail(std::strerror(errno));
      }
      if (n == 0) break;
      if (bytes.size() + static_cast<std::size_t>(n) > limit) return tooLarge();
      bytes.insert(bytes.end(), chunk, chunk + n);
    }
    ::close(fd);
    return bytes;
  } catch (const std::bad_alloc&) {
    return fail("out of memory");
  }
}

}  // namespace vitrel
