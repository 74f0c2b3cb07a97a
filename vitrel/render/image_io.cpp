#include <vitrel/render/image_io.h>

#include <png.h>

#include <cstring>
#include <new>
#include <vector>

namespace vitrel {

Result<std::vector<std::uint8_t>> EncodePng(const Image& image, MaskOutput mask) {
  if (image.width <= 0 || image.height <= 0) return InvalidArgument("an empty image cannot be written as PNG");
  try {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4);
    for (std::size_t i = 0; i < image.pixels.size(); ++i) {
      const Color pixel = image.pixels[i];
      rgba[i * 4] = pixel.Red();
      rgba[i * 4 + 1] = pixel.Green();
      rgba[i * 4 + 2] = pixel.Blue();
      rgba[i * 4 + 3] = (mask == MaskOutput::kTransparent && pixel == kMaskColor) ? 0 : 255;
    }
    return EncodePngRgba(image.width, image.height, rgba);
  } catch (const std::bad_alloc&) {
    return IoError("not enough memory to encode the image");
  }
}

Status WritePng(const Image& image, const std::string& path, MaskOutput mask, const WriteOptions& options) {
  auto bytes = EncodePng(image, mask);
  if (!bytes.IsOk()) {
    if (image.width <= 0 || image.height <= 0) return bytes.GetStatus();
    return IoError("cannot write " + Quoted(path) + ": " + bytes.GetStatus().Message());
  }
  return ReplaceFile(path, bytes.Value(), options);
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
    return IoError("cannot read '" + path + "': " + why);
  }
  png.format = PNG_FORMAT_RGBA;
  std::vector<std::uint8_t> rgba(PNG_IMAGE_SIZE(png));
  if (png_image_finish_read(&png, nullptr, rgba.data(), 0, nullptr) == 0) {
    std::string why = png.message;
    png_image_free(&png);
    return IoError("cannot read '" + path + "': " + why);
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
