#pragma once

/// @file
/// Frames as files and bytes: PNG and JPEG encoding, the straight RGBA
/// pixels a toolkit takes, and PNG files read back. A frame a host gets from
/// the control (HeadlessHost::Visible(), ControlHost::SetPicture()) marks
/// its transparent pixels with kMaskColor; these helpers turn that mark into
/// alpha, so that a program saves what a screen would show:
///
///     vitrel::headless::HeadlessHost host;
///     if (!host.OpenNew().IsOk()) return 1;
///     const vitrel::Status saved = vitrel::WritePng(host.Visible(), "button.png");

#include <vitrel/base/export.h>
#include <cstdint>
#include <string>
#include <vector>

#include <vitrel/base/files.h>
#include <vitrel/base/status.h>
#include <vitrel/render/image.h>

namespace vitrel {

/// What becomes of the pixels in the mask colour, which a host shows as
/// transparent.
enum class MaskOutput : std::uint8_t {
  kTransparent = 0,  ///< mask-coloured pixels are written fully transparent
  kKeep = 1,         ///< written as they are, opaque
};

/// The file formats an image is written in.
enum class ImageFormat : std::uint8_t {
  kPng = 0,   ///< PNG, 8-bit RGBA
  kJpeg = 1,  ///< baseline JPEG
};

/// The image encoded as the format: an 8-bit RGBA PNG, or a baseline JPEG
/// (quality 90, colour at full resolution) in which the pixels a PNG would
/// leave transparent are white.
[[nodiscard]] VITREL_EXPORT Result<std::vector<std::uint8_t>> EncodeImage(const Image& image, ImageFormat format,
                                                            MaskOutput mask = MaskOutput::kTransparent);
/// The image as straight 8-bit RGBA pixels, row by row from the top, four
/// bytes a pixel: the mask colour fully transparent (all four bytes 0) with
/// MaskOutput::kTransparent, every other pixel opaque. What a toolkit's
/// image takes (a QImage of Format_RGBA8888, a GdkMemoryTexture of
/// GDK_MEMORY_R8G8B8A8).
[[nodiscard]] VITREL_EXPORT std::vector<std::uint8_t> ToRgba(const Image& image,
                                                            MaskOutput mask = MaskOutput::kTransparent);

/// The image as 8-bit RGBA PNG bytes.
[[nodiscard]] VITREL_EXPORT Result<std::vector<std::uint8_t>> EncodePng(const Image& image, MaskOutput mask = MaskOutput::kTransparent);

/// The format an output path names by its extension, in any case: .png, or
/// .jpg and .jpeg. A path without one (a device, a pipe, "-") takes PNG; any
/// other extension is refused, naming the formats.
[[nodiscard]] VITREL_EXPORT Result<ImageFormat> ImageFormatFor(const std::string& path);

/// Writes the image in the format its path names to `path` as ReplaceFile()
/// does: `path` holds either the old file or the new one, whole, even if the
/// program is killed; a device or pipe is written in place; a directory is
/// refused.
VITREL_EXPORT Status WriteImage(const Image& image, const std::string& path, MaskOutput mask = MaskOutput::kTransparent,
                  const WriteOptions& options = {});
/// The same as WriteImage(), always as PNG.
VITREL_EXPORT Status WritePng(const Image& image, const std::string& path, MaskOutput mask = MaskOutput::kTransparent,
                const WriteOptions& options = {});

/// Encodes straight RGBA pixels (row by row from the top) as PNG bytes.
[[nodiscard]] VITREL_EXPORT Result<std::vector<std::uint8_t>> EncodePngRgba(int width, int height,
                                                              const std::vector<std::uint8_t>& rgba);

/// Encodes RGB pixels (row by row from the top) as baseline JPEG bytes of
/// the given quality (1 ... 100), with the colour kept at full resolution.
[[nodiscard]] VITREL_EXPORT Result<std::vector<std::uint8_t>> EncodeJpegRgb(int width, int height,
                                                              const std::vector<std::uint8_t>& rgb, int quality = 90);

/// Reads a PNG written by WritePng() back into an image; fully transparent
/// pixels become the mask colour.
[[nodiscard]] VITREL_EXPORT Result<Image> ReadPng(const std::string& path);

}  // namespace vitrel
