// vitrel render: one button, one PNG.

#include <iostream>
#include <string>

#include "app/commands.h"
#include "app/io.h"
#include "app/options.h"
#include "app/render_button.h"
#include <vitrel/control/properties.h>
#include <vitrel/document/form_document.h>
#include <vitrel/render/image_io.h>
#include <vitrel/render/styles.h>

namespace vitrel::app {

namespace {

struct RenderArguments {
  std::string style, state = "normal", size = "195x119", align, picture, output, form, button;
  // Options that override a form's values only when given.
  CLI::Option* stateOption = nullptr;
  CLI::Option* sizeOption = nullptr;
  std::optional<std::string> caption;
  std::string colorUp, colorDown, colorHover, colorBright, parentColor;
  bool checked = false;
  bool keepMask = false;
  bool strict = false;
  std::int64_t maxPixels = kDefaultPixelBudget;
};


// A form document's entry as the starting point: its properties, size and
// state, with the window as its container.
Status ApplyForm(const RenderArguments& args, ButtonSetup& setup) {
  FormReadOptions options = ReadOptions(args.strict, args.maxPixels);
  // Only the button drawn has its picture decoded.
  if (args.button.empty()) {
    options.onlyFirstButton = true;
  } else {
    options.onlyButton = args.button;
  }
  VITREL_TRY_ASSIGN(const auto bytes, ReadInput(args.form, InputKind::kFile));
  VITREL_TRY_ASSIGN(const FormDocument form,
                    ParseForm(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                              args.form == "-" ? "standard input" : args.form, options));
  const FormButton* button = args.button.empty() ? (form.buttons.empty() ? nullptr : &form.buttons.front())
                                                 : form.Find(args.button);
  if (button == nullptr) {
    return InvalidArgument(Printable(args.form) + ": " +
                           (args.button.empty() ? std::string("has no buttons") : "has no button named " + Quoted(args.button)));
  }
  setup.size = {button->width, button->height};
  setup.state = button->state;
  setup.parentColor = form.window.backColor;
  setup.stored = button->properties;
  return Status::Ok();
}

// The container's colour: "none", or a colour.
Result<Color> ParseParentColor(std::string_view text) {
  if (text == "none") return Color();
  return ParseColor(text);
}

// Turns the options into a button; the first bad value ends it.
Result<ButtonSetup> ToSetup(const RenderArguments& args) {
  ButtonSetup setup;
  if (!args.form.empty()) {
    VITREL_TRY(ApplyForm(args, setup));
  } else if (!args.button.empty()) {
    return InvalidArgument("--button names a button of a form: give --form FILE too");
  }
  const bool fromForm = !args.form.empty();
  if (!fromForm || args.sizeOption->count() > 0) {
    VITREL_TRY_ASSIGN(setup.size, ParseSize(args.size));
  }
  if (!fromForm || args.stateOption->count() > 0) {
    VITREL_TRY_ASSIGN(setup.state, ParseState(args.state));
  }
  if (!args.style.empty()) {
    VITREL_TRY_ASSIGN(setup.style, ParseStyle(args.style));
  }
  if (!args.align.empty()) {
    VITREL_TRY_ASSIGN(setup.alignment, ParseAlignment(args.align));
  }
  setup.caption = args.caption;
  const std::pair<const std::string*, std::optional<Color>*> colors[] = {
      {&args.colorUp, &setup.colorButtonUp},
      {&args.colorDown, &setup.colorButtonDown},
      {&args.colorHover, &setup.colorButtonHover},
      {&args.colorBright, &setup.colorBright},
  };
  for (const auto& [text, color] : colors) {
    if (text->empty()) continue;
    VITREL_TRY_ASSIGN(*color, ParseColor(*text));
  }
  if (args.parentColor == "none") {
    setup.parentColor = std::nullopt;
  } else if (!args.parentColor.empty()) {
    VITREL_TRY_ASSIGN(setup.parentColor, ParseColor(args.parentColor));
  }
  setup.checked = args.checked;
  if (args.picture == "-") {
    VITREL_TRY_ASSIGN(const auto bytes, ReadInput(args.picture, InputKind::kStream));
    VITREL_TRY_ASSIGN(setup.picture, Picture::Decode(bytes, "standard input"));
  } else if (!args.picture.empty()) {
    VITREL_TRY_ASSIGN(setup.picture, Picture::LoadFile(args.picture));
  }
  return setup;
}

}  // namespace

// Reading options for a form document the tool was given: warnings on
// standard error, or errors with --strict.
FormReadOptions ReadOptions(bool strict, std::int64_t maxPixels) {
  FormReadOptions options;
  options.strict = strict;
  options.pictureBudget = maxPixels;
  options.warn = [](const std::string& line) { std::cerr << "warning: " << Printable(line) << "\n"; };
  return options;
}

int Fail(const std::string& message) {
  // One line, whatever names or values the message quotes.
  std::cerr << "vitrel: " << Printable(message) << "\n";
  return 1;
}

// A property's option, as the property table names it.
std::string OptionOf(std::string_view property) { return std::string(FindProperty(property)->cliOption); }

CLI::Option* AddOutputOption(CLI::App& command, std::string& path) {
  return command
      .add_option("-o,--output", path,
                  "the image to write: PNG, or JPEG for a name ending in .jpg or .jpeg; - for standard output (PNG)")
      ->type_name("FILE")
      ->required();
}

Command AddRenderCommand(CLI::App& app) {
  auto args = std::make_shared<RenderArguments>();
  CLI::App* render = app.add_subcommand("render", "Draw one button in one state to a PNG or JPEG file.");
  render
      ->add_option(OptionOf(property::kStyle), args->style,
                   StyleNames(" | ") + ", or a number (one outside 0..." + std::to_string(AllStyles().size() - 1) +
                       " draws nothing)")
      ->type_name("STYLE")
      ->check(Reads(&ParseStyle, true));
  args->stateOption =
      render->add_option("--state", args->state, "normal | pressed | focus | hover | checked, or eNormal ... eChecked")
          ->type_name("STATE")
          ->capture_default_str()
          ->check(Reads(&ParseState));
  args->sizeOption =
      render->add_option("--size", args->size, "the control's inner size in pixels")
          ->type_name("WxH")
          ->capture_default_str()
          ->check(Reads(&ParseSize));
  render->add_option(OptionOf(property::kCaption), args->caption, "the caption (default: that of an empty property bag, \"VitrelButton\")")
      ->type_name("TEXT")
      ->check(CLI::Validator(
          [](std::string& text) {
            const auto fault = NotUtf8(text);
            return fault ? "expected UTF-8 text: " + *fault : std::string();
          },
          ""));
  render->add_option(OptionOf(property::kPicture), args->picture, "a PNG or JPEG file, or - for standard input")->type_name("FILE");
  render->add_option(OptionOf(property::kPictureAlignment), args->align, "the picture against the caption: top | bottom | left | right, or a number")
      ->type_name("ALIGN")
      ->check(Reads(&ParseAlignment, true));
  render->add_option(OptionOf(property::kColorButtonUp), args->colorUp,
                     std::string(property::kColorButtonUp) + ": #RRGGBB, or the stored integer (decimal, 0x... or &H...)")
      ->type_name("COLOR")
      ->check(Reads(&ParseColor, true));
  render->add_option(OptionOf(property::kColorButtonDown), args->colorDown, std::string(property::kColorButtonDown))
      ->type_name("COLOR")
      ->check(Reads(&ParseColor, true));
  render->add_option(OptionOf(property::kColorButtonHover), args->colorHover, std::string(property::kColorButtonHover))
      ->type_name("COLOR")
      ->check(Reads(&ParseColor, true));
  render->add_option(OptionOf(property::kColorBright), args->colorBright, std::string(property::kColorBright))
      ->type_name("COLOR")
      ->check(Reads(&ParseColor, true));
  render
      ->add_option("--parent-color", args->parentColor,
                   "the container's BackColor, or none for a container whose colour cannot be read "
                   "(default: the system button face)")
      ->type_name("COLOR")
      ->check(Reads(&ParseParentColor, true));
  render->add_flag(OptionOf(property::kChecked), args->checked, "the Checked property");
  render->add_flag("--keep-mask", args->keepMask, "write mask-coloured pixels opaque instead of transparent");
  render
      ->add_option("--form", args->form,
                   "start from a button of this form document: its properties, size and state, with the "
                   "window's BackColor as its container's; other options override them")
      ->type_name("FILE");
  render->add_option("--button", args->button, "the button of --form to draw (default: the first)")->type_name("NAME");
  render->add_flag("--strict", args->strict, "an unknown key in the --form document is an error, not a warning");
  render
      ->add_option("--max-pixels", args->maxPixels, "the decoded pixels the --form document's pictures may take together")
      ->type_name("N")
      ->capture_default_str()
      ->transform(WholeNumber(1, kMaxPixelsOption));
  AddOutputOption(*render, args->output);

  return {render, [args] {
            auto setup = ToSetup(*args);
            if (!setup.IsOk()) return Fail(setup.GetStatus().Message());
            auto image = RenderButton(setup.Value());
            if (!image.IsOk()) return Fail(image.GetStatus().Message());
            const Status written = WriteOutputImage(image.Value(), args->output,
                                              args->keepMask ? MaskOutput::kKeep : MaskOutput::kTransparent,
                                              {args->form, args->picture});
            if (!written.IsOk()) return Fail(written.Message());
            return 0;
          }};
}

}  // namespace vitrel::app
