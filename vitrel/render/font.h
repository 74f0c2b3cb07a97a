#pragma once

#include <vitrel/base/export.h>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <vitrel/base/status.h>

namespace vitrel {

// Which face the buffer prints with. The default is the desktop's sans-serif
// face at 8 points on a 96 dpi screen.
struct VITREL_EXPORT FontChoice {
  std::string family = "sans-serif";
  double pointSize = 8.0;
  int dpi = 96;
};

// An anti-aliased glyph: 8-bit coverage, placed relative to the pen on the
// baseline.
struct VITREL_EXPORT Glyph {
  int left = 0;     // from the pen to the bitmap's first column
  int top = 0;      // from the baseline up to the bitmap's first row
  int width = 0;
  int rows = 0;
  // Row r's coverage starts at r * stride. The stride is the width rounded
  // up to a multiple of 8 and the columns past the width hold 0, so that a
  // row can be blended four or eight pixels at a time.
  int stride = 0;
  std::vector<std::uint8_t> coverage;
};

// One glyph of a laid-out line: where its pen stands, in whole pixels from
// the line's left end and down from its baseline.
struct VITREL_EXPORT PlacedGlyph {
  const Glyph* glyph = nullptr;
  int x = 0;
  int y = 0;
  std::uint32_t index = 0;  // the glyph's number in its face; 0 is the missing-glyph box
  std::uint16_t face = 0;   // 0 the font's own face, k its k-th fallback (Font::FaceFile)
  std::uint32_t cluster = 0;  // the first character it stands for, counted in the line's code points
};

struct VITREL_EXPORT LaidOutLine {
  int width = 0;  // the line's advance in whole pixels
  std::vector<PlacedGlyph> glyphs;  // in display order, left to right
};

class Font;
namespace detail {
struct FontFace;
struct FontFallbacks;
}  // namespace detail

namespace detail {
// What shaping a text gives; a font keeps the last few, without itself.
struct VITREL_EXPORT ShapedText {
  std::string text;
  std::vector<LaidOutLine> lines;
  int width = 0;
};
}  // namespace detail

// A text shaped and ordered for display, line by line. It keeps the font
// (and so every glyph it points at) alive.
class VITREL_EXPORT TextLayout {
 public:
  [[nodiscard]] const std::string& Text() const { return mShaped->text; }
  [[nodiscard]] const Font& Owner() const { return *mFont; }
  [[nodiscard]] const std::vector<LaidOutLine>& Lines() const { return mShaped->lines; }
  // The widest line's advance and the height of all lines.
  [[nodiscard]] int Width() const { return mShaped->width; }
  [[nodiscard]] int Height() const;

 private:
  friend class Font;
  std::shared_ptr<const Font> mFont;
  std::shared_ptr<const detail::ShapedText> mShaped;
};

// A font face rendered with FreeType and shaped with HarfBuzz. Fonts are
// shared: loading the same choice again gives the same object, kept for the
// process's life, and two fonts of one face and size share its FreeType
// face, shaping font and glyphs. A character the face lacks comes from the best
// installed font that has it, in fontconfig's order for the font's family.
// Fonts may be used from any thread; their work is serialised.
class VITREL_EXPORT Font : public std::enable_shared_from_this<Font> {
 public:
  // Finds the face through fontconfig, whose configuration is read once per
  // process.
  [[nodiscard]] static Result<std::shared_ptr<Font>> Load(const FontChoice& choice = {});
  // Opens a font file directly; fallback faces follow the file's family.
  [[nodiscard]] static Result<std::shared_ptr<Font>> LoadFile(const std::string& path, double pointSize, int dpi);

  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  [[nodiscard]] const std::string& FilePath() const;
  // The file of face `face` of a layout: 0 is FilePath(), k the k-th fallback.
  [[nodiscard]] std::string FaceFile(std::uint16_t face) const;
  [[nodiscard]] int Ascender() const { return mAscender; }
  [[nodiscard]] int LineHeight() const { return mLineHeight; }

  // Shapes `utf8` for display. Lines break at LF, CR LF and a lone CR;
  // other control characters draw nothing and take no width. Each line is
  // ordered by the Unicode bidirectional algorithm, its direction taken
  // from its first strong character.
  [[nodiscard]] std::shared_ptr<const TextLayout> Layout(std::string_view utf8) const;

  // The widest shaped line's advance and the height of all lines.
  [[nodiscard]] float TextWidth(std::string_view utf8) const;
  [[nodiscard]] float TextHeight(std::string_view utf8) const;

 private:
  Font(std::shared_ptr<detail::FontFace> face, std::string fallbackFamily, double pointSize, int dpi);
  void LayOutLine(std::string_view utf8, LaidOutLine& out) const;
  [[nodiscard]] std::uint16_t FaceFor(char32_t codePoint, std::uint16_t previous, bool followsPrevious) const;
  [[nodiscard]] detail::FontFace& FaceAt(std::uint16_t face) const;

  std::shared_ptr<detail::FontFace> mFace;
  std::string mFallbackFamily;
  double mPointSize = 0.0;
  int mDpi = 0;
  // fontconfig's sorted list for the family, found on the first character
  // the face lacks, and the faces opened from it.
  std::unique_ptr<detail::FontFallbacks> mFallbacks;
  int mAscender = 0;
  int mLineHeight = 0;
  // The texts shaped last, under the process's font lock: a caption shaped
  // for one control is not shaped again for the next.
  static constexpr std::size_t kShapedTexts = 16;
  mutable std::array<std::shared_ptr<const detail::ShapedText>, kShapedTexts> mShapedTexts;
  mutable std::size_t mNextShaped = 0;
};

// Calls `line(text)` for each line of `utf8`, without allocating. A line
// ends at "\n", "\r\n" or a lone "\r".
template <typename Visitor>
void ForEachLine(std::string_view utf8, Visitor&& line) {
  std::size_t start = 0;
  while (true) {
    const std::size_t end = utf8.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      line(utf8.substr(start));
      return;
    }
    line(utf8.substr(start, end - start));
    start = end + 1;
    if (utf8[end] == '\r' && start < utf8.size() && utf8[start] == '\n') ++start;
  }
}

}  // namespace vitrel
