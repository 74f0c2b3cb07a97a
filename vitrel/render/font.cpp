#include <vitrel/render/font.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <vector>

#include <vitrel/render/font_library.h>

namespace vitrel {

namespace {

// 26.6 fixed point to whole pixels, rounding to nearest.
int FromFixed(std::int64_t value) {
  return static_cast<int>(std::clamp<std::int64_t>((value + 32) >> 6, INT32_MIN, INT32_MAX));
}

// The fonts loaded last from the shared library, kept though nothing uses
// them now: the library holds a font only while it is in use, so without
// these a control made after the last one went would load its font again
// and shape its caption again. A handful; the one loaded longest ago goes
// first.
class RecentFonts {
 public:
  Result<std::shared_ptr<Font>> Keep(Result<std::shared_ptr<Font>> loaded) {
    if (!loaded.IsOk()) return loaded;
    std::shared_ptr<Font> dropped;  // let go after the lock: it takes the library's
    std::lock_guard lock(mMutex);
    const std::shared_ptr<Font>& font = loaded.Value();
    if (const auto found = std::find(mFonts.begin(), mFonts.end(), font); found != mFonts.end()) {
      mFonts.erase(found);
    } else if (mFonts.size() == kKept) {
      dropped = std::move(mFonts.back());
      mFonts.pop_back();
    }
    mFonts.insert(mFonts.begin(), font);
    return loaded;
  }

 private:
  static constexpr std::size_t kKept = 8;
  std::mutex mMutex;
  std::vector<std::shared_ptr<Font>> mFonts;
};

RecentFonts& Recent() {
  static RecentFonts recent;
  return recent;
}

}  // namespace

namespace detail {

FontFace::~FontFace() {
  MutexLock lock(library.mMutex);
  library.ForgetFace(key);
  if (shaping != nullptr) hb_font_destroy(shaping);
  if (face != nullptr) FT_Done_Face(face);
}

}  // namespace detail

const std::string& TextLayout::Text() const { return mShaped->text; }
const std::vector<LaidOutLine>& TextLayout::Lines() const { return mShaped->lines; }
int TextLayout::Width() const { return mShaped->width; }
int TextLayout::Height() const { return static_cast<int>(mShaped->lines.size()) * mFont->LineHeight(); }

Font::Font(std::shared_ptr<detail::FontLibrary> library, std::string key, std::uint64_t id,
           std::shared_ptr<detail::FontFace> face, std::string fallbackFamily, double pointSize, int dpi)
    : mLibrary(std::move(library)),
      mKey(std::move(key)),
      mId(id),
      mFace(std::move(face)),
      mFallbackFamily(std::move(fallbackFamily)),
      mPointSize(pointSize),
      mDpi(dpi),
      mFallbacks(std::make_unique<detail::FontFallbacks>()) {
  // Made under the library's lock, by the library.
  const FT_Size_Metrics& metrics = mFace->face->size->metrics;
  mAscender = FromFixed(metrics.ascender);
  mLineHeight = FromFixed(metrics.height);
}

Font::~Font() { mLibrary->Forget(*this); }

const std::string& Font::FilePath() const { return mFace->path; }

std::string Font::FaceFile(std::uint16_t face) const { return mLibrary->FaceFile(*this, face); }

Result<std::shared_ptr<Font>> Font::LoadFile(const std::string& path, double pointSize, int dpi) {
  return Recent().Keep(detail::FontLibrary::Shared()->LoadFile(path, pointSize, dpi));
}

Result<std::shared_ptr<Font>> Font::Load(const FontChoice& choice) {
  return Recent().Keep(detail::FontLibrary::Shared()->Load(choice));
}

std::shared_ptr<const TextLayout> Font::Layout(std::string_view utf8) const {
  auto layout = std::make_shared<TextLayout>();
  layout->mFont = shared_from_this();
  layout->mShaped = mLibrary->Shape(*this, utf8);
  return layout;
}

float Font::TextWidth(std::string_view utf8) const { return static_cast<float>(Layout(utf8)->Width()); }

float Font::TextHeight(std::string_view utf8) const {
  int lines = 0;
  ForEachLine(utf8, [&](std::string_view) { ++lines; });
  return static_cast<float>(lines * mLineHeight);
}

}  // namespace vitrel
