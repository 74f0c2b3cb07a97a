// vitrel form: a whole window of buttons from a form document.

#include "app/commands.h"
#include "app/form_render.h"
#include "app/io.h"
#include "app/options.h"
#include <vitrel/base/files.h>
#include <vitrel/render/image_io.h>

namespace vitrel::app {

namespace {

// Each step returns its error at once, and the output is written last, so a form that fails to
// read, parse or draw never reaches the output file.
Status DrawForm(const std::string& document, const std::string& output, bool strict, std::int64_t maxPixels) {
  // A document may come down a pipe: reading a stream is this command's job.
  VITREL_TRY_ASSIGN(const auto bytes, ReadInput(document, InputKind::kStream));
  // This name only labels errors; the path itself still goes to the reader and the writer, which
  // test for "-" themselves.
  const std::string name = document == "-" ? "standard input" : document;
  // The text is a view into `bytes`, not a copy, so `bytes` has to outlive the parse.
  VITREL_TRY_ASSIGN(const FormDocument form,
                    ParseForm(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), name,
                              ReadOptions(strict, maxPixels)));
  // Every button is drawn into an image of its own: the whole form is
  // budgeted before any of it is drawn.
  if (const std::int64_t pixels = FormPixels(form); pixels > maxPixels) {
    // A total equal to the budget passes: with a budget of 1000, 1000 pixels are drawn and 1001
    // are refused. The same number has already limited the decoded pictures through ReadOptions.
    return InvalidArgument(Printable(name) + ": drawing the window and its buttons takes " + std::to_string(pixels) +
                           " pixels, more than the budget of " + std::to_string(maxPixels) + " (--max-pixels)");
  }
  VITREL_TRY_ASSIGN(auto font, Font::Load());
  // The result is unpacked by hand rather than with VITREL_TRY_ASSIGN, so that a drawing error can
  // be prefixed with the document's name.
  auto image = RenderForm(form, font);
  if (!image.IsOk()) return InvalidArgument(Printable(name) + ": " + image.GetStatus().Message());
  // One zero side is enough to leave no image to encode; a window 0 wide and 40 high is reported
  // as "0x40 pixels".
  if (image.Value().width == 0 || image.Value().height == 0) {
    return InvalidArgument(Printable(name) + ": the window is empty (" + std::to_string(image.Value().width) + "x" +
                           std::to_string(image.Value().height) + " pixels)");
  }
  // The document is passed on as an input of this write; WriteOutput drops it from that list when
  // it is "-".
  return WriteOutputImage(image.Value(), output, MaskOutput::kKeep, {document});
}

}  // namespace

Command AddFormCommand(CLI::App& app) {
  struct Arguments {
    std::string document;
    std::string output;
    bool strict = false;
    std::int64_t maxPixels = kDefaultPixelBudget;
  };
  // Parsing fills these fields after this function has returned, so they live on the heap and the
  // runner's copy of the pointer keeps them alive.
  auto args = std::make_shared<Arguments>();
  CLI::App* form = app.add_subcommand(
      "form", "Draw the window of a form document: its BackColor with every button at its place, in its state.");
  form->add_option("FILE", args->document,
                   "the form document, or - for standard input: JSON of a window and its buttons, as 'vitrel play' "
                   "saves it ({\"vitrel\": 1, \"window\": {\"width\", \"height\", \"BackColor\"}, \"buttons\": "
                   "[{\"name\", \"left\", \"top\", \"width\", \"height\", \"state\", \"properties\"}]})")
      ->type_name("")
      ->required();
  AddOutputOption(*form, args->output);
  form->add_flag("--strict", args->strict, "an unknown key in the document is an error, not a warning");
  // The default shown in the help is captured here from the field, so the field needs its initial
  // value before this call.
  form->add_option("--max-pixels", args->maxPixels,
                   "the pixels the window and its buttons may take, and the decoded pixels of its pictures")
      ->type_name("N")
      ->capture_default_str()
      ->transform(WholeNumber(1, kMaxPixelsOption));
  return {form, [args] {
            const Status status = DrawForm(args->document, args->output, args->strict, args->maxPixels);
            if (!status.IsOk()) return Fail(status.Message());
            return 0;
          }};
}

}  // namespace vitrel::app
