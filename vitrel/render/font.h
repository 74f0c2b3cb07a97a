#pragma once

/// @file
/// Font and TextLayout: how the caption is shaped, measured and rasterised.

#include <vitrel/base/export.h>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <vitrel/base/status.h>

namespace vitrel {

/// A paragraph's direction: from its first strong character (left to right
/// when it has none), or set.
enum class ParagraphDirection : std::uint8_t { kAuto /**< from the first strong character */, kLeftToRight /**< left to right */, kRightToLeft /**< right to left */ };

/// How a face's glyphs are fitted to the pixel grid (FreeType's load flags).
enum class Hinting : std::uint8_t { kDefault /**< FreeType's default hinting */, kNone /**< no hinting: outlines as designed */, kVertical /**< light hinting, vertical only */, kFull /**< full hinting on both axes */ };

/// How a text is set beyond its family and size. The defaults set it as the
/// face alone does, pixel for pixel. A font keeps each value within its
/// range: spacing within 1000 pixels either way, the percentage within
/// 1 ... 1000, a NaN at its default.
struct VITREL_EXPORT TextStyle {
  int weight = 0;   ///< OpenType weight, 1 ... 1000; 0 leaves it to the family name (regular unless it says)
  int stretch = 0;  ///< width in percent of the normal, 50 ... 200; 0 leaves it to the family name
  double letterSpacing = 0.0;         ///< pixels after each character (each cluster)
  double letterSpacingPercent = 100;  ///< every advance scaled by this percentage
  double wordSpacing = 0.0;           ///< pixels more after each space
  bool kerning = true;                ///< off: the face's kerning pairs are not applied
  bool underline = false;             ///< a bar under each line
  bool strikeOut = false;             ///< a bar through each line
  Hinting hinting = Hinting::kDefault;  ///< how glyphs are fitted to the pixel grid
  // Each line is a paragraph: its direction, and under kAuto the direction
  // of a line that has no strong character.
  /// Each line is a paragraph of this direction.
  ParagraphDirection direction = ParagraphDirection::kAuto;
  /// Under kAuto, the direction of a line that has no strong character.
  ParagraphDirection neutralDirection = ParagraphDirection::kLeftToRight;

  /// Whether every setting is the same.
  friend VITREL_EXPORT bool operator==(const TextStyle& a, const TextStyle& b);
  /// Whether any setting differs.
  friend bool operator!=(const TextStyle& a, const TextStyle& b) { return !(a == b); }
};

/// Which face the buffer prints with. The default is the desktop's sans-serif
/// face at 8 points on a 96 dpi screen.
struct VITREL_EXPORT FontChoice {
  std::string family = "sans-serif";  ///< a fontconfig family name or pattern
  double pointSize = 8.0;             ///< the size in points
  int dpi = 96;                       ///< the screen's pixels per inch
};

/// An anti-aliased glyph: 8-bit coverage, placed relative to the pen on the
/// baseline.
struct VITREL_EXPORT Glyph {
  int left = 0;     ///< from the pen to the bitmap's first column
  int top = 0;      ///< from the baseline up to the bitmap's first row
  int width = 0;    ///< the bitmap's columns
  int rows = 0;     ///< the bitmap's rows
  /// Row r's coverage starts at r * stride. The stride is the width rounded
  /// up to a multiple of 8 and the columns past the width hold 0, so that a
  /// row can be blended four or eight pixels at a time.
  int stride = 0;
  std::vector<std::uint8_t> coverage;  ///< rows * stride values, 0 ... 255
  /// A colour glyph (a colour bitmap font's) has no coverage but these,
  /// `width` to a row: premultiplied 0xAARRGGBB.
  std::vector<std::uint32_t> colour;
};

/// One glyph of a laid-out line: where its pen stands, in whole pixels from
/// the line's left end and down from its baseline.
struct VITREL_EXPORT PlacedGlyph {
  const Glyph* glyph = nullptr;  ///< the glyph, kept alive by the layout's font
  int x = 0;  ///< the pen, right of the line's left end
  int y = 0;  ///< the pen, down from the baseline
  std::uint32_t index = 0;  ///< the glyph's number in its face; 0 is the missing-glyph box
  std::uint16_t face = 0;   ///< 0 the font's own face, k its k-th fallback (Font::FaceFile)
  std::uint32_t cluster = 0;  ///< the first character it stands for, counted in the line's code points
};

// What a caption's layout keeps, so that its cost stays bounded whatever
// its text: after each base character at most this many marks, joiners and
// variation selectors in a row (the Unicode stream-safe format's bound on
// a run of non-starters), and at most kMaxLaidOutCharacters characters in
// all lines together. What is past either limit is neither drawn nor
// measured; no text of any writing system comes near them.
/// At most this many marks, joiners and variation selectors in a row after
/// each base character are laid out.
inline constexpr std::size_t kMaxMarksPerBase = 30;
/// At most this many characters of all lines together are laid out.
inline constexpr std::size_t kMaxLaidOutCharacters = 65536;

/// A line drawn across a laid-out line (an underline, a strike-out), from
/// its left end over its whole advance: its top row, down from the baseline.
struct LineBar {
  int y = 0;          ///< the top row, down from the baseline
  int thickness = 1;  ///< rows, at least 1
};

/// One line of a TextLayout, ready to draw.
struct VITREL_EXPORT LaidOutLine {
  int width = 0;  ///< the line's advance in whole pixels
  /// From the layout's left end to the line's, in whole pixels: 0, or for a
  /// paragraph that runs right to left what puts its end under the widest
  /// line's.
  int left = 0;
  std::vector<PlacedGlyph> glyphs;  ///< in display order, left to right
  std::vector<LineBar> bars;        ///< none unless the style underlines or strikes out
};

class Font;
namespace detail {
class FontLibrary;
struct FontFace;
struct FontFallbacks;
struct ShapedText;
}  // namespace detail

/// A text shaped and ordered for display, line by line, each line starting
/// at its `left`. It keeps the font
/// (and so every glyph it points at) alive. What it holds never changes, so
/// any thread may read it.
class VITREL_EXPORT TextLayout {
 public:
  /// The text laid out, as given to Font::Layout.
  [[nodiscard]] const std::string& Text() const;
  /// The font that laid it out.
  [[nodiscard]] const Font& Owner() const { return *mFont; }
  /// The lines, top to bottom.
  [[nodiscard]] const std::vector<LaidOutLine>& Lines() const;
  /// The widest line's advance, in whole pixels.
  [[nodiscard]] int Width() const;
  /// The height of all lines, in whole pixels.
  [[nodiscard]] int Height() const;

 private:
  friend class Font;
  std::shared_ptr<const Font> mFont;
  std::shared_ptr<const detail::ShapedText> mShaped;
};

/// A font face rendered with FreeType and shaped with HarfBuzz. Fonts are
/// shared: loading the same choice again while anything uses the font gives
/// the same object, and two fonts of one face and size share its FreeType
/// face, shaping font and glyphs. A character the face lacks comes from the
/// best installed font that has it, in fontconfig's order for the font's
/// family. Fonts may be used from any thread; the work of all fonts is
/// serialised by one lock, and a layout, once made, is read without it.
/// What fonts share is kept within fixed budgets of bytes, the most
/// recently used first.
class VITREL_EXPORT Font : public std::enable_shared_from_this<Font> {
 public:
  /// Finds the face through fontconfig, whose configuration is read once per
  /// process.
  [[nodiscard]] static Result<std::shared_ptr<Font>> Load(const FontChoice& choice = {}, const TextStyle& style = {});
  /// Opens a font file directly; fallback faces follow the file's family.
  [[nodiscard]] static Result<std::shared_ptr<Font>> LoadFile(const std::string& path, double pointSize, int dpi,
                                                              const TextStyle& style = {});

  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  /// The file of the font's own face.
  [[nodiscard]] const std::string& FilePath() const;
  /// The file of face `face` of a layout: 0 is FilePath(), k the k-th fallback.
  [[nodiscard]] std::string FaceFile(std::uint16_t face) const;
  /// From the baseline up to the top of a line, in whole pixels.
  [[nodiscard]] int Ascender() const { return mAscender; }
  /// The distance from one line's baseline to the next, in whole pixels.
  [[nodiscard]] int LineHeight() const { return mLineHeight; }
  /// The style the font sets text in, its values kept within range.
  [[nodiscard]] const TextStyle& Style() const { return mStyle; }

  /// Shapes `utf8` for display. Lines break at LF, CR LF, a lone CR, the
  /// line separator U+2028 and the paragraph separator U+2029; other control
  /// characters draw nothing and take no width. Each line is ordered by the
  /// Unicode bidirectional algorithm as a paragraph of the style's direction.
  [[nodiscard]] std::shared_ptr<const TextLayout> Layout(std::string_view utf8) const;

  /// The widest shaped line's advance, in pixels.
  [[nodiscard]] float TextWidth(std::string_view utf8) const;
  /// The height of all lines of `utf8`, in pixels.
  [[nodiscard]] float TextHeight(std::string_view utf8) const;

 private:
  friend class detail::FontLibrary;
  Font(std::shared_ptr<detail::FontLibrary> library, std::string key, std::uint64_t id,
       std::shared_ptr<detail::FontFace> face, std::string fallbackFamily, double pointSize, int dpi,
       const TextStyle& style);

  // First, so that it goes last: the faces' lock lives in it.
  const std::shared_ptr<detail::FontLibrary> mLibrary;
  const std::string mKey;   // in the library's list of fonts in use
  const std::uint64_t mId;  // unique in its library, for its shaped texts
  const std::shared_ptr<detail::FontFace> mFace;
  const std::string mFallbackFamily;
  const double mPointSize;
  const int mDpi;
  const TextStyle mStyle;
  // fontconfig's sorted list for the family, found on the first character
  // the face lacks, and the faces opened from it; under the library's lock.
  const std::unique_ptr<detail::FontFallbacks> mFallbacks;
  int mAscender = 0;
  int mLineHeight = 0;
  LineBar mUnderline, mStrikeOut;  // from the face's metrics
};

/// Calls `line(text)` for each line of `utf8`, without allocating. A line
/// ends at "\n", "\r\n", a lone "\r", U+2028 or U+2029.
template <typename Visitor>
void ForEachLine(std::string_view utf8, Visitor&& line) {
  std::size_t start = 0;
  for (std::size_t end = utf8.find_first_of("\r\n\xE2", start);; end = utf8.find_first_of("\r\n\xE2", end + 1)) {
    if (end == std::string_view::npos) {
      line(utf8.substr(start));
      return;
    }
    std::size_t next = end + 1;
    if (utf8[end] == '\xE2') {
      // U+2028 and U+2029 are E2 80 A8 and E2 80 A9.
      if (end + 2 >= utf8.size() || utf8[end + 1] != '\x80' || (utf8[end + 2] != '\xA8' && utf8[end + 2] != '\xA9')) {
        continue;
      }
      next = end + 3;
    } else if (utf8[end] == '\r' && next < utf8.size() && utf8[next] == '\n') {
      ++next;
    }
    line(utf8.substr(start, end - start));
    start = next;
    end = next - 1;
  }
}

}  // namespace vitrel
