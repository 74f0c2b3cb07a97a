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

#include <vitrel/base/files.h>
#include <vitrel/base/numeric.h>
#include <vitrel/render/image.h>
#include <vitrel/render/jpeg_error.h>

#include <jerror.h>

namespace vitrel {

namespace {

constexpr double kHimetricPerInch = 2540.0;
constexpr double kDpi = 96.0;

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

// The decoder's warnings are about ancillary chunks (a bad checksum in a
// text chunk, a colour profile it does not trust, more chunks than it
// caches) and leave the image as viewers show it; they are not errors.
// Those about the image data itself (data past the image's end, a bad
// checksum of the compressed stream) mean a damaged image.
bool IsImageDataWarning(std::string_view message) {
  return message.find("IDAT") != std::string_view::npos || message.find("image data") != std::string_view::npos ||
         message.find("compressed data") != std::string_view::npos;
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
  if ((image.warning_or_error & PNG_IMAGE_WARNING) != 0 && IsImageDataWarning(image.message)) {
    return invalid(image.message);
  }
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
// do: such a picture is damaged, and the decoder would fill in grey. Stray
// bytes just before the end marker, which some writers leave, damage
// nothing: viewers show those pictures, and so does this.
void OnJpegMessage(j_common_ptr info, int level) {
  if (level >= 0) return;
  if (info->err->msg_code == JWRN_EXTRANEOUS_DATA && info->err->msg_parm.i[1] == 0xD9) return;
  OnJpegError(info);
}

// kRefused: `message` is the whole message.
enum class JpegOutcome : std::uint8_t { kOk, kInvalid, kRefused, kNoMemory };

// An arithmetic-coded scan may be very short, but not empty: the first
// scan of a picture with no data after its header is refused, as a
// Huffman-coded one is by the decoder. Returns false for a picture whose
// first scan holds no entropy-coded byte.
bool FirstScanHoldsData(std::span<const std::uint8_t> bytes) {
  std::size_t at = 2;  // past SOI
  while (at + 4 <= bytes.size()) {
    if (bytes[at] != 0xFF) return true;  // not a marker: left to the decoder
    const std::uint8_t marker = bytes[at + 1];
    if (marker == 0xFF) {
      ++at;
      continue;
    }
    const std::size_t length = std::size_t{bytes[at + 2]} << 8 | bytes[at + 3];
    at += 2 + length;
    if (marker != 0xDA) continue;
    // Entropy-coded data until the next marker other than a restart.
    while (at + 1 < bytes.size()) {
      if (bytes[at] != 0xFF) return true;
      const std::uint8_t next = bytes[at + 1];
      if (next == 0x00) return true;
      if (next < 0xD0 || next > 0xD7) return false;
      at += 2;  // a restart marker holds no data
    }
    return false;
  }
  return true;
}

// The orientation an EXIF block in APP1 gives (1 to 8), or 1.
int ExifOrientation(const jpeg_decompress_struct& info) {
  for (jpeg_saved_marker_ptr marker = info.marker_list; marker != nullptr; marker = marker->next) {
    if (marker->marker != JPEG_APP0 + 1 || marker->data_length < 14) continue;
    const std::uint8_t* data = marker->data;
    if (std::memcmp(data, "Exif\0\0", 6) != 0) continue;
    const std::uint8_t* tiff = data + 6;
    const std::size_t size = marker->data_length - 6;
    const bool little = tiff[0] == 'I' && tiff[1] == 'I';
    if (!little && !(tiff[0] == 'M' && tiff[1] == 'M')) continue;
    const auto u16 = [&](std::size_t at) -> std::uint32_t {
      return little ? std::uint32_t{tiff[at]} | std::uint32_t{tiff[at + 1]} << 8
                    : std::uint32_t{tiff[at]} << 8 | std::uint32_t{tiff[at + 1]};
    };
    const auto u32 = [&](std::size_t at) -> std::uint32_t {
      return little ? u16(at) | u16(at + 2) << 16 : u16(at) << 16 | u16(at + 2);
    };
    if (u16(2) != 42) continue;
    const std::uint32_t ifd = u32(4);
    if (ifd > size || size - ifd < 2) continue;
    const std::uint32_t entries = u16(ifd);
    for (std::uint32_t i = 0; i < entries; ++i) {
      const std::size_t entry = ifd + 2 + std::size_t{i} * 12;
      if (entry + 12 > size) break;
      if (u16(entry) != 0x0112) continue;
      // SHORT, one value, held in the entry itself.
      const std::uint32_t value = u16(entry + 8);
      if (u16(entry + 2) == 3 && u32(entry + 4) == 1 && value >= 1 && value <= 8) return static_cast<int>(value);
      return 1;
    }
  }
  return 1;
}

// Turns the decoded pixels upright as the EXIF orientation says: 2 mirrors,
// 3 turns half round, 4 flips, 5 to 8 swap the sides.
void ApplyOrientation(int orientation, std::vector<std::uint8_t>& rgba, int& width, int& height) {
  if (orientation <= 1 || orientation > 8) return;
  const bool swaps = orientation >= 5;
  const int outWidth = swaps ? height : width, outHeight = swaps ? width : height;
  std::vector<std::uint8_t> upright(rgba.size());
  const auto* source = reinterpret_cast<const std::uint32_t*>(rgba.data());
  auto* target = reinterpret_cast<std::uint32_t*>(upright.data());
  for (int y = 0; y < outHeight; ++y) {
    for (int x = 0; x < outWidth; ++x) {
      int sx = x, sy = y;
      switch (orientation) {
        case 2: sx = width - 1 - x; break;
        case 3: sx = width - 1 - x, sy = height - 1 - y; break;
        case 4: sy = height - 1 - y; break;
        case 5: sx = y, sy = x; break;
        case 6: sx = y, sy = height - 1 - x; break;
        case 7: sx = width - 1 - y, sy = height - 1 - x; break;
        case 8: sx = width - 1 - y, sy = x; break;
      }
      target[static_cast<std::size_t>(y) * static_cast<std::size_t>(outWidth) + static_cast<std::size_t>(x)] =
          source[static_cast<std::size_t>(sy) * static_cast<std::size_t>(width) + static_cast<std::size_t>(sx)];
    }
  }
  rgba = std::move(upright);
  width = outWidth;
  height = outHeight;
}

// One ink and the black of a CMYK pixel as the light they leave. Adobe's
// writers store the inks inverted (255 is no ink), others as they are.
std::uint8_t InkToLight(std::uint8_t ink, std::uint8_t black, bool inverted) {
  const unsigned light = inverted ? ink : 255u - ink;
  const unsigned white = inverted ? black : 255u - black;
  return static_cast<std::uint8_t>((light * white + 127) / 255);
}

// Whether a JPEG whose header is read may be decoded: within the pixel
// budget, and with data enough for its size. Huffman coding spends at least
// one bit on every 8 x 8 block of the fullest component; arithmetic coding
// can spend less, but not nothing. Says why not in `message`. Calls nothing
// of the decoder's that can fail.
bool AdmitJpeg(const jpeg_decompress_struct& info, std::span<const std::uint8_t> bytes, std::int64_t maxPixels,
               std::string_view name, std::string& message) {
  if (Status size = CheckSize(info.image_width, info.image_height, maxPixels, name); !size.IsOk()) {
    message = size.Message();
    return false;
  }
  if (!info.arith_code) {
    const std::uint64_t blocks = (std::uint64_t{info.image_width} + 7) / 8 * ((std::uint64_t{info.image_height} + 7) / 8);
    if (Status holds = CheckHolds(bytes.size(), blocks / 8, info.image_width, info.image_height, name, "JPEG");
        !holds.IsOk()) {
      message = holds.Message();
      return false;
    }
  } else if (!FirstScanHoldsData(bytes)) {
    message = "picture " + Quoted(name) + " is not a valid JPEG image: its first scan holds no data";
    return false;
  }
  return true;
}

// A row of CMYK samples, four a pixel, turned into RGBA where they lie.
void CmykRowToRgba(std::uint8_t* row, std::size_t width, bool inverted) {
  for (std::size_t x = 0; x < width; ++x) {
    std::uint8_t* pixel = row + x * 4;
    const std::uint8_t c = pixel[0], m = pixel[1], yellow = pixel[2], k = pixel[3];
    pixel[0] = InkToLight(c, k, inverted);
    pixel[1] = InkToLight(m, k, inverted);
    pixel[2] = InkToLight(yellow, k, inverted);
    pixel[3] = 255;
  }
}

// A row of RGB samples decoded into the tail of its RGBA row, spread to four
// channels in place from the left; the source stays ahead of the
// destination.
void SpreadRgbRow(std::uint8_t* row, const std::uint8_t* samples, std::size_t width) {
  for (std::size_t x = 0; x < width; ++x) {
    const std::uint8_t r = samples[x * 3], g = samples[x * 3 + 1], b = samples[x * 3 + 2];
    row[x * 4] = r;
    row[x * 4 + 1] = g;
    row[x * 4 + 2] = b;
    row[x * 4 + 3] = 255;
  }
}

// The rows of a started decompression, each added to `rgba` as it is
// decoded, so that a header that promises more than the data holds costs
// nothing. The decoder may jump out of here on an error: nothing with a
// destructor lives in this frame.
JpegOutcome ReadJpegRows(jpeg_decompress_struct& info, bool cmyk, bool inverted, std::vector<std::uint8_t>& rgba) {
  const std::size_t width = info.output_width, rowBytes = width * 4;
  while (info.output_scanline < info.output_height) {
    const std::size_t y = info.output_scanline;
    try {
      rgba.resize((y + 1) * rowBytes);
    } catch (const std::bad_alloc&) {
      return JpegOutcome::kNoMemory;
    }
    std::uint8_t* target = rgba.data() + y * rowBytes;
    JSAMPROW rows[1] = {cmyk ? target : target + width};
    jpeg_read_scanlines(&info, rows, 1);
    if (cmyk) {
      CmykRowToRgba(target, width, inverted);
    } else {
      SpreadRgbRow(target, rows[0], width);
    }
  }
  return JpegOutcome::kOk;
}

// Kept free of objects with destructors between setjmp and any longjmp: the
// output buffer and the message are owned by the caller.
JpegOutcome DecodeJpegInto(std::span<const std::uint8_t> bytes, std::int64_t maxPixels, std::vector<std::uint8_t>& rgba,
                           int& width, int& height, int& orientation, std::string& message, std::string_view name) {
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
  jpeg_save_markers(&info, JPEG_APP0 + 1, 0xFFFF);
  jpeg_read_header(&info, TRUE);
  if (!AdmitJpeg(info, bytes, maxPixels, name, message)) {
    jpeg_destroy_decompress(&info);
    return JpegOutcome::kRefused;
  }
  orientation = ExifOrientation(info);
  // CMYK and YCCK come out as CMYK (the decoder undoes YCCK's transform)
  // and are turned into light here.
  const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
  const bool inverted = cmyk && info.saw_Adobe_marker;
  info.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
  jpeg_start_decompress(&info);
  width = static_cast<int>(info.output_width);
  height = static_cast<int>(info.output_height);
  const JpegOutcome read = ReadJpegRows(info, cmyk, inverted, rgba);
  if (read == JpegOutcome::kOk) jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return read;
}

Result<std::shared_ptr<const Picture>> DecodeJpeg(std::span<const std::uint8_t> bytes, std::int64_t maxPixels,
                                                  std::string_view name) {
  std::vector<std::uint8_t> rgba;
  int width = 0, height = 0, orientation = 1;
  std::string message;
  switch (DecodeJpegInto(bytes, maxPixels, rgba, width, height, orientation, message, name)) {
    case JpegOutcome::kOk: break;
    case JpegOutcome::kInvalid:
      return InvalidArgument("picture " + Quoted(name) + " is not a valid JPEG image: " + message);
    case JpegOutcome::kRefused: return InvalidArgument(message);
    case JpegOutcome::kNoMemory: return NoMemory(name);
  }
  rgba.shrink_to_fit();
  ApplyOrientation(orientation, rgba, width, height);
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

std::optional<std::uint64_t> Picture::DeclaredPixels(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  const auto u16 = [&](std::size_t at) { return std::uint64_t{bytes[at]} << 8 | bytes[at + 1]; };
  if (bytes.size() >= 24 && bytes[0] == 0x89 && std::memcmp(bytes.data() + 12, "IHDR", 4) == 0) {
    return (u16(16) << 16 | u16(18)) * (u16(20) << 16 | u16(22));
  }
  if (bytes.size() < 4 || bytes[0] != 0xFF || bytes[1] != 0xD8) return std::nullopt;
  // The first start-of-frame segment: any SOFn but DHT, JPG and DAC.
  for (std::size_t at = 2; at + 9 <= bytes.size();) {
    if (bytes[at] != 0xFF) return std::nullopt;
    const std::uint8_t marker = bytes[at + 1];
    if (marker == 0xFF) {
      ++at;
      continue;
    }
    if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
      return u16(at + 5) * u16(at + 7);
    }
    at += 2 + static_cast<std::size_t>(u16(at + 2));
  }
  return std::nullopt;
}

Result<std::shared_ptr<const Picture>> Picture::LoadFile(const std::string& path) {
  VITREL_TRY_ASSIGN(auto bytes, ReadFileBytes(path));
  return Decode(bytes, path);
}

float HimetricToPixels(float himetric) {
  return static_cast<float>(static_cast<double>(himetric) * kDpi / kHimetricPerInch);
}

std::int32_t PixelsToHimetric(int pixels) { return RoundToInt(pixels * kHimetricPerInch / kDpi); }

}  // namespace vitrel
