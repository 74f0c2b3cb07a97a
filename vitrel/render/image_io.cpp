#include <vitrel/render/image_io.h>

#include <png.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>
#include <vector>

#include <vitrel/render/jpeg_error.h>

namespace vitrel {

namespace {

// The image as the JPEG encoder takes it, RGB, where a pixel PNG leaves
// transparent is white.
Result<std::vector<std::uint8_t>> EncodeJpeg(const Image& image, MaskOutput mask) {
  std::vector<std::uint8_t> pixels(image.pixels.size() * 3);
  for (std::size_t i = 0; i < image.pixels.size(); ++i) {
    const Color pixel = image.pixels[i];
    std::uint8_t* out = pixels.data() + i * 3;
    if (mask == MaskOutput::kTransparent && pixel == kMaskColor) {
      std::fill(out, out + 3, std::uint8_t{255});
      continue;
    }
    out[0] = pixel.Red();
    out[1] = pixel.Green();
    out[2] = pixel.Blue();
  }
  return EncodeJpegRgb(image.width, image.height, pixels);
}

// Kept free of objects with destructors between setjmp and any longjmp. The
// output buffer is libjpeg's, freed by the caller even after a failure.
bool CompressJpeg(const std::uint8_t* rgb, int width, int height, int quality, unsigned char** buffer,
                  unsigned long* size, char* message) {
  jpeg_compress_struct info;
  JpegError error;
  info.err = jpeg_std_error(&error.manager);
  error.manager.error_exit = OnJpegError;
  if (setjmp(error.jump) != 0) {
    std::memcpy(message, error.message, sizeof error.message);
    jpeg_destroy_compress(&info);
    return false;
  }
  jpeg_create_compress(&info);
  jpeg_mem_dest(&info, buffer, size);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  // Captions and outlines are a pixel wide; colour at half resolution
  // would smear them.
  for (int i = 0; i < info.num_components; ++i) {
    info.comp_info[i].h_samp_factor = 1;
    info.comp_info[i].v_samp_factor = 1;
  }
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(rgb + static_cast<std::size_t>(info.next_scanline) * static_cast<std::size_t>(width) * 3);
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  return true;
}

}  // namespace

std::vector<std::uint8_t> ToRgba(const Image& image, MaskOutput mask) {
  std::vector<std::uint8_t> rgba(image.pixels.size() * 4);
  for (std::size_t i = 0; i < image.pixels.size(); ++i) {
    const Color pixel = image.pixels[i];
    if (mask == MaskOutput::kTransparent && pixel == kMaskColor) continue;
    std::uint8_t* out = rgba.data() + i * 4;
    out[0] = pixel.Red();
    out[1] = pixel.Green();
    out[2] = pixel.Blue();
    out[3] = 255;
  }
  return rgba;
}

Result<std::vector<std::uint8_t>> EncodeImage(const Image& image, ImageFormat format, MaskOutput mask) {
  if (image.width <= 0 || image.height <= 0) {
    return InvalidArgument(std::string("an empty image cannot be written as ") + (format == ImageFormat::kPng ? "PNG" : "JPEG"));
  }
  try {
    if (format == ImageFormat::kJpeg) return EncodeJpeg(image, mask);
    return EncodePngRgba(image.width, image.height, ToRgba(image, mask));
  } catch (const std::bad_alloc&) {
    return IoError("not enough memory to encode the image");
  }
}

Result<std::vector<std::uint8_t>> EncodePng(const Image& image, MaskOutput mask) {
  return EncodeImage(image, ImageFormat::kPng, mask);
}

Result<ImageFormat> ImageFormatFor(const std::string& path) {
  std::string extension = std::filesystem::path(path).extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (extension.empty() || extension == ".png") return ImageFormat::kPng;
  if (extension == ".jpg" || extension == ".jpeg") return ImageFormat::kJpeg;
  return InvalidArgument("cannot write " + Quoted(path) + ": unknown image format " + Quoted(extension) +
                         " (the formats are .png, .jpg and .jpeg)");
}

Status WriteImage(const Image& image, const std::string& path, MaskOutput mask, const WriteOptions& options) {
  VITREL_TRY_ASSIGN(const ImageFormat format, ImageFormatFor(path));
  auto bytes = EncodeImage(image, format, mask);
  if (!bytes.IsOk()) {
    if (image.width <= 0 || image.height <= 0) return bytes.GetStatus();
    return IoError("cannot write " + Quoted(path) + ": " + bytes.GetStatus().Message());
  }
  return ReplaceFile(path, bytes.Value(), options);
}

Status WritePng(const Image& image, const std::string& path, MaskOutput mask, const WriteOptions& options) {
  auto bytes = EncodePng(image, mask);
  if (!bytes.IsOk()) {
    if (image.width <= 0 || image.height <= 0) return bytes.GetStatus();
    return IoError("cannot write " + Quoted(path) + ": " + bytes.GetStatus().Message());
  }
  return ReplaceFile(path, bytes.Value(), options);
}

Result<std::vector<std::uint8_t>> EncodeJpegRgb(int width, int height, const std::vector<std::uint8_t>& rgb, int quality) {
  if (width <= 0 || height <= 0 || width > JPEG_MAX_DIMENSION || height > JPEG_MAX_DIMENSION ||
      rgb.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3 || quality < 1 || quality > 100) {
    return InvalidArgument("cannot encode " + std::to_string(width) + "x" + std::to_string(height) + " pixels as JPEG");
  }
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  char message[JMSG_LENGTH_MAX] = "";
  const bool compressed = CompressJpeg(rgb.data(), width, height, quality, &buffer, &size, message);
  const std::unique_ptr<unsigned char, decltype(&std::free)> owned(buffer, &std::free);
  if (!compressed) return InvalidArgument(std::string("cannot encode JPEG: ") + message);
  return std::vector<std::uint8_t>(buffer, buffer + size);
}

Result<std::vector<std::uint8_t>> EncodePngRgba(int width, int height, const std::vector<std::uint8_t>& rgba) {
  if (width <= 0 || height <= 0 || rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
    return InvalidArgument("cannot encode " + std::to_string(width) + "x" + std::to_string(height) + " pixels as PNG");
  }
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(width);
  png.height = static_cast<png_uint_32>(height);
  png.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  if (png_image_write_to_memory(&png, nullptr, &size, 0, rgba.data(), 0, nullptr) == 0) {
    std::string why = png.message;
    png_image_free(&png);
    return InvalidArgument("cannot encode PNG: " + why);
  }
  std::vector<std::uint8_t> bytes(size);
  if (png_image_write_to_memory(&png, bytes.data(), &size, 0, rgba.data(), 0, nullptr) == 0) {
    std::string why = png.message;
    png_image_free(&png);
    return InvalidArgument("cannot encode PNG: " + why);
  }
  bytes.resize(size);
  return bytes;
}

Result<Image> ReadPng(const std::string& path) {
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&png, path.c_str()) == 0) {
    std::string why = png.message;
    png_image_free(&png);
    return IoError("cannot read " + Quoted(path) + ": " + why);
  }
  png.format = PNG_FORMAT_RGBA;
  std::vector<std::uint8_t> rgba(PNG_IMAGE_SIZE(png));
  if (png_image_finish_read(&png, nullptr, rgba.data(), 0, nullptr) == 0) {
    std::string why = png.message;
    png_image_free(&png);
    return IoError("cannot read " + Quoted(path) + ": " + why);
  }
  Image image;
  image.width = static_cast<int>(png.width);
  image.height = static_cast<int>(png.height);
  image.pixels.resize(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height));
  for (std::size_t i = 0; i < image.pixels.size(); ++i) {
    image.pixels[i] = rgba[i * 4 + 3] == 0 ? kMaskColor : Color::FromRgb(rgba[i * 4], rgba[i * 4 + 1], rgba[i * 4 + 2]);
  }
  png_image_free(&png);
  return image;
}

}  // namespace vitrel
