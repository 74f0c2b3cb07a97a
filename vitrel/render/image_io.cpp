#include <vitrel/render/image_io.h>

#include <fcntl.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <new>
#include <vector>

namespace vitrel {

namespace {

Status WriteAll(int fd, const std::vector<std::uint8_t>& bytes) {
  for (std::size_t written = 0; written < bytes.size();) {
    const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      return IoError(std::strerror(errno));
    }
    written += static_cast<std::size_t>(n);
  }
  return Status::Ok();
}

// Puts `bytes` at `path` without ever showing a part-written file there:
// they go to a temporary file in the same folder, which is renamed over the
// target once complete. Nothing but that temporary file is ever removed. A
// device or a pipe is written in place, as it cannot be replaced.
Status ReplaceFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  const auto failed = [&](const std::string& why) { return IoError("cannot write '" + path + "': " + why); };
  std::filesystem::path target(path);
  struct stat existing {};
  const bool exists = ::stat(path.c_str(), &existing) == 0;
  if (exists && S_ISDIR(existing.st_mode)) return failed("it is a directory");
  if (exists && !S_ISREG(existing.st_mode)) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) return failed(std::strerror(errno));
    const Status status = WriteAll(fd, bytes);
    if (::close(fd) != 0 && status.IsOk()) return failed(std::strerror(errno));
    return status.IsOk() ? status : failed(status.Message());
  }
  // A link stays a link: the file it names is the one replaced.
  std::error_code error;
  if (std::filesystem::is_symlink(std::filesystem::symlink_status(target, error))) {
    if (auto resolved = std::filesystem::weakly_canonical(target, error); !error) target = resolved;
  }
  const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
  std::string temporary = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) return failed(std::strerror(errno));
  ::fchmod(fd, exists ? (existing.st_mode & 07777) : 0644);
  Status status = WriteAll(fd, bytes);
  if (::close(fd) != 0 && status.IsOk()) status = IoError(std::strerror(errno));
  if (status.IsOk() && std::rename(temporary.c_str(), target.c_str()) != 0) status = IoError(std::strerror(errno));
  if (!status.IsOk()) {
    ::unlink(temporary.c_str());
    return failed(status.Message());
  }
  return Status::Ok();
}

}  // namespace

Status WritePng(const Image& image, const std::string& path, MaskOutput mask) {
  if (image.width <= 0 || image.height <= 0) return InvalidArgument("an empty image cannot be written as PNG");
  std::vector<std::uint8_t> bytes;
  try {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4);
    for (std::size_t i = 0; i < image.pixels.size(); ++i) {
      const Color pixel = image.pixels[i];
      rgba[i * 4] = pixel.Red();
      rgba[i * 4 + 1] = pixel.Green();
      rgba[i * 4 + 2] = pixel.Blue();
      rgba[i * 4 + 3] = (mask == MaskOutput::kTransparent && pixel == kMaskColor) ? 0 : 255;
    }
    auto encoded = EncodePngRgba(image.width, image.height, rgba);
    if (!encoded.IsOk()) return IoError("cannot write '" + path + "': " + encoded.GetStatus().Message());
    bytes = std::move(encoded).TakeValue();
  } catch (const std::bad_alloc&) {
    return IoError("cannot write '" + path + "': not enough memory");
  }
  return ReplaceFile(path, bytes);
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
