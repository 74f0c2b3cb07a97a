// vitrel render: one button, one PNG.

#include <iostream>
#include <map>
#include <optional>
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
  std::string state = "normal", size = "195x119", output, form, button;
  // Options that override a form's values only when given.
  CLI::Option* stateOption = nullptr;
  CLI::Option* sizeOption = nullptr;
  // The properties' options by property name: a value's text, or whether
  // a Boolean's flag was given.
  std::map<std::string_view, std::optional<std::string>, std::less<>> values;
  std::map<std::string_view, bool, std::less<>> flags;
  std::string parentColor;
  bool keepMask = false;
  bool strict = false;
  std::int64_t maxPixels = kDefaultPixelBudget;
};

// A property option's value as the property's type. A text is taken as it
// is, an empty one included; any other kind given as "" is not given.
template <typename T, typename Parse>
Status ParseNonEmpty(const std::optional<std::string>& text, std::optional<T>& value, Parse&& parse) {
  if (!text || text->empty()) return Status::Ok();
  VITREL_TRY_ASSIGN(value, parse(*text));
  return Status::Ok();
}
Status ParseText(const std::optional<std::string>& text, std::optional<std::string>& value, std::string_view) {
  value = text;
  return Status::Ok();
}
Status ParseText(const std::optional<std::string>& text, std::optional<eStyle>& value, std::string_view) {
  return ParseNonEmpty(text, value, ParseStyle);
}
Status ParseText(const std::optional<std::string>& text, std::optional<eAlignment>& value, std::string_view) {
  return ParseNonEmpty(text, value, ParseAlignment);
}
Status ParseText(const std::optional<std::string>& text, std::optional<Color>& value, std::string_view) {
  return ParseNonEmpty(text, value, ParseColor);
}
// For a plain integer property, which none is yet.
[[maybe_unused]] Status ParseText(const std::optional<std::string>& text, std::optional<std::int32_t>& value,
                                 std::string_view name) {
  return ParseNonEmpty(text, value, [&](std::string_view t) { return ParseInt32(t, name); });
}
Status ParseText(const std::optional<std::string>& text, std::optional<PictureRef>& value, std::string_view) {
  return ParseNonEmpty(text, value, [](const std::string& path) -> Result<PictureRef> {
    if (path != "-") return Picture::LoadFile(path);
    VITREL_TRY_ASSIGN(const auto bytes, ReadInput(path, InputKind::kStream));
    return Picture::Decode(bytes, "standard input");
  });
}

template <typename T>
Status ParseGiven(const RenderArguments& args, std::string_view name, std::optional<T>& value) {
  const auto given = args.values.find(name);
  return ParseText(given != args.values.end() ? given->second : std::nullopt, value, name);
}
// A Boolean's flag sets it true; without the flag it is not given.
Status ParseGiven(const RenderArguments& args, std::string_view name, std::optional<Bool16>& value) {
  if (const auto given = args.flags.find(name); given != args.flags.end() && given->second) value = kTrue16;
  return Status::Ok();
}

// The value's name in the help, by the property's type.
std::string TypeName(const std::string&) { return "TEXT"; }
std::string TypeName(const PictureRef&) { return "FILE"; }
std::string TypeName(eStyle) { return "STYLE"; }
std::string TypeName(eAlignment) { return "ALIGN"; }
std::string TypeName(Color) { return "COLOR"; }
[[maybe_unused]] std::string TypeName(std::int32_t) { return "N"; }

// The files the command reads: the form document and the pictures.
std::vector<std::string> InputsOf(const RenderArguments& args) {
  std::vector<std::string> inputs{args.form};
  for (const auto& [name, text] : args.values) {
    if (FindProperty(name)->type == PropertyType::kPicture) inputs.push_back(text.value_or(""));
  }
  return inputs;
}

// What a property's value must be for the command line to take it: a usage
// mistake there is one line and exit status 2, as for any other option.
CLI::Validator ValueCheck(const std::string&) {
  return CLI::Validator(
      [](std::string& text) {
        const auto fault = NotUtf8(text);
        return fault ? "expected UTF-8 text: " + *fault : std::string();
      },
      "");
}
CLI::Validator ValueCheck(const PictureRef&) { return CLI::Validator(); }
CLI::Validator ValueCheck(eStyle) { return Reads(&ParseStyle, true); }
CLI::Validator ValueCheck(eAlignment) { return Reads(&ParseAlignment, true); }
CLI::Validator ValueCheck(Color) { return Reads(&ParseColor, true); }
[[maybe_unused]] CLI::Validator ValueCheck(std::int32_t) { return CLI::Validator(); }

// A property option's help: the declaration's, or for the style the names
// the style table gives.
template <typename T>
std::string HelpOf(const PropertyRow& row, const T&) {
  return std::string(row.cliHelp);
}
std::string HelpOf(const PropertyRow&, eStyle) {
  return StyleNames(" | ") + ", or a number (one outside 0..." + std::to_string(AllStyles().size() - 1) +
         " draws nothing)";
}

// A property's option: a flag for a Boolean, else an option with a value.
template <typename T>
void AddPropertyOption(CLI::App& command, RenderArguments& args, const PropertyRow& row) {
  if (row.cliOption.empty()) return;
  const std::string option(row.cliOption), help(HelpOf(row, T{}));
  if constexpr (std::is_same_v<T, Bool16>) {
    command.add_flag(option, args.flags[row.name], help);
  } else {
    command.add_option(option, args.values[row.name], help)->type_name(TypeName(T{}))->check(ValueCheck(T{}));
  }
}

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
  // The properties' options, in the property table's order.
#define VITREL_PARSE_OPTION(Name, Type, Bag, Setter, Notice, Default, Flags, Option, Help, camel, ...) \
  VITREL_TRY(ParseGiven(args, property::k##Name, setup.camel));
  VITREL_PROPERTIES(VITREL_PARSE_OPTION)
#undef VITREL_PARSE_OPTION
  if (args.parentColor == "none") {
    setup.parentColor = std::nullopt;
  } else if (!args.parentColor.empty()) {
    VITREL_TRY_ASSIGN(setup.parentColor, ParseColor(args.parentColor));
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

CLI::Option* AddOutputOption(CLI::App& command, std::string& path) {
  CLI::Option* output =
      command
          .add_option("-o,--output", path,
                      "the image to write: PNG, or JPEG for a name ending in .jpg or .jpeg; - for standard output "
                      "(PNG), which must not be a terminal unless --force is given")
          ->type_name("FILE")
          ->required();
  // Read by the tool before the command runs (main.cpp).
  command.add_flag("--force")->description("write image bytes to standard output even when it is a terminal");
  return output;
}

Command AddRenderCommand(CLI::App& app) {
  auto args = std::make_shared<RenderArguments>();
  CLI::App* render = app.add_subcommand("render", "Draw one button in one state to a PNG or JPEG file.");
  args->stateOption =
      render->add_option("--state", args->state, "normal | pressed | focus | hover | checked, or eNormal ... eChecked")
          ->type_name("STATE")
          ->capture_default_str()
          ->check(Reads(&ParseState));
  args->sizeOption =
      render->add_option("--size", args->size, "the control's inner size in pixels")->type_name("WxH")->capture_default_str()->check(Reads(&ParseSize));
#define VITREL_ADD_OPTION(Name, Type, ...) AddPropertyOption<Type>(*render, *args, *FindProperty(property::k##Name));
  VITREL_PROPERTIES(VITREL_ADD_OPTION)
#undef VITREL_ADD_OPTION
  render
      ->add_option("--parent-color", args->parentColor,
                   "the container's BackColor, or none for a container whose colour cannot be read "
                   "(default: the system button face)")
      ->type_name("COLOR")
      ->check(Reads(&ParseParentColor, true));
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
                                              InputsOf(*args));
            if (!written.IsOk()) return Fail(written.Message());
            return 0;
          }};
}

}  // namespace vitrel::app
