#include <vitrel/render/font.h>

#include <fontconfig/fontconfig.h>
#include <fribidi.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <mutex>
#include <unordered_map>

#include <vitrel/render/utf8.h>

namespace vitrel {

namespace detail {

// A FreeType face at one size with its shaping font and its glyphs, shared
// by every font that prints with that file at that size.
struct FontFace {
  std::string path;
  FT_Face face = nullptr;
  hb_font_t* shaping = nullptr;
  std::unordered_map<std::uint32_t, Glyph> glyphs;  // by glyph number; elements stay in place

  ~FontFace();
  [[nodiscard]] bool Has(char32_t codePoint) const { return FT_Get_Char_Index(face, codePoint) != 0; }
  [[nodiscard]] const Glyph& GlyphAt(std::uint32_t index);
};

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

}  // namespace detail

namespace {

using detail::FontFace;

// What every font shares: the FreeType library, fontconfig's configuration
// (read once, when the first font is looked up by name), the faces and
// fonts loaded so far, and the shaping buffer. Fonts and faces are kept for
// the process's life once loaded, one per choice and size, so that a new
// control, or one made again, finds its font at once (matching a family
// alone costs fontconfig a third of a millisecond). One lock serialises all
// their use.
struct Machinery {
  std::recursive_mutex lock;
  FT_Library library = nullptr;
  FcConfig* config = nullptr;
  std::unordered_map<std::string, std::shared_ptr<FontFace>> faces;
  std::unordered_map<std::string, std::shared_ptr<Font>> fonts;
  hb_buffer_t* buffer = nullptr;
  // Scratch space for one line, kept between lines.
  std::vector<std::uint32_t> text;
  std::vector<FriBidiCharType> types;
  std::vector<FriBidiBracketType> brackets;
  std::vector<FriBidiLevel> levels;
  std::vector<std::uint16_t> faceOf;
  std::vector<hb_script_t> scripts;
};

Machinery& Shared() {
  static Machinery* machinery = new Machinery;  // lives as long as the process
  return *machinery;
}

// 26.6 fixed point to whole pixels, rounding to nearest.
int FromFixed(std::int64_t value) {
  return static_cast<int>(std::clamp<std::int64_t>((value + 32) >> 6, INT32_MIN, INT32_MAX));
}

Status CheckSize(double pointSize, int dpi) {
  if (!(pointSize > 0.0 && pointSize < 1000.0) || dpi <= 0 || dpi > 10000) {
    return InvalidArgument("font size " + std::to_string(pointSize) + " pt at " + std::to_string(dpi) +
                           " dpi is out of range");
  }
  return Status::Ok();
}

std::string SizeKey(double pointSize, int dpi) {
  return std::to_string(std::lround(pointSize * 64.0)) + "@" + std::to_string(dpi);
}

Result<FcConfig*> Config(Machinery& m) {
  if (m.config == nullptr) m.config = FcInitLoadConfigAndFonts();
  if (m.config == nullptr) return PlatformFailure("fontconfig could not load its configuration");
  return m.config;
}

// The face of `path` at the size, opened once while anything uses it.
Result<std::shared_ptr<FontFace>> OpenFace(Machinery& m, const std::string& path, int index, double pointSize,
                                           int dpi) {
  const std::string key = path + "\n" + std::to_string(index) + "\n" + SizeKey(pointSize, dpi);
  if (auto found = m.faces.find(key); found != m.faces.end()) return found->second;
  if (m.library == nullptr && FT_Init_FreeType(&m.library) != 0) {
    m.library = nullptr;
    return PlatformFailure("FreeType could not be initialised");
  }
  auto face = std::make_shared<FontFace>();
  face->path = path;
  if (FT_New_Face(m.library, path.c_str(), index, &face->face) != 0) {
    face->face = nullptr;
    return IoError("cannot open font file '" + path + "'");
  }
  const auto size = static_cast<FT_F26Dot6>(std::lround(pointSize * 64.0));
  if (FT_Set_Char_Size(face->face, 0, size, static_cast<FT_UInt>(dpi), static_cast<FT_UInt>(dpi)) != 0) {
    return Status(StatusCode::kUnsupported, "font file '" + path + "' cannot be scaled");
  }
  // Shaping measures with the same hinted advances that the glyphs are drawn with.
  face->shaping = hb_ft_font_create_referenced(face->face);
  hb_ft_font_set_load_flags(face->shaping, FT_LOAD_DEFAULT);
  m.faces[key] = face;
  return face;
}

bool IsControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

// Characters with no look of their own (joiners, direction marks, variation
// selectors): they stay in the font of the character before them.
bool IsDefaultIgnorable(char32_t c) {
  return c == 0x00AD || c == 0x034F || c == 0x061C || (c >= 0x115F && c <= 0x1160) || (c >= 0x17B4 && c <= 0x17B5) ||
         (c >= 0x180B && c <= 0x180F) || (c >= 0x200B && c <= 0x200F) || (c >= 0x202A && c <= 0x202E) ||
         (c >= 0x2060 && c <= 0x206F) || c == 0x3164 || (c >= 0xFE00 && c <= 0xFE0F) || c == 0xFEFF ||
         c == 0xFFA0 || (c >= 0x1BCA0 && c <= 0x1BCA3) || (c >= 0x1D173 && c <= 0x1D17A) ||
         (c >= 0xE0000 && c <= 0xE0FFF);
}

// Marks and characters with no look of their own, which shaping attaches
// to the character before them.
bool Attaches(hb_unicode_funcs_t* unicode, char32_t c) {
  switch (hb_unicode_general_category(unicode, c)) {
    case HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK:
      return true;
    default:
      return IsDefaultIgnorable(c);
  }
}

// The characters of a line that are laid out: control characters dropped,
// at most kMaxMarksPerBase attached characters after each base, and no more
// than `budget` characters, which is spent. Shaping a long run of marks
// costs far more than linear time, and no writing system stacks anywhere
// near that many on one letter.
void KeepLaidOut(std::string_view utf8, std::size_t& budget, std::vector<std::uint32_t>& text) {
  hb_unicode_funcs_t* unicode = hb_unicode_funcs_get_default();
  text.clear();
  std::size_t attached = 0;  // in a row, since the last base
  for (std::size_t pos = 0; pos < utf8.size() && text.size() < budget;) {
    const char32_t c = DecodeUtf8(utf8, pos);
    if (IsControl(c)) continue;
    if (!Attaches(unicode, c)) {
      attached = 0;
    } else if (++attached > kMaxMarksPerBase) {
      continue;
    }
    text.push_back(c);
  }
  budget -= text.size();
}

bool IsNeutralScript(hb_script_t script) {
  return script == HB_SCRIPT_COMMON || script == HB_SCRIPT_INHERITED || script == HB_SCRIPT_UNKNOWN;
}

// A run of characters shaped in one piece.
struct Run {
  std::size_t start = 0, length = 0;
  FriBidiLevel level = 0;
  std::uint16_t face = 0;
  hb_script_t script = HB_SCRIPT_COMMON;
};

}  // namespace

namespace detail {

FontFace::~FontFace() {
  std::lock_guard guard(Shared().lock);
  if (shaping != nullptr) hb_font_destroy(shaping);
  if (face != nullptr) FT_Done_Face(face);
}

const Glyph& FontFace::GlyphAt(std::uint32_t index) {
  auto [found, added] = glyphs.try_emplace(index);
  Glyph& glyph = found->second;
  if (!added) return glyph;
  if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) != 0 || FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) {
    return glyph;
  }
  const FT_GlyphSlot slot = face->glyph;
  const FT_Bitmap& bitmap = slot->bitmap;
  const bool mono = bitmap.pixel_mode == FT_PIXEL_MODE_MONO;
  if (!mono && bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) return glyph;  // a colour bitmap: nothing we can blend
  glyph.left = slot->bitmap_left;
  glyph.top = slot->bitmap_top;
  glyph.width = static_cast<int>(bitmap.width);
  glyph.rows = static_cast<int>(bitmap.rows);
  glyph.stride = (glyph.width + 7) / 8 * 8;
  glyph.coverage.assign(static_cast<std::size_t>(glyph.stride) * static_cast<std::size_t>(glyph.rows), 0);
  for (int row = 0; row < glyph.rows; ++row) {
    const unsigned char* source = bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
    std::uint8_t* target = glyph.coverage.data() + static_cast<std::ptrdiff_t>(row) * glyph.stride;
    if (mono) {
      for (int column = 0; column < glyph.width; ++column) {
        target[column] = (source[column / 8] & (0x80 >> (column % 8))) != 0 ? 255 : 0;
      }
    } else {
      std::copy_n(source, glyph.width, target);
    }
  }
  return glyph;
}

}  // namespace detail

int TextLayout::Height() const { return static_cast<int>(mShaped->lines.size()) * mFont->LineHeight(); }

Font::Font(std::shared_ptr<FontFace> face, std::string fallbackFamily, double pointSize, int dpi)
    : mFace(std::move(face)),
      mFallbackFamily(std::move(fallbackFamily)),
      mPointSize(pointSize),
      mDpi(dpi),
      mFallbacks(std::make_unique<detail::FontFallbacks>()) {
  const FT_Size_Metrics& metrics = mFace->face->size->metrics;
  mAscender = FromFixed(metrics.ascender);
  mLineHeight = FromFixed(metrics.height);
}

Font::~Font() {
  std::lock_guard guard(Shared().lock);
  mFallbacks.reset();
  mFace.reset();
}

const std::string& Font::FilePath() const { return mFace->path; }

std::string Font::FaceFile(std::uint16_t face) const { return FaceAt(face).path; }

Result<std::shared_ptr<Font>> Font::LoadFile(const std::string& path, double pointSize, int dpi) {
  VITREL_TRY(CheckSize(pointSize, dpi));
  Machinery& m = Shared();
  std::lock_guard guard(m.lock);
  const std::string key = "file\n" + path + "\n" + SizeKey(pointSize, dpi);
  if (auto found = m.fonts.find(key); found != m.fonts.end()) return found->second;
  VITREL_TRY_ASSIGN(std::shared_ptr<FontFace> face, OpenFace(m, path, 0, pointSize, dpi));
  std::string family = face->face->family_name != nullptr ? face->face->family_name : "sans-serif";
  // fontconfig's pattern syntax: a family name escapes its separators.
  std::string pattern;
  for (const char c : family) {
    if (c == ':' || c == '-' || c == ',' || c == '\\') pattern += '\\';
    pattern += c;
  }
  std::shared_ptr<Font> font(new Font(std::move(face), std::move(pattern), pointSize, dpi));
  m.fonts[key] = font;
  return font;
}

Result<std::shared_ptr<Font>> Font::Load(const FontChoice& choice) {
  VITREL_TRY(CheckSize(choice.pointSize, choice.dpi));
  Machinery& m = Shared();
  std::lock_guard guard(m.lock);
  const std::string key = "name\n" + choice.family + "\n" + SizeKey(choice.pointSize, choice.dpi);
  if (auto found = m.fonts.find(key); found != m.fonts.end()) return found->second;
  VITREL_TRY_ASSIGN(FcConfig* const config, Config(m));
  std::string path;
  int index = 0;
  if (FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(choice.family.c_str())); pattern != nullptr) {
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(config, pattern, &result); match != nullptr) {
      FcChar8* file = nullptr;
      if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file != nullptr) {
        path = reinterpret_cast<const char*>(file);
      }
      if (FcPatternGetInteger(match, FC_INDEX, 0, &index) != FcResultMatch) index = 0;
      FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
  }
  if (path.empty()) return IoError("no font matches '" + choice.family + "'");
  VITREL_TRY_ASSIGN(std::shared_ptr<FontFace> face, OpenFace(m, path, index, choice.pointSize, choice.dpi));
  std::shared_ptr<Font> font(new Font(std::move(face), choice.family, choice.pointSize, choice.dpi));
  m.fonts[key] = font;
  return font;
}

detail::FontFace& Font::FaceAt(std::uint16_t face) const {
  if (face == 0 || face > mFallbacks->faces.size() || mFallbacks->faces[face - 1] == nullptr) return *mFace;
  return *mFallbacks->faces[face - 1];
}

std::uint16_t Font::FaceFor(char32_t c, std::uint16_t previous, bool followsPrevious) const {
  if (followsPrevious && FaceAt(previous).Has(c)) return previous;
  if (mFace->Has(c)) return 0;
  detail::FontFallbacks& fallbacks = *mFallbacks;
  if (auto found = fallbacks.chosen.find(c); found != fallbacks.chosen.end()) return found->second;
  Machinery& m = Shared();
  if (!fallbacks.listed) {
    fallbacks.listed = true;
    auto config = Config(m);
    FcPattern* pattern =
        config.IsOk() ? FcNameParse(reinterpret_cast<const FcChar8*>(mFallbackFamily.c_str())) : nullptr;
    if (pattern != nullptr) {
      FcConfigSubstitute(config.Value(), pattern, FcMatchPattern);
      FcDefaultSubstitute(pattern);
      FcResult result = FcResultNoMatch;
      fallbacks.set = FcFontSort(config.Value(), pattern, FcTrue, nullptr, &result);
      FcPatternDestroy(pattern);
    }
    const int count = fallbacks.set != nullptr ? std::min(fallbacks.set->nfont, 0xFFFE) : 0;
    fallbacks.faces.resize(static_cast<std::size_t>(count));
    fallbacks.tried.resize(static_cast<std::size_t>(count));
  }
  std::uint16_t chosen = 0;  // nothing has it: the face's own missing-glyph box
  for (std::size_t k = 0; k < fallbacks.faces.size() && chosen == 0; ++k) {
    FcPattern* candidate = fallbacks.set->fonts[k];
    FcCharSet* charset = nullptr;
    if (FcPatternGetCharSet(candidate, FC_CHARSET, 0, &charset) != FcResultMatch || !FcCharSetHasChar(charset, c)) {
      continue;
    }
    if (!fallbacks.tried[k]) {
      fallbacks.tried[k] = true;
      FcChar8* file = nullptr;
      int index = 0;
      if (FcPatternGetInteger(candidate, FC_INDEX, 0, &index) != FcResultMatch) index = 0;
      if (FcPatternGetString(candidate, FC_FILE, 0, &file) == FcResultMatch && file != nullptr) {
        // At the size of the font's own face.
        auto opened = OpenFace(m, reinterpret_cast<const char*>(file), index, mPointSize, mDpi);
        if (opened.IsOk()) fallbacks.faces[k] = std::move(opened).TakeValue();
      }
    }
    if (fallbacks.faces[k] != nullptr && fallbacks.faces[k]->Has(c)) chosen = static_cast<std::uint16_t>(k + 1);
  }
  fallbacks.chosen.emplace(c, chosen);
  return chosen;
}

void Font::LayOutLine(std::string_view utf8, LaidOutLine& out, std::size_t& budget) const {
  Machinery& m = Shared();
  std::vector<std::uint32_t>& text = m.text;
  KeepLaidOut(utf8, budget, text);
  if (text.empty()) return;
  const std::size_t length = text.size();

  // The face and the script of each character. A character of no script of
  // its own (a space, a mark) goes with the one before it where it can.
  hb_unicode_funcs_t* unicode = hb_unicode_funcs_get_default();
  m.faceOf.resize(length);
  m.scripts.resize(length);
  hb_script_t last = HB_SCRIPT_INVALID;
  for (std::size_t i = 0; i < length; ++i) {
    const hb_script_t script = hb_unicode_script(unicode, text[i]);
    const bool neutral = IsNeutralScript(script);
    if (i > 0 && IsDefaultIgnorable(text[i])) {
      m.faceOf[i] = m.faceOf[i - 1];
    } else {
      m.faceOf[i] = FaceFor(text[i], i > 0 ? m.faceOf[i - 1] : 0, i > 0 && neutral);
    }
    if (!neutral) last = script;
    m.scripts[i] = neutral ? last : script;
  }
  const auto firstReal = std::find_if(m.scripts.begin(), m.scripts.end(), [](hb_script_t s) { return s != HB_SCRIPT_INVALID; });
  const hb_script_t leading = firstReal != m.scripts.end() ? *firstReal : HB_SCRIPT_COMMON;
  for (auto it = m.scripts.begin(); it != firstReal; ++it) *it = leading;

  // Embedding levels by the bidirectional algorithm, the line taken as a
  // paragraph whose direction its first strong character gives.
  m.types.resize(length);
  m.brackets.resize(length);
  m.levels.assign(length, 0);
  const auto count = static_cast<FriBidiStrIndex>(length);
  fribidi_get_bidi_types(text.data(), count, m.types.data());
  fribidi_get_bracket_types(text.data(), count, m.types.data(), m.brackets.data());
  FriBidiParType direction = FRIBIDI_PAR_ON;
  if (fribidi_get_par_embedding_levels_ex(m.types.data(), m.brackets.data(), count, &direction, m.levels.data()) == 0) {
    std::fill(m.levels.begin(), m.levels.end(), FriBidiLevel{0});
  }

  // Runs of one level, face and script, then put in display order (rule L2).
  std::vector<Run> runs;
  for (std::size_t i = 0; i < length; ++i) {
    if (runs.empty() || m.levels[i] != runs.back().level || m.faceOf[i] != runs.back().face ||
        m.scripts[i] != runs.back().script) {
      runs.push_back(Run{i, 0, m.levels[i], m.faceOf[i], m.scripts[i]});
    }
    ++runs.back().length;
  }
  int highest = 0, lowestOdd = 1000;  // above any level
  for (const Run& run : runs) {
    highest = std::max(highest, static_cast<int>(run.level));
    if ((run.level & 1) != 0) lowestOdd = std::min(lowestOdd, static_cast<int>(run.level));
  }
  for (int level = highest; level >= lowestOdd && level > 0; --level) {
    for (auto it = runs.begin(); it != runs.end();) {
      if (it->level < level) {
        ++it;
        continue;
      }
      auto end = std::find_if(it, runs.end(), [&](const Run& run) { return run.level < level; });
      std::reverse(it, end);
      it = end;
    }
  }

  if (m.buffer == nullptr) m.buffer = hb_buffer_create();
  hb_buffer_t* buffer = m.buffer;
  std::int64_t pen = 0;  // 26.6, wide enough for any caption
  for (const Run& run : runs) {
    hb_buffer_clear_contents(buffer);
    hb_buffer_add_codepoints(buffer, text.data(), static_cast<int>(length), static_cast<unsigned>(run.start),
                             static_cast<int>(run.length));
    hb_buffer_set_direction(buffer, (run.level & 1) != 0 ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    hb_buffer_set_script(buffer, run.script);
    hb_buffer_set_language(buffer, hb_language_get_default());
    FontFace& face = FaceAt(run.face);
    hb_shape(face.shaping, buffer, nullptr, 0);
    unsigned int glyphCount = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &glyphCount);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, nullptr);
    for (unsigned int g = 0; g < glyphCount; ++g) {
      PlacedGlyph placed;
      placed.glyph = &face.GlyphAt(infos[g].codepoint);
      placed.index = infos[g].codepoint;
      placed.face = run.face;
      placed.cluster = infos[g].cluster;
      placed.x = FromFixed(pen + positions[g].x_offset);
      placed.y = FromFixed(-static_cast<std::int64_t>(positions[g].y_offset));
      out.glyphs.push_back(placed);
      pen += positions[g].x_advance;
    }
  }
  out.width = FromFixed(pen);
}

std::shared_ptr<const TextLayout> Font::Layout(std::string_view utf8) const {
  auto layout = std::make_shared<TextLayout>();
  layout->mFont = shared_from_this();
  std::lock_guard guard(Shared().lock);
  for (const auto& shaped : mShapedTexts) {
    if (shaped != nullptr && shaped->text == utf8) {
      layout->mShaped = shaped;
      return layout;
    }
  }
  auto shaped = std::make_shared<detail::ShapedText>();
  shaped->text = std::string(utf8);
  std::size_t budget = kMaxLaidOutCharacters;
  ForEachLine(utf8, [&](std::string_view line) {
    LaidOutLine& laid = shaped->lines.emplace_back();
    LayOutLine(line, laid, budget);
    shaped->width = std::max(shaped->width, laid.width);
  });
  mShapedTexts[mNextShaped++ % kShapedTexts] = shaped;
  layout->mShaped = std::move(shaped);
  return layout;
}

float Font::TextWidth(std::string_view utf8) const { return static_cast<float>(Layout(utf8)->Width()); }

float Font::TextHeight(std::string_view utf8) const {
  int lines = 0;
  ForEachLine(utf8, [&](std::string_view) { ++lines; });
  return static_cast<float>(lines * mLineHeight);
}

}  // namespace vitrel
