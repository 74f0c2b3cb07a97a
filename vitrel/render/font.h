#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <vitrel/base/status.h>

namespace vitrel {

// Which face the buffer prints with. The default is the desktop's sans-serif
// face at 8 points on a 96 dpi screen.
struct FontChoice {
  std::string family = "sans-serif";
  double pointSize = 8.0;
  int dpi = 96;
};

// An anti-aliased glyph: 8-bit coverage, placed relative to the pen on the
// baseline.
struct Glyph {
  int left = 0;     // from the pen to the bitmap's first column
  int top = 0;      // from the baseline up to the bitmap's first row
  int width = 0;
  int rows = 0;
  int advance = 0;  // whole pixels
  std::vector<std::uint8_t> coverage;
};

// A font face rendered with FreeType. Glyphs are rasterised once and kept, so
// printing the same caption again costs lookups only.
class Font {
 public:
  // Finds the face through fontconfig.
  [[nodiscard]] static Result<std::shared_ptr<Font>> Load(const FontChoice& choice = {});
  // Opens a font file directly.
  [[nodiscard]] static Result<std::shared_ptr<Font>> LoadFile(const std::string& path, double pointSize, int dpi);

  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  [[nodiscard]] const std::string& FilePath() const { return mPath; }
  [[nodiscard]] int Ascender() const { return mAscender; }
  [[nodiscard]] int LineHeight() const { return mLineHeight; }

  // The widest line's advance and the height of all lines. Lines break at
  // "\n" (a "\r" before it is dropped).
  [[nodiscard]] float TextWidth(std::string_view utf8);
  [[nodiscard]] float TextHeight(std::string_view utf8);

  [[nodiscard]] const Glyph& GlyphFor(char32_t codePoint);

 private:
  struct Library;
  Font(std::unique_ptr<Library> library, std::string path);

  std::unique_ptr<Library> mLibrary;
  std::string mPath;
  int mAscender = 0;
  int mLineHeight = 0;
  std::unordered_map<char32_t, Glyph> mGlyphs;
  // The glyphs of ASCII code points found so far, straight by code point: a
  // caption measures and prints each of its characters once per paint.
  // The map keeps its elements in place, so these stay valid.
  std::array<const Glyph*, 128> mAscii{};
};

// Calls `line(text)` for each line of `utf8`, without allocating.
template <typename Visitor>
void ForEachLine(std::string_view utf8, Visitor&& line) {
  std::size_t start = 0;
  while (true) {
    const std::size_t end = utf8.find('\n', start);
    std::string_view piece = utf8.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (!piece.empty() && piece.back() == '\r') piece.remove_suffix(1);
    line(piece);
    if (end == std::string_view::npos) return;
    start = end + 1;
  }
}

}  // namespace vitrel
