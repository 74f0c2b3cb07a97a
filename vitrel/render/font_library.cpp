#include <vitrel/render/font_library.h>

#include <hb-ft.h>

#include <algorithm>
#include <cmath>

#include <vitrel/render/utf8.h>

namespace vitrel::detail {

namespace {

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

// What of a style changes the face fontconfig chooses, the glyphs or the
// layout, for the keys of fonts and matches; empty for the defaults.
std::string MatchKey(const TextStyle& style) {
  if (style.weight == 0 && style.stretch == 0) return {};
  return "\nw" + std::to_string(style.weight) + "s" + std::to_string(style.stretch);
}

std::string StyleKey(const TextStyle& style) {
  if (style == TextStyle{}) return {};
  return MatchKey(style) + "\n" + std::to_string(style.letterSpacing) + " " +
         std::to_string(style.letterSpacingPercent) + " " + std::to_string(style.wordSpacing) + " " +
         std::to_string(style.kerning) + std::to_string(style.underline) + std::to_string(style.strikeOut) +
         std::to_string(static_cast<int>(style.hinting)) + std::to_string(static_cast<int>(style.direction)) +
         std::to_string(static_cast<int>(style.neutralDirection));
}

// The style with each value within its range (a NaN at its default), so
// that no caption's layout overflows.
TextStyle Sanitised(TextStyle style) {
  const auto within = [](double value, double low, double high, double otherwise) {
    return std::isnan(value) ? otherwise : std::clamp(value, low, high);
  };
  style.weight = style.weight <= 0 ? 0 : std::min(style.weight, 1000);
  style.stretch = style.stretch <= 0 ? 0 : std::clamp(style.stretch, 50, 200);
  style.letterSpacing = within(style.letterSpacing, -1000.0, 1000.0, 0.0);
  style.letterSpacingPercent = within(style.letterSpacingPercent, 1.0, 1000.0, 100.0);
  style.wordSpacing = within(style.wordSpacing, -1000.0, 1000.0, 0.0);
  if (style.hinting > Hinting::kFull) style.hinting = Hinting::kDefault;
  if (style.direction > ParagraphDirection::kRightToLeft) style.direction = ParagraphDirection::kAuto;
  if (style.neutralDirection != ParagraphDirection::kRightToLeft) {
    style.neutralDirection = ParagraphDirection::kLeftToRight;
  }
  return style;
}

FT_Int32 LoadFlagsFor(Hinting hinting) {
  switch (hinting) {
    case Hinting::kNone: return FT_LOAD_NO_HINTING;
    case Hinting::kVertical: return FT_LOAD_TARGET_LIGHT;
    case Hinting::kFull: return FT_LOAD_TARGET_NORMAL;
    case Hinting::kDefault: break;
  }
  return FT_LOAD_DEFAULT;
}

// fontconfig's pattern for a family name, with the style's weight and
// width in place of any the name gives.
FcPattern* PatternFor(const std::string& family, const TextStyle& style) {
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str()));
  if (pattern == nullptr) return nullptr;
  if (style.weight > 0) {
    FcPatternDel(pattern, FC_WEIGHT);
    FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(style.weight));
  }
  if (style.stretch > 0) {
    FcPatternDel(pattern, FC_WIDTH);
    FcPatternAddInteger(pattern, FC_WIDTH, style.stretch);
  }
  return pattern;
}

// A colour bitmap, premultiplied BGRA, scaled by `scale` into `glyph` by
// averaging the source pixels each target pixel covers.
void ScaleColourBitmap(const FT_Bitmap& bitmap, double scale, Glyph& glyph) {
  const int sourceWidth = static_cast<int>(bitmap.width), sourceRows = static_cast<int>(bitmap.rows);
  glyph.width = std::max(1, static_cast<int>(std::lround(sourceWidth * scale)));
  glyph.rows = std::max(1, static_cast<int>(std::lround(sourceRows * scale)));
  glyph.stride = glyph.width;
  glyph.colour.assign(static_cast<std::size_t>(glyph.width) * static_cast<std::size_t>(glyph.rows), 0);
  for (int row = 0; row < glyph.rows; ++row) {
    const int top = row * sourceRows / glyph.rows;
    const int bottom = std::max(top + 1, (row + 1) * sourceRows / glyph.rows);
    for (int column = 0; column < glyph.width; ++column) {
      const int left = column * sourceWidth / glyph.width;
      const int right = std::max(left + 1, (column + 1) * sourceWidth / glyph.width);
      std::uint32_t sum[4] = {0, 0, 0, 0};  // blue, green, red, alpha
      for (int y = top; y < bottom; ++y) {
        const unsigned char* pixel = bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch + left * 4;
        for (int x = left; x < right; ++x, pixel += 4) {
          for (int c = 0; c < 4; ++c) sum[c] += pixel[c];
        }
      }
      const auto count = static_cast<std::uint32_t>((bottom - top) * (right - left));
      std::uint32_t argb = 0;
      for (int c = 0; c < 4; ++c) argb |= ((sum[c] + count / 2) / count) << (8 * c);
      glyph.colour[static_cast<std::size_t>(row) * static_cast<std::size_t>(glyph.width) + column] = argb;
    }
  }
}

std::size_t ShapedBytes(const ShapedText& shaped) {
  std::size_t bytes = sizeof shaped + sizeof(ShapedKey) + 2 * shaped.text.capacity();  // the text, and its key
  for (const LaidOutLine& line : shaped.lines) bytes += sizeof line + line.glyphs.capacity() * sizeof(PlacedGlyph);
  return bytes;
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

}  // namespace

// A run of characters shaped in one piece.
struct FontLibrary::Run {
  std::size_t start = 0, length = 0;
  FriBidiLevel level = 0;
  std::uint16_t face = 0;
  hb_script_t script = HB_SCRIPT_COMMON;
};

FontLibrary::FontLibrary(const FontBudgets& budgets)
    : mKeptFaces(budgets.faces), mKeptMatches(budgets.fonts), mShaped(budgets.shapedTexts) {}

FontLibrary::~FontLibrary() {
  // Every font is gone (each holds its library); the faces kept for a
  // later font close before FreeType does.
  mKeptFaces = LruCache<std::string, std::shared_ptr<FontFace>, StringHash>(0);
  if (mBuffer != nullptr) hb_buffer_destroy(mBuffer);
  if (mConfig != nullptr) FcConfigDestroy(mConfig);
  if (mFreeType != nullptr) FT_Done_FreeType(mFreeType);
}

const std::shared_ptr<FontLibrary>& FontLibrary::Shared() {
  static const std::shared_ptr<FontLibrary> library = Make();
  return library;
}

std::shared_ptr<FontLibrary> FontLibrary::Make(const FontBudgets& budgets) {
  return std::shared_ptr<FontLibrary>(new FontLibrary(budgets));
}

Result<FcConfig*> FontLibrary::Config() {
  if (mConfig == nullptr) mConfig = FcInitLoadConfigAndFonts();
  if (mConfig == nullptr) return PlatformFailure("fontconfig could not load its configuration");
  return mConfig;
}

Result<FontLibrary::Match> FontLibrary::MatchFamily(const std::string& family, const TextStyle& style) {
  const std::string key = family + MatchKey(style);
  if (Match* kept = mKeptMatches.Find(key); kept != nullptr) return *kept;
  VITREL_TRY_ASSIGN(FcConfig* const config, Config());
  Match match;
  if (FcPattern* pattern = PatternFor(family, style); pattern != nullptr) {
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    if (FcPattern* found = FcFontMatch(config, pattern, &result); found != nullptr) {
      FcChar8* file = nullptr;
      if (FcPatternGetString(found, FC_FILE, 0, &file) == FcResultMatch && file != nullptr) {
        match.path = reinterpret_cast<const char*>(file);
      }
      if (FcPatternGetInteger(found, FC_INDEX, 0, &match.index) != FcResultMatch) match.index = 0;
      FcPatternDestroy(found);
    }
    FcPatternDestroy(pattern);
  }
  if (match.path.empty()) return IoError("no font matches '" + family + "'");
  std::vector<Match> dropped;
  mKeptMatches.Put(key, match, sizeof match + key.size() + match.path.size(), dropped);
  return match;
}

Result<std::shared_ptr<FontFace>> FontLibrary::OpenFace(const std::string& path, int index, double pointSize,
                                                        int dpi, Hinting hinting, Dropped& dropped) {
  std::string key = path + "\n" + std::to_string(index) + "\n" + SizeKey(pointSize, dpi);
  if (hinting != Hinting::kDefault) key += "\nh" + std::to_string(static_cast<int>(hinting));
  if (std::shared_ptr<FontFace>* kept = mKeptFaces.Find(key); kept != nullptr) return *kept;
  if (const auto live = mLiveFaces.find(key); live != mLiveFaces.end()) {
    if (std::shared_ptr<FontFace> face = live->second.lock(); face != nullptr) {
      mKeptFaces.Put(std::move(key), face, BytesOf(*face), dropped);
      return face;
    }
  }
  if (mFreeType == nullptr && FT_Init_FreeType(&mFreeType) != 0) {
    mFreeType = nullptr;
    return PlatformFailure("FreeType could not be initialised");
  }
  auto face = std::make_shared<FontFace>(*this, path, key);
  // A face that fails to open goes after the lock is released, as it takes
  // the lock to close.
  dropped.push_back(face);
  if (FT_New_Face(mFreeType, path.c_str(), index, &face->face) != 0) {
    face->face = nullptr;
    return IoError("cannot open font file '" + path + "'");
  }
  face->loadFlags = LoadFlagsFor(hinting);
  FT_Face ft = face->face;
  if (!FT_IS_SCALABLE(ft) && ft->num_fixed_sizes > 0) {
    // Bitmaps at fixed sizes: the smallest strike at least as large as the
    // size asked for (else the largest), scaled to it when drawn.
    const double wanted = pointSize * dpi / 72.0;  // pixels to the em
    int best = 0;
    for (int i = 0; i < ft->num_fixed_sizes; ++i) {
      const double ppem = ft->available_sizes[i].y_ppem / 64.0, bestPpem = ft->available_sizes[best].y_ppem / 64.0;
      if ((ppem >= wanted && (bestPpem < wanted || ppem < bestPpem)) || (bestPpem < wanted && ppem > bestPpem)) {
        best = i;
      }
    }
    if (FT_Select_Size(ft, best) != 0 || ft->available_sizes[best].y_ppem <= 0) {
      return Status(StatusCode::kUnsupported, "font file '" + path + "' has no usable size");
    }
    face->scale = wanted / (ft->available_sizes[best].y_ppem / 64.0);
    face->loadFlags |= FT_LOAD_COLOR;
  } else {
    const auto size = static_cast<FT_F26Dot6>(std::lround(pointSize * 64.0));
    if (FT_Set_Char_Size(ft, 0, size, static_cast<FT_UInt>(dpi), static_cast<FT_UInt>(dpi)) != 0) {
      return Status(StatusCode::kUnsupported, "font file '" + path + "' cannot be scaled");
    }
  }
  // Shaping measures with the same hinted advances that the glyphs are drawn with.
  face->shaping = hb_ft_font_create_referenced(ft);
  hb_ft_font_set_load_flags(face->shaping, face->loadFlags);
  mLiveFaces[key] = face;
  mKeptFaces.Put(std::move(key), face, BytesOf(*face), dropped);
  return face;
}

void FontLibrary::ForgetFace(const std::string& key) {
  if (const auto live = mLiveFaces.find(key); live != mLiveFaces.end() && live->second.expired()) {
    mLiveFaces.erase(live);
  }
}

std::shared_ptr<Font> FontLibrary::LiveFont(const std::string& key) {
  const auto live = mLiveFonts.find(key);
  return live != mLiveFonts.end() ? live->second.lock() : nullptr;
}

std::shared_ptr<Font> FontLibrary::AddFont(std::string key, std::shared_ptr<FontFace> face, std::string family,
                                           double pointSize, int dpi, const TextStyle& style) {
  std::shared_ptr<Font> font(
      new Font(shared_from_this(), key, mNextFontId++, std::move(face), std::move(family), pointSize, dpi, style));
  mLiveFonts[std::move(key)] = font;
  return font;
}

Result<std::shared_ptr<Font>> FontLibrary::LoadFile(const std::string& path, double pointSize, int dpi,
                                                    const TextStyle& asked) {
  VITREL_TRY(CheckSize(pointSize, dpi));
  const TextStyle style = Sanitised(asked);
  Dropped dropped;  // let go after the lock
  MutexLock lock(mMutex);
  std::string key = "file\n" + path + "\n" + SizeKey(pointSize, dpi) + StyleKey(style);
  if (std::shared_ptr<Font> font = LiveFont(key); font != nullptr) return font;
  VITREL_TRY_ASSIGN(std::shared_ptr<FontFace> face, OpenFace(path, 0, pointSize, dpi, style.hinting, dropped));
  std::string family = face->face->family_name != nullptr ? face->face->family_name : "sans-serif";
  // fontconfig's pattern syntax: a family name escapes its separators.
  std::string pattern;
  for (const char c : family) {
    if (c == ':' || c == '-' || c == ',' || c == '\\') pattern += '\\';
    pattern += c;
  }
  return AddFont(std::move(key), std::move(face), std::move(pattern), pointSize, dpi, style);
}

Result<std::shared_ptr<Font>> FontLibrary::Load(const FontChoice& choice, const TextStyle& asked) {
  VITREL_TRY(CheckSize(choice.pointSize, choice.dpi));
  const TextStyle style = Sanitised(asked);
  Dropped dropped;  // let go after the lock
  MutexLock lock(mMutex);
  std::string key = "name\n" + choice.family + "\n" + SizeKey(choice.pointSize, choice.dpi) + StyleKey(style);
  if (std::shared_ptr<Font> font = LiveFont(key); font != nullptr) return font;
  VITREL_TRY_ASSIGN(const Match match, MatchFamily(choice.family, style));
  VITREL_TRY_ASSIGN(std::shared_ptr<FontFace> face, OpenFace(match.path, match.index, choice.pointSize, choice.dpi,
                                                             style.hinting, dropped));
  return AddFont(std::move(key), std::move(face), choice.family, choice.pointSize, choice.dpi, style);
}

void FontLibrary::Forget(const Font& font) {
  std::vector<std::shared_ptr<const ShapedText>> shaped;
  MutexLock lock(mMutex);
  if (const auto live = mLiveFonts.find(font.mKey); live != mLiveFonts.end() && live->second.expired()) {
    mLiveFonts.erase(live);
  }
  mShaped.DropIf([&](const ShapedKey& key) { return key.font == font.mId; }, shaped);
  if (font.mFallbacks->set != nullptr) FcFontSetDestroy(font.mFallbacks->set);
  font.mFallbacks->set = nullptr;
}

std::string FontLibrary::FaceFile(const Font& font, std::uint16_t face) {
  MutexLock lock(mMutex);
  return FaceAt(font, face).path;
}

FontLibrary::Usage FontLibrary::Held() {
  MutexLock lock(mMutex);
  return Usage{mKeptFaces.Size(),  mKeptFaces.Bytes(), mKeptMatches.Size(),
               mKeptMatches.Bytes(), mShaped.Size(),    mShaped.Bytes()};
}

std::shared_ptr<const ShapedText> FontLibrary::Shape(const Font& font, std::string_view utf8) {
  Dropped faces;  // let go after the lock
  std::vector<std::shared_ptr<const ShapedText>> texts;
  MutexLock lock(mMutex);
  // A caption drawn again allocates nothing here.
  if (std::shared_ptr<const ShapedText>* kept = mShaped.Find(ShapedKeyView{font.mId, utf8}); kept != nullptr) {
    return *kept;
  }
  std::vector<std::string_view> lines;
  ForEachLine(utf8, [&](std::string_view line) { lines.push_back(line); });
  auto shaped = std::make_shared<ShapedText>();
  shaped->text = std::string(utf8);
  std::size_t budget = kMaxLaidOutCharacters;
  std::vector<bool> rightToLeft;
  for (const std::string_view line : lines) {
    LaidOutLine& laid = shaped->lines.emplace_back();
    rightToLeft.push_back(LayOutLine(font, line, laid, budget, faces));
    if (laid.width > 0 && font.mStyle.underline) laid.bars.push_back(font.mUnderline);
    if (laid.width > 0 && font.mStyle.strikeOut) laid.bars.push_back(font.mStrikeOut);
    shaped->width = std::max(shaped->width, laid.width);
  }
  // A right-to-left paragraph starts at the right: its line ends where the
  // widest line does.
  for (std::size_t i = 0; i < shaped->lines.size(); ++i) {
    if (rightToLeft[i]) shaped->lines[i].left = shaped->width - shaped->lines[i].width;
  }
  mShaped.Put(ShapedKey{font.mId, shaped->text}, shaped, ShapedBytes(*shaped), texts);
  return shaped;
}

bool FontLibrary::Has(const FontFace& face, char32_t codePoint) const {
  return FT_Get_Char_Index(face.face, codePoint) != 0;
}

std::size_t FontLibrary::BytesOf(const FontFace& face) const {
  constexpr std::size_t kOpenFace = std::size_t{64} << 10;
  return kOpenFace + face.glyphBytes + face.glyphs.size() * (sizeof(Glyph) + 2 * sizeof(void*));
}

const Glyph& FontLibrary::GlyphOf(FontFace& face, std::uint32_t index, Dropped& dropped) {
  auto [found, added] = face.glyphs.try_emplace(index);
  Glyph& glyph = found->second;
  if (!added) return glyph;
  FT_Face ft = face.face;
  if (FT_Load_Glyph(ft, index, face.loadFlags) != 0 || FT_Render_Glyph(ft->glyph, FT_RENDER_MODE_NORMAL) != 0) {
    return glyph;
  }
  const FT_GlyphSlot slot = ft->glyph;
  const FT_Bitmap& bitmap = slot->bitmap;
  if (bitmap.pixel_mode == FT_PIXEL_MODE_BGRA) {
    if (bitmap.width == 0 || bitmap.rows == 0) return glyph;
    ScaleColourBitmap(bitmap, face.scale, glyph);
    glyph.left = static_cast<int>(std::lround(slot->bitmap_left * face.scale));
    glyph.top = static_cast<int>(std::lround(slot->bitmap_top * face.scale));
    face.glyphBytes += glyph.colour.size() * sizeof(std::uint32_t);
    mKeptFaces.Recharge(face.key, BytesOf(face), dropped);
    return glyph;
  }
  const bool mono = bitmap.pixel_mode == FT_PIXEL_MODE_MONO;
  if (!mono && bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) return glyph;  // no other kind of bitmap blends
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
  face.glyphBytes += glyph.coverage.size();
  mKeptFaces.Recharge(face.key, BytesOf(face), dropped);
  return glyph;
}

FontFace& FontLibrary::FaceAt(const Font& font, std::uint16_t face) {
  const FontFallbacks& fallbacks = *font.mFallbacks;
  if (face == 0 || face > fallbacks.faces.size() || fallbacks.faces[face - 1] == nullptr) return *font.mFace;
  return *fallbacks.faces[face - 1];
}

void FontLibrary::ListFallbacks(const Font& font) {
  FontFallbacks& fallbacks = *font.mFallbacks;
  fallbacks.listed = true;
  auto config = Config();
  FcPattern* pattern = config.IsOk() ? PatternFor(font.mFallbackFamily, font.mStyle) : nullptr;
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

std::uint16_t FontLibrary::FaceFor(const Font& font, char32_t c, std::uint16_t previous, bool followsPrevious,
                                   Dropped& dropped) {
  if (followsPrevious && Has(FaceAt(font, previous), c)) return previous;
  if (Has(*font.mFace, c)) return 0;
  FontFallbacks& fallbacks = *font.mFallbacks;
  if (auto found = fallbacks.chosen.find(c); found != fallbacks.chosen.end()) return found->second;
  if (!fallbacks.listed) ListFallbacks(font);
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
        auto opened = OpenFace(reinterpret_cast<const char*>(file), index, font.mPointSize, font.mDpi,
                               font.mStyle.hinting, dropped);
        if (opened.IsOk()) fallbacks.faces[k] = std::move(opened).TakeValue();
      }
    }
    if (fallbacks.faces[k] != nullptr && Has(*fallbacks.faces[k], c)) chosen = static_cast<std::uint16_t>(k + 1);
  }
  fallbacks.chosen.emplace(c, chosen);
  return chosen;
}

// The face and the script of each character. A character of no script of
// its own (a space, a mark) goes with the one before it where it can.
void FontLibrary::ChooseFacesAndScripts(const Font& font, Dropped& dropped) {
  Scratch& m = mScratch;
  const std::size_t length = m.text.size();
  hb_unicode_funcs_t* unicode = hb_unicode_funcs_get_default();
  m.faceOf.resize(length);
  m.scripts.resize(length);
  hb_script_t last = HB_SCRIPT_INVALID;
  for (std::size_t i = 0; i < length; ++i) {
    const hb_script_t script = hb_unicode_script(unicode, m.text[i]);
    const bool neutral = IsNeutralScript(script);
    if (i > 0 && IsDefaultIgnorable(m.text[i])) {
      m.faceOf[i] = m.faceOf[i - 1];
    } else {
      m.faceOf[i] = FaceFor(font, m.text[i], i > 0 ? m.faceOf[i - 1] : 0, i > 0 && neutral, dropped);
    }
    if (!neutral) last = script;
    m.scripts[i] = neutral ? last : script;
  }
  const auto firstReal =
      std::find_if(m.scripts.begin(), m.scripts.end(), [](hb_script_t s) { return s != HB_SCRIPT_INVALID; });
  const hb_script_t leading = firstReal != m.scripts.end() ? *firstReal : HB_SCRIPT_COMMON;
  for (auto it = m.scripts.begin(); it != firstReal; ++it) *it = leading;
}

// Embedding levels by the bidirectional algorithm, the line taken as a
// paragraph of the style's direction.
bool FontLibrary::ResolveLevels(const TextStyle& style) {
  Scratch& m = mScratch;
  const std::size_t length = m.text.size();
  m.types.resize(length);
  m.brackets.resize(length);
  m.levels.assign(length, 0);
  const auto count = static_cast<FriBidiStrIndex>(length);
  fribidi_get_bidi_types(m.text.data(), count, m.types.data());
  fribidi_get_bracket_types(m.text.data(), count, m.types.data(), m.brackets.data());
  FriBidiParType direction = FRIBIDI_PAR_ON;  // the first strong character's, else left to right
  if (style.direction == ParagraphDirection::kLeftToRight) {
    direction = FRIBIDI_PAR_LTR;
  } else if (style.direction == ParagraphDirection::kRightToLeft) {
    direction = FRIBIDI_PAR_RTL;
  } else if (style.neutralDirection == ParagraphDirection::kRightToLeft) {
    direction = FRIBIDI_PAR_WRTL;
  }
  if (fribidi_get_par_embedding_levels_ex(m.types.data(), m.brackets.data(), count, &direction, m.levels.data()) == 0) {
    std::fill(m.levels.begin(), m.levels.end(), FriBidiLevel{0});
    return false;
  }
  return FRIBIDI_IS_RTL(direction);
}

// Runs of one level, face and script, then put in display order (rule L2).
std::vector<FontLibrary::Run> FontLibrary::SplitRuns() {
  const Scratch& m = mScratch;
  std::vector<Run> runs;
  for (std::size_t i = 0; i < m.text.size(); ++i) {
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
  return runs;
}

// Each run shaped in its face, its glyphs placed one after another.
void FontLibrary::ShapeRuns(const Font& font, const std::vector<Run>& runs, LaidOutLine& out, Dropped& dropped) {
  const std::vector<std::uint32_t>& text = mScratch.text;
  if (mBuffer == nullptr) mBuffer = hb_buffer_create();
  hb_buffer_t* buffer = mBuffer;
  const TextStyle& style = font.mStyle;
  const auto letterSpacing = static_cast<std::int64_t>(std::llround(style.letterSpacing * 64.0));
  const auto wordSpacing = static_cast<std::int64_t>(std::llround(style.wordSpacing * 64.0));
  const bool scaled = style.letterSpacingPercent != 100.0;
  const bool spaced = letterSpacing != 0 || wordSpacing != 0;
  const hb_feature_t noKerning{HB_TAG('k', 'e', 'r', 'n'), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END};
  std::int64_t pen = 0;  // 26.6, wide enough for any caption
  for (const Run& run : runs) {
    hb_buffer_clear_contents(buffer);
    hb_buffer_add_codepoints(buffer, text.data(), static_cast<int>(text.size()), static_cast<unsigned>(run.start),
                             static_cast<int>(run.length));
    hb_buffer_set_direction(buffer, (run.level & 1) != 0 ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    hb_buffer_set_script(buffer, run.script);
    hb_buffer_set_language(buffer, hb_language_get_default());
    FontFace& face = FaceAt(font, run.face);
    hb_shape(face.shaping, buffer, style.kerning ? nullptr : &noKerning, style.kerning ? 0 : 1);
    unsigned int glyphCount = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &glyphCount);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, nullptr);
    for (unsigned int g = 0; g < glyphCount; ++g) {
      PlacedGlyph placed;
      placed.glyph = &GlyphOf(face, infos[g].codepoint, dropped);
      placed.index = infos[g].codepoint;
      placed.face = run.face;
      placed.cluster = infos[g].cluster;
      std::int64_t advance = positions[g].x_advance, dx = positions[g].x_offset, dy = positions[g].y_offset;
      if (face.scale != 1.0) {
        advance = std::llround(static_cast<double>(advance) * face.scale);
        dx = std::llround(static_cast<double>(dx) * face.scale);
        dy = std::llround(static_cast<double>(dy) * face.scale);
      }
      placed.x = FromFixed(pen + dx);
      placed.y = FromFixed(-dy);
      out.glyphs.push_back(placed);
      if (scaled) advance = std::llround(static_cast<double>(advance) * style.letterSpacingPercent / 100.0);
      if (spaced && (g + 1 == glyphCount || infos[g + 1].cluster != infos[g].cluster)) {
        // The cluster's last glyph: the spacing after it.
        advance += letterSpacing;
        const char32_t c = text[infos[g].cluster];
        if (c == U' ' || c == 0x00A0 || c == 0x3000) advance += wordSpacing;
      }
      pen += advance;
    }
  }
  out.width = FromFixed(pen);
}

bool FontLibrary::LayOutLine(const Font& font, std::string_view utf8, LaidOutLine& out, std::size_t& budget,
                             Dropped& dropped) {
  KeepLaidOut(utf8, budget, mScratch.text);
  if (mScratch.text.empty()) return false;
  ChooseFacesAndScripts(font, dropped);
  const bool rightToLeft = ResolveLevels(font.mStyle);
  ShapeRuns(font, SplitRuns(), out, dropped);
  return rightToLeft;
}

}  // namespace vitrel::detail
