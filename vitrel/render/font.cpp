#include <vitrel/render/font.h>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>

#include <vitrel/render/utf8.h>

namespace vitrel {

struct Font::Library {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  ~Library() {
    if (face != nullptr) FT_Done_Face(face);
    if (library != nullptr) FT_Done_FreeType(library);
  }
};

namespace {

// 26.6 fixed point to whole pixels, rounding to nearest.
int FromFixed(FT_Pos value) { return static_cast<int>((value + 32) >> 6); }

}  // namespace

Font::Font(std::unique_ptr<Library> library, std::string path) : mLibrary(std::move(library)), mPath(std::move(path)) {
  const FT_Size_Metrics& metrics = mLibrary->face->size->metrics;
  mAscender = FromFixed(metrics.ascender);
  mLineHeight = FromFixed(metrics.height);
}

Font::~Font() = default;

Result<std::shared_ptr<Font>> Font::LoadFile(const std::string& path, double pointSize, int dpi) {
  if (!(pointSize > 0.0 && pointSize < 1000.0) || dpi <= 0 || dpi > 10000) {
    return InvalidArgument("font size " + std::to_string(pointSize) + " pt at " + std::to_string(dpi) + " dpi is out of range");
  }
  auto library = std::make_unique<Library>();
  if (FT_Init_FreeType(&library->library) != 0) return PlatformFailure("FreeType could not be initialised");
  if (FT_New_Face(library->library, path.c_str(), 0, &library->face) != 0) {
    return IoError("cannot open font file '" + path + "'");
  }
  const auto size = static_cast<FT_F26Dot6>(std::lround(pointSize * 64.0));
  if (FT_Set_Char_Size(library->face, 0, size, static_cast<FT_UInt>(dpi), static_cast<FT_UInt>(dpi)) != 0) {
    return Status(StatusCode::kUnsupported, "font file '" + path + "' cannot be scaled");
  }
  return std::shared_ptr<Font>(new Font(std::move(library), path));
}

Result<std::shared_ptr<Font>> Font::Load(const FontChoice& choice) {
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (config == nullptr) return PlatformFailure("fontconfig could not load its configuration");
  std::string path;
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(choice.family.c_str()));
  if (pattern != nullptr) {
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(config, pattern, &result); match != nullptr) {
      FcChar8* file = nullptr;
      if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file != nullptr) {
        path = reinterpret_cast<const char*>(file);
      }
      FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
  }
  FcConfigDestroy(config);
  if (path.empty()) return IoError("no font matches '" + choice.family + "'");
  return LoadFile(path, choice.pointSize, choice.dpi);
}

const Glyph& Font::GlyphFor(char32_t codePoint) {
  const bool ascii = codePoint < mAscii.size();
  if (ascii && mAscii[codePoint] != nullptr) return *mAscii[codePoint];
  if (auto found = mGlyphs.find(codePoint); found != mGlyphs.end()) {
    if (ascii) mAscii[codePoint] = &found->second;
    return found->second;
  }
  Glyph glyph;
  FT_Face face = mLibrary->face;
  // A code point the face lacks shows the face's own missing-glyph box.
  const FT_UInt index = FT_Get_Char_Index(face, codePoint);
  if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) == 0 && FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) == 0) {
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    glyph.width = static_cast<int>(bitmap.width);
    glyph.rows = static_cast<int>(bitmap.rows);
    glyph.advance = FromFixed(slot->advance.x);
    glyph.coverage.resize(static_cast<std::size_t>(glyph.width) * static_cast<std::size_t>(glyph.rows));
    for (int row = 0; row < glyph.rows; ++row) {
      const unsigned char* source = bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
      std::copy_n(source, glyph.width, glyph.coverage.begin() + static_cast<std::ptrdiff_t>(row) * glyph.width);
    }
  }
  return mGlyphs.emplace(codePoint, std::move(glyph)).first->second;
}

float Font::TextWidth(std::string_view utf8) {
  int widest = 0;
  ForEachLine(utf8, [&](std::string_view line) {
    int width = 0;
    for (std::size_t pos = 0; pos < line.size();) width += GlyphFor(DecodeUtf8(line, pos)).advance;
    widest = std::max(widest, width);
  });
  return static_cast<float>(widest);
}

float Font::TextHeight(std::string_view utf8) {
  int lines = 0;
  ForEachLine(utf8, [&](std::string_view) { ++lines; });
  return static_cast<float>(lines * mLineHeight);
}

}  // namespace vitrel
