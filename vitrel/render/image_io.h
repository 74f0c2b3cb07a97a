#pragma once

// Private to the library and its tools: PNG files of images.

#include <cstdint>
#include <string>
#include <vector>

#include <vitrel/base/status.h>
#include <vitrel/render/image.h>

namespace vitrel {

enum class MaskOutput : std::uint8_t {
  kTransparent = 0,  // mask-coloured pixels are written fully transparent
  kKeep = 1,         // written as they are, opaque
};

// Writes an 8-bit RGBA PNG. It goes to a temporary file beside `path` that
// is renamed over it when complete, so `path` holds either the old file or
// the new one, whole, even if the program is killed; a failure leaves `path`
// as it was. A device or pipe is written in place; a directory is refused.
Status WritePng(const Image& image, const std::string& path, MaskOutput mask = MaskOutput::kTransparent);

// Encodes straight RGBA pixels (row by row from the top) as PNG bytes.
[[nodiscard]] Result<std::vector<std::uint8_t>> EncodePngRgba(int width, int height,
                                                              const std::vector<std::uint8_t>& rgba);

// Reads a PNG written by WritePng back into an image; fully transparent
// pixels become the mask colour.
[[nodiscard]] Result<Image> ReadPng(const std::string& path);

}  // namespace vitrel
