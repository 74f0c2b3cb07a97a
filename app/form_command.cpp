// vitrel form: a whole window of buttons from a form document.

#include "app/commands.h"
#include "app/form_render.h"
#include <vitrel/render/image_io.h>

namespace vitrel::app {

Command AddFormCommand(CLI::App& app) {
  struct Arguments {
    std::string document;
    std::string output;
  };
  auto args = std::make_shared<Arguments>();
  CLI::App* form = app.add_subcommand(
      "form", "Draw the window of a form document: its BackColor with every button at its place, in its state.");
  form->add_option("FILE", args->document, "the form document (JSON; see README)")->type_name("FILE")->required();
  AddOutputOption(*form, args->output);
  return {form, [args] {
            auto document = LoadForm(args->document);
            if (!document.IsOk()) return Fail(document.GetStatus().Message());
            auto font = Font::Load();
            if (!font.IsOk()) return Fail(font.GetStatus().Message());
            auto image = RenderForm(document.Value(), font.Value());
            if (!image.IsOk()) return Fail(args->document + ": " + image.GetStatus().Message());
            if (image.Value().width == 0 || image.Value().height == 0) {
              return Fail(args->document + ": the window is empty (" + std::to_string(image.Value().width) + "x" +
                          std::to_string(image.Value().height) + " pixels)");
            }
            const Status written = WriteImage(image.Value(), args->output, MaskOutput::kKeep);
            if (!written.IsOk()) return Fail(written.Message());
            return 0;
          }};
}

}  // namespace vitrel::app
