#pragma once

// Private to the library: what a renderer reads and what it leaves.

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include <vitrel/base/enums.h>
#include <vitrel/base/status.h>
#include <vitrel/render/colour.h>
#include <vitrel/render/font.h>
#include <vitrel/render/picture.h>
#include <vitrel/render/surface.h>

namespace vitrel {

namespace detail {
struct FaceCacheData;
}

// What the renderers keep from one paint to the next: working storage, and
// tables that depend only on a face's size, worked out again when the size
// changes. Whoever paints owns one (the control keeps one for its buffer),
// so that a redraw allocates nothing once the size is settled.
class FaceCache {
 public:
  FaceCache();
  ~FaceCache();
  FaceCache(FaceCache&&) noexcept;
  FaceCache& operator=(FaceCache&&) noexcept;

  [[nodiscard]] detail::FaceCacheData& Data() { return *mData; }

 private:
  std::unique_ptr<detail::FaceCacheData> mData;
};

// What a face depends on: everything a style's painter reads, and the
// buffer as the paint finds it. The key of a kept face, compared whole.
struct FaceKey {
  eStyle style{};            // which renderer paints
  float scaleWidth = 0.0f;   // the control's inner size, in pixels
  float scaleHeight = 0.0f;
  Color colorButtonHover;
  Color colorButtonUp;
  Color colorButtonDown;
  Color colorBright;
  // The container's background colour, or nullopt when it cannot be read.
  std::optional<Color> containerBackColor;
  const ColorTranslator* translator = nullptr;
  std::uint64_t colorGeneration = 0;  // the translator's, which changes with its colours
  // The buffer: its size and the colour a clear gives it.
  int bufferWidth = 0;
  int bufferHeight = 0;
  Color bufferBackColor;

  friend bool operator==(const FaceKey&, const FaceKey&) = default;
};

// What the control draws over a face: the caption and the picture, and
// what their layout reads.
struct OverlayKey {
  std::string_view caption;
  const Picture* picture = nullptr;  // by identity: a picture never changes
  std::int32_t pictureAlignment = 0;
  const Font* font = nullptr;  // the buffer's, by identity: a font never changes
  // The picture inset of the caption layout: the corner radius the last
  // rounded paint left.
  std::int32_t captionInset = 0;
  // The caption's colour: black unless the host asked for another.
  Color ink;
  // Where the picture stands: by the alignment unless the host asked.
  PicturePlacement placement = PicturePlacement::kByAlignment;

  friend bool operator==(const OverlayKey&, const OverlayKey&) = default;
};

// What a redraw reads: a snapshot of the control's fields, of the few host
// values a face depends on and of the buffer as the paint finds it.
// Renderers never reach the host. The view is made of the two keys and
// nothing else that draws, so whatever a paint comes to read is in a key:
// a kept face is found by its FaceKey, a kept frame by both keys.
struct FaceView : FaceKey, OverlayKey {
  // The caller's cache; without one a renderer makes its own for the paint.
  // It changes no pixel, so it is in no key.
  FaceCache* cache = nullptr;

  [[nodiscard]] const FaceKey& Face() const { return *this; }
  [[nodiscard]] const OverlayKey& Overlay() const { return *this; }
};
namespace detail {
// Stands for a value of any type in an aggregate's initialiser.
struct AnyValue {
  template <typename T>
  operator T() const;
};
template <typename View>
constexpr bool kTakesMoreThanItsKeys = requires { View{FaceKey{}, OverlayKey{}, AnyValue{}, AnyValue{}}; };
}  // namespace detail
// The view is its two keys and the cache: a member added to the view
// itself, outside both keys, would take a fourth initialiser here.
static_assert(!detail::kTakesMoreThanItsKeys<FaceView>);

// What a paint leaves behind for the control.
struct PaintOutcome {
  // Whether the face was painted; the control then finishes the paint with
  // the caption, the picture and publishing.
  bool painted = false;
  // The corner radius the rounded styles use; the caption layout reads it as
  // the picture inset. Set as soon as it is known, so that it survives a
  // failure later in the paint.
  std::optional<std::int32_t> cornerRadius;
  // A drawing failure was ignored on the way, so the frame may show less
  // than the control's look asks for.
  bool failureIgnored = false;
};

}  // namespace vitrel
