#pragma once

/// @file
/// Picture: a decoded PNG or JPEG, as the control's Picture property holds it.

#include <vitrel/base/export.h>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <vitrel/base/status.h>
#include <vitrel/render/image.h>

namespace vitrel {

/// The encodings a picture may come in.
enum class PictureFormat : std::uint8_t { kPng = 0 /**< PNG, alpha kept */, kJpeg = 1 /**< JPEG */ };

/// The format's name, for messages and listings.
[[nodiscard]] VITREL_EXPORT std::string_view NameOf(PictureFormat format);

/// A decoded picture, as the control's Picture property holds it. It keeps
/// its encoded bytes so that a host can store exactly what it was given.
/// Sizes are reported in HIMETRIC (hundredths of a millimetre) at 96 dpi.
class VITREL_EXPORT Picture {
 public:
  /// The longest side a picture may have, in pixels.
  static constexpr int kMaxSide = 16384;

  /// Decodes PNG (alpha kept) or JPEG bytes. `name` is used in messages only.
  /// A picture of more than `maxPixels` pixels is refused before it decodes.
  [[nodiscard]] static Result<std::shared_ptr<const Picture>> Decode(const std::uint8_t* data, std::size_t size,
                                                                     std::string_view name,
                                                                     std::int64_t maxPixels = kMaxImagePixels);
  /// Decode of the whole of `bytes`.
  [[nodiscard]] static Result<std::shared_ptr<const Picture>> Decode(const std::vector<std::uint8_t>& bytes,
                                                                     std::string_view name,
                                                                     std::int64_t maxPixels = kMaxImagePixels) {
    return Decode(bytes.data(), bytes.size(), name, maxPixels);
  }
  /// Reads and decodes the file at `path`, within kMaxImagePixels.
  [[nodiscard]] static Result<std::shared_ptr<const Picture>> LoadFile(const std::string& path);

  /// The pixels a PNG or JPEG header declares, read without decoding, so that
  /// a caller can budget for pictures before it decodes them; nullopt for
  /// bytes that are neither, or whose header is cut off.
  [[nodiscard]] static std::optional<std::uint64_t> DeclaredPixels(const std::uint8_t* data, std::size_t size);
  /// DeclaredPixels of the whole of `bytes`.
  [[nodiscard]] static std::optional<std::uint64_t> DeclaredPixels(const std::vector<std::uint8_t>& bytes) {
    return DeclaredPixels(bytes.data(), bytes.size());
  }

  /// The width in pixels.
  [[nodiscard]] int PixelWidth() const { return mWidth; }
  /// The height in pixels.
  [[nodiscard]] int PixelHeight() const { return mHeight; }
  /// The width in HIMETRIC.
  [[nodiscard]] std::int32_t Width() const;   // HIMETRIC
  /// The height in HIMETRIC.
  [[nodiscard]] std::int32_t Height() const;  // HIMETRIC
  /// The encoding the picture was decoded from.
  [[nodiscard]] PictureFormat Format() const { return mFormat; }
  /// The bytes the picture was decoded from, kept to be stored as given.
  [[nodiscard]] const std::vector<std::uint8_t>& Encoded() const { return mEncoded; }

  /// The four bytes of pixel (x, y), which must be inside: straight (not
  /// premultiplied) RGBA, row by row from the top.
  [[nodiscard]] const std::uint8_t* PixelAt(int x, int y) const {
    return mRgba.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(mWidth) + static_cast<std::size_t>(x)) * 4;
  }

  /// A picture of decoded pixels `rgba` (width * height * 4 bytes, straight
  /// RGBA) and the `encoded` bytes they came from; Decode makes these.
  Picture(int width, int height, PictureFormat format, std::vector<std::uint8_t> rgba,
          std::vector<std::uint8_t> encoded);

 private:
  int mWidth;
  int mHeight;
  PictureFormat mFormat;
  std::vector<std::uint8_t> mRgba;
  std::vector<std::uint8_t> mEncoded;
};

/// A shared, unchanging picture; null for none.
using PictureRef = std::shared_ptr<const Picture>;

// The control's ScaleX/ScaleY from HIMETRIC to pixels, and back, at 96 dpi.
/// HIMETRIC to pixels at 96 dpi, as the control's ScaleX/ScaleY convert.
[[nodiscard]] VITREL_EXPORT float HimetricToPixels(float himetric);
/// Pixels to HIMETRIC at 96 dpi, rounded to a whole number.
[[nodiscard]] VITREL_EXPORT std::int32_t PixelsToHimetric(int pixels);

}  // namespace vitrel
