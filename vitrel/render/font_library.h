#pragma once

// Private to the text code: the font library, which owns what fonts share
// (FreeType, fontconfig's configuration, the faces, the fonts found by
// name, the texts shaped last and the shaping scratch space) behind one
// lock, and shapes every text.

#include <fontconfig/fontconfig.h>
#include <fribidi.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <vitrel/base/status.h>
#include <vitrel/base/thread_annotations.h>
#include <vitrel/render/font.h>
#include <vitrel/render/lru_cache.h>

namespace vitrel::detail {

class FontLibrary;

struct FontFace;

// fontconfig's fonts for a family, best first, and those opened so far.
struct FontFallbacks {
  bool listed = false;
  FcFontSet* set = nullptr;
  std::vector<std::shared_ptr<FontFace>> faces;  // by position in `set`; null until opened or unusable
  std::vector<bool> tried;
  std::unordered_map<char32_t, std::uint16_t> chosen;  // code point -> face number

  ~FontFallbacks() {
    if (set != nullptr) FcFontSetDestroy(set);
  }
};

// What shaping a text gives, for a TextLayout to point at.
struct ShapedText {
  std::string text;
  std::vector<LaidOutLine> lines;
  int width = 0;
};

// Hashes a string and a view of one alike, so that a cache keyed by
// strings is looked up by a view.
struct StringHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

// A shaped text's key: its font's number in the library and the text, and
// a view of one, so that a text is looked up without being copied.
struct ShapedKey {
  std::uint64_t font = 0;
  std::string text;
};
struct ShapedKeyView {
  std::uint64_t font = 0;
  std::string_view text;
};
struct ShapedKeyHash {
  using is_transparent = void;
  std::size_t operator()(const ShapedKeyView& key) const {
    return std::hash<std::string_view>{}(key.text) ^ (static_cast<std::size_t>(key.font) * 0x9E3779B97F4A7C15u);
  }
  std::size_t operator()(const ShapedKey& key) const { return (*this)(ShapedKeyView{key.font, key.text}); }
};
struct ShapedKeyEqual {
  using is_transparent = void;
  template <typename A, typename B>
  bool operator()(const A& a, const B& b) const {
    return a.font == b.font && std::string_view(a.text) == std::string_view(b.text);
  }
};

// A library's caches are bounded in bytes and keep what was used last.
// Past its budget a face, a font found by name or a shaped text is let go
// by the library; whoever still uses it keeps it.
struct FontBudgets {
  std::size_t faces = std::size_t{8} << 20;
  std::size_t fonts = std::size_t{64} << 10;
  std::size_t shapedTexts = std::size_t{256} << 10;
};

class FontLibrary : public std::enable_shared_from_this<FontLibrary> {
 public:
  // The library Font::Load and Font::LoadFile use, made on first use and
  // kept while the process or any of its fonts lives.
  [[nodiscard]] static const std::shared_ptr<FontLibrary>& Shared();
  // A library of its own, for a host that wants one, or a test.
  [[nodiscard]] static std::shared_ptr<FontLibrary> Make(const FontBudgets& budgets = {});

  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  // Loading the same choice again while anything uses the font gives the
  // same object.
  [[nodiscard]] Result<std::shared_ptr<Font>> Load(const FontChoice& choice, const TextStyle& style = {})
      VITREL_EXCLUDES(mMutex);
  [[nodiscard]] Result<std::shared_ptr<Font>> LoadFile(const std::string& path, double pointSize, int dpi,
                                                       const TextStyle& style = {}) VITREL_EXCLUDES(mMutex);
  [[nodiscard]] std::shared_ptr<const ShapedText> Shape(const Font& font, std::string_view utf8)
      VITREL_EXCLUDES(mMutex);
  [[nodiscard]] std::string FaceFile(const Font& font, std::uint16_t face) VITREL_EXCLUDES(mMutex);
  // Called by a font as it goes: its shaped texts go with it.
  void Forget(const Font& font) VITREL_EXCLUDES(mMutex);

  // What the caches hold now.
  struct Usage {
    std::size_t faces = 0, faceBytes = 0;
    std::size_t fonts = 0, fontBytes = 0;
    std::size_t shapedTexts = 0, shapedBytes = 0;
  };
  [[nodiscard]] Usage Held() VITREL_EXCLUDES(mMutex);

  // Guards everything the library and its faces and fonts share: FreeType
  // is not reentrant, and HarfBuzz's buffer and the scratch space are one.
  Mutex mMutex;

 private:
  explicit FontLibrary(const FontBudgets& budgets);

  // Where fontconfig finds a family: the file and the face in it.
  struct Match {
    std::string path;
    int index = 0;
  };
  // Reused for every line: scratch space kept between lines.
  struct Scratch {
    std::vector<std::uint32_t> text;
    std::vector<FriBidiCharType> types;
    std::vector<FriBidiBracketType> brackets;
    std::vector<FriBidiLevel> levels;
    std::vector<std::uint16_t> faceOf;
    std::vector<hb_script_t> scripts;
  };
  struct Run;
  using Dropped = std::vector<std::shared_ptr<FontFace>>;

  [[nodiscard]] Result<FcConfig*> Config() VITREL_REQUIRES(mMutex);
  [[nodiscard]] Result<Match> MatchFamily(const std::string& family, const TextStyle& style) VITREL_REQUIRES(mMutex);
  friend struct FontFace;
  // A face that closes leaves the list of faces in use.
  void ForgetFace(const std::string& key) VITREL_REQUIRES(mMutex);
  [[nodiscard]] Result<std::shared_ptr<FontFace>> OpenFace(const std::string& path, int index, double pointSize,
                                                           int dpi, Hinting hinting, Dropped& dropped)
      VITREL_REQUIRES(mMutex);
  [[nodiscard]] std::shared_ptr<Font> LiveFont(const std::string& key) VITREL_REQUIRES(mMutex);
  [[nodiscard]] std::shared_ptr<Font> AddFont(std::string key, std::shared_ptr<FontFace> face, std::string family,
                                              double pointSize, int dpi, const TextStyle& style)
      VITREL_REQUIRES(mMutex);
  // The face's glyph, rendered on first use.
  [[nodiscard]] const Glyph& GlyphOf(FontFace& face, std::uint32_t index, Dropped& dropped) VITREL_REQUIRES(mMutex);
  [[nodiscard]] bool Has(const FontFace& face, char32_t codePoint) const VITREL_REQUIRES(mMutex);
  // What a face holds, for the budget: FreeType's and HarfBuzz's
  // structures (an estimate) and the glyphs' coverage.
  [[nodiscard]] std::size_t BytesOf(const FontFace& face) const VITREL_REQUIRES(mMutex);

  // The steps of shaping one line, in order. LayOutLine and ResolveLevels
  // say whether the line's paragraph runs right to left.
  [[nodiscard]] bool LayOutLine(const Font& font, std::string_view utf8, LaidOutLine& out, std::size_t& budget,
                                Dropped& dropped)
      VITREL_REQUIRES(mMutex);
  void ChooseFacesAndScripts(const Font& font, Dropped& dropped) VITREL_REQUIRES(mMutex);
  [[nodiscard]] bool ResolveLevels(const TextStyle& style) VITREL_REQUIRES(mMutex);
  [[nodiscard]] std::vector<Run> SplitRuns() VITREL_REQUIRES(mMutex);
  void ShapeRuns(const Font& font, const std::vector<Run>& runs, LaidOutLine& out, Dropped& dropped)
      VITREL_REQUIRES(mMutex);
  [[nodiscard]] std::uint16_t FaceFor(const Font& font, char32_t codePoint, std::uint16_t previous,
                                      bool followsPrevious, Dropped& dropped) VITREL_REQUIRES(mMutex);
  void ListFallbacks(const Font& font) VITREL_REQUIRES(mMutex);
  [[nodiscard]] FontFace& FaceAt(const Font& font, std::uint16_t face) VITREL_REQUIRES(mMutex);

  FT_Library mFreeType VITREL_GUARDED_BY(mMutex) = nullptr;
  FcConfig* mConfig VITREL_GUARDED_BY(mMutex) = nullptr;
  hb_buffer_t* mBuffer VITREL_GUARDED_BY(mMutex) = nullptr;
  Scratch mScratch VITREL_GUARDED_BY(mMutex);
  std::uint64_t mNextFontId VITREL_GUARDED_BY(mMutex) = 1;
  // Faces kept for a font that loads them again, and every face still in
  // use, so that two fonts of one file and size share one.
  LruCache<std::string, std::shared_ptr<FontFace>, StringHash> mKeptFaces VITREL_GUARDED_BY(mMutex);
  std::unordered_map<std::string, std::weak_ptr<FontFace>, StringHash, std::equal_to<>> mLiveFaces
      VITREL_GUARDED_BY(mMutex);
  // Families fontconfig matched, kept (matching one costs a third of a
  // millisecond), and every font in use, so that loading a choice again
  // gives the same font.
  LruCache<std::string, Match, StringHash> mKeptMatches VITREL_GUARDED_BY(mMutex);
  std::unordered_map<std::string, std::weak_ptr<Font>, StringHash, std::equal_to<>> mLiveFonts
      VITREL_GUARDED_BY(mMutex);
  // The texts shaped last, by font and text: a caption shaped for one
  // control is not shaped again for the next.
  LruCache<ShapedKey, std::shared_ptr<const ShapedText>, ShapedKeyHash, ShapedKeyEqual> mShaped
      VITREL_GUARDED_BY(mMutex);
};

// A FreeType face at one size with its shaping font and its glyphs, shared
// by every font of its library that prints with that file at that size.
// Only its library touches it, under the library's lock; a glyph is written
// once and never changed after, so a laid-out line points at it and the
// buffer reads it without the lock.
struct FontFace {
  FontFace(FontLibrary& owner, std::string file, std::string cacheKey)
      : library(owner), path(std::move(file)), key(std::move(cacheKey)) {}
  ~FontFace();  // takes the library's lock
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  FontLibrary& library;
  const std::string path;
  const std::string key;  // in the library's lists of faces
  FT_Face face = nullptr;
  hb_font_t* shaping = nullptr;
  FT_Int32 loadFlags = FT_LOAD_DEFAULT;
  // A face of fixed sizes (a colour bitmap font) draws its nearest strike
  // scaled by this to the size asked for; a scalable face, 1.
  double scale = 1.0;
  std::unordered_map<std::uint32_t, Glyph> glyphs;  // by glyph number; elements stay in place
  std::size_t glyphBytes = 0;
};

}  // namespace vitrel::detail
