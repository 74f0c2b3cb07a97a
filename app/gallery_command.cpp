// vitrel gallery: every style in every state on one labelled sheet.

#include <algorithm>
#include <cmath>

#include "app/commands.h"
#include "app/io.h"
#include "app/form_render.h"
#include "app/render_button.h"
#include <vitrel/render/image_io.h>
#include <vitrel/render/surface.h>

namespace vitrel::app {

namespace {

// All positions on the sheet derive from these sizes: a cell is 132 by 52 with its gap, which
// makes the sheet 842 wide and 456 high.
constexpr int kButtonWidth = 120, kButtonHeight = 40, kGap = 12;
constexpr int kLabelWidth = 170, kHeaderHeight = 28;
constexpr Color kWindow = Color::FromHex(0xC9D6E3);

// A 16 x 16 picture made on the spot: a disc with a soft edge and a lighter
// spot, so that alpha blending and placement both show.
Result<PictureRef> MakeIcon() {
  constexpr int kSide = 16;
  std::vector<std::uint8_t> rgba;
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      // Distances are measured from pixel centres to the middle of the square, so the disc is
      // symmetric.
      const double dx = x + 0.5 - kSide / 2.0, dy = y + 0.5 - kSide / 2.0;
      const double distance = std::sqrt(dx * dx + dy * dy);
      // The disc is opaque up to 6.5 pixels from the centre and fades to nothing at 7.5; the
      // corner pixel, about 10.6 away, is fully transparent.
      const double alpha = std::clamp(7.5 - distance, 0.0, 1.0);
      // The highlight peaks 3 pixels left of and above the centre and fades out over 8 pixels. At
      // x = 4, y = 4 it is about 0.91, giving a red of 176. At full light the channels reach 190,
      // 240 and 120, so the casts cannot overflow.
      const double light = std::clamp(1.0 - std::hypot(dx + 3, dy + 3) / 8.0, 0.0, 1.0);
      rgba.push_back(static_cast<std::uint8_t>(40 + 150 * light));
      rgba.push_back(static_cast<std::uint8_t>(140 + 100 * light));
      rgba.push_back(static_cast<std::uint8_t>(60 + 60 * light));
      rgba.push_back(static_cast<std::uint8_t>(std::lround(255 * alpha)));
    }
  }
  VITREL_TRY_ASSIGN(const auto bytes, EncodePngRgba(kSide, kSide, rgba));
  return Picture::Decode(bytes, "gallery icon");
}

// Both coordinates are set before each print, so a label does not depend on where the previous one
// ended.
Status Label(Surface& sheet, int x, int y, std::string_view text) {
  VITREL_TRY(sheet.SetCurrentX(static_cast<float>(x)));
  VITREL_TRY(sheet.SetCurrentY(static_cast<float>(y)));
  return sheet.Print(text);
}

}  // namespace

Result<Image> RenderGallery() {
  VITREL_TRY_ASSIGN(std::shared_ptr<Font> font, Font::Load());
  VITREL_TRY_ASSIGN(const PictureRef icon, MakeIcon());
  constexpr eStyle styles[] = {eStyle::XP_Button, eStyle::XP_ToolBarButton, eStyle::Crystal, eStyle::IceBlock};
  constexpr eState states[] = {eState::eNormal, eState::ePressed, eState::eFocus, eState::eHover, eState::eChecked};

  // The surface is used for the background and labels only. Its pixels are then taken as an image
  // and the buttons go onto that, so anything printed on the sheet later would not appear in the
  // result.
  Surface sheet(nullptr, font);
  VITREL_TRY(sheet.SetWidth(kLabelWidth + 5 * (kButtonWidth + kGap) + kGap));
  VITREL_TRY(sheet.SetHeight(kHeaderHeight + 8 * (kButtonHeight + kGap) + kGap));
  VITREL_TRY(sheet.SetBackColor(kWindow));
  VITREL_TRY(sheet.SetForeColor(Color()));
  // labels first, on the sheet itself
  const auto left = [](int column) { return kLabelWidth + column * (kButtonWidth + kGap) + kGap; };
  // Row 0 starts at 28 + 12 = 40 and row 7 at 404; that last row ends at 444, and the closing gap
  // fills the height of 456.
  const auto top = [](int row) { return kHeaderHeight + row * (kButtonHeight + kGap) + kGap; };
  for (int column = 0; column < 5; ++column) VITREL_TRY(Label(sheet, left(column), 8, *NameOf(states[column])));
  for (int row = 0; row < 8; ++row) {
    // Rows come in pairs per style, the odd one with the picture: row 5 is styles[2], Crystal,
    // with " + picture" added. The same halving picks the style of the buttons below, so labels
    // and buttons stay in step.
    const std::string label = std::string(*NameOf(styles[row / 2])) + (row % 2 == 1 ? " + picture" : "");
    VITREL_TRY(Label(sheet, kGap, top(row) + (kButtonHeight - font->LineHeight()) / 2, label));
  }
  // then the buttons, each on the sheet's colour as its container
  Image image = sheet.Pixels();
  for (int row = 0; row < 8; ++row) {
    for (int column = 0; column < 5; ++column) {
      ButtonSetup setup;
      setup.size = {kButtonWidth, kButtonHeight};
      setup.buttonStyle = styles[row / 2];
      setup.state = states[column];
      setup.caption = "Vitrel";
      setup.parentColor = kWindow;
      setup.font = font;
      if (row % 2 == 1) {
        setup.picture = icon;
        setup.pictureAlignment = eAlignment::PIC_LEFT;
      }
      // An error abandons the whole sheet, whereas a successful result without an image just
      // leaves its cell in the window colour.
      VITREL_TRY_ASSIGN(std::optional<Image> button, DrawButton(setup));
      if (button) Composite(image, *button, left(column), top(row));
    }
  }
  return image;
}

Command AddGalleryCommand(CLI::App& app) {
  // The option writes into this string during parsing, after this function has returned; the
  // runner's copy of the pointer keeps it alive.
  auto output = std::make_shared<std::string>();
  CLI::App* gallery = app.add_subcommand(
      "gallery", "Draw every style in every state, with and without a picture, on one labelled sheet.");
  AddOutputOption(*gallery, *output);
  return {gallery, [output] {
            auto image = RenderGallery();
            if (!image.IsOk()) return Fail(image.GetStatus().Message());
            // The input list is empty because this command reads no file.
            const Status written = WriteOutputImage(image.Value(), *output, MaskOutput::kKeep, {});
            if (!written.IsOk()) return Fail(written.Message());
            return 0;
          }};
}

}  // namespace vitrel::app
