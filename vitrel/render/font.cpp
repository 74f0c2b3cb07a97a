#include <vitrel/render/font.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <vector>

#include <vitrel/render/font_library.h>

#include FT_TRUETYPE_TABLES_H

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

// A bar `thickness` font units thick centred on `position` font units above
// the baseline, in whole pixels, at least one thick.
LineBar BarAt(FT_Face face, FT_Short position, FT_Short thickness) {
  const int rows = std::max(1, FromFixed(FT_MulFix(thickness, face->size->metrics.y_scale)));
  const int centre = FromFixed(FT_MulFix(position, face->size->metrics.y_scale));
  return LineBar{-centre - rows / 2, rows};
}

}  // namespace

bool operator==(const TextStyle& a, const TextStyle& b) {
  return a.weight == b.weight && a.stretch == b.stretch && a.letterSpacing == b.letterSpacing &&
         a.letterSpacingPercent == b.letterSpacingPercent && a.wordSpacing == b.wordSpacing &&
         a.kerning == b.kerning && a.underline == b.underline && a.strikeOut == b.strikeOut &&
         a.hinting == b.hinting && a.direction == b.direction && a.neutralDirection == b.neutralDirection;
}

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
           std::shared_ptr<detail::FontFace> face, std::string fallbackFamily, double pointSize, int dpi,
           const TextStyle& style)
    : mLibrary(std::move(library)),
      mKey(std::move(key)),
      mId(id),
      mFace(std::move(face)),
      mFallbackFamily(std::move(fallbackFamily)),
      mPointSize(pointSize),
      mDpi(dpi),
      mStyle(style),
      mFallbacks(std::make_unique<detail::FontFallbacks>()) {
  // Made under the library's lock, by the library.
  const FT_Size_Metrics& metrics = mFace->face->size->metrics;
  mAscender = FromFixed(metrics.ascender);
  mLineHeight = FromFixed(metrics.height);
  FT_Face ft = mFace->face;
  if (FT_IS_SCALABLE(ft)) {
    mUnderline = BarAt(ft, ft->underline_position, ft->underline_thickness);
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(ft, FT_SFNT_OS2));
    if (os2 != nullptr && os2->version != 0xFFFF && os2->yStrikeoutSize > 0) {
      mStrikeOut = BarAt(ft, os2->yStrikeoutPosition, os2->yStrikeoutSize);
    } else {
      // A face without the table: a third of the way up from the baseline.
      mStrikeOut = LineBar{-mAscender / 3 - mUnderline.thickness / 2, mUnderline.thickness};
    }
  } else {
    mUnderline = LineBar{std::max(1, (mLineHeight - mAscender) / 2), std::max(1, mLineHeight / 16)};
    mStrikeOut = LineBar{-mAscender / 3, mUnderline.thickness};
  }
}

Font::~Font() { mLibrary->Forget(*this); }

const std::string& Font::FilePath() const { return mFace->path; }

std::string Font::FaceFile(std::uint16_t face) const { return mLibrary->FaceFile(*this, face); }

Result<std::shared_ptr<Font>> Font::LoadFile(const std::string& path, double pointSize, int dpi,
                                             const TextStyle& style) {
  return Recent().Keep(detail::FontLibrary::Shared()->LoadFile(path, pointSize, dpi, style));
}

Result<std::shared_ptr<Font>> Font::Load(const FontChoice& choice, const TextStyle& style) {
  return Recent().Keep(detail::FontLibrary::Shared()->Load(choice, style));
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
