// One small program per exported target, each linking that target alone and
// using what it declares, so that every target carries its own include
// path, language level and link dependencies. CONSUMER_TARGET names it.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#if CONSUMER_TARGET_base
#include <vitrel/base/enums.h>
#include <vitrel/base/status.h>
static bool Check() {
  const vitrel::Status status = vitrel::InvalidArgument("refused");
  return vitrel::NameOf(vitrel::eState::eHover) == "eHover" && !status.IsOk() && status.Message() == "refused";
}
#elif CONSUMER_TARGET_render
#include <vitrel/render/picture.h>
// A 2 x 1 PNG through libpng: the render library's private dependency.
static bool Check() {
  const std::vector<std::uint8_t> png = {
      0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
      0x00, 0x02, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0xf4, 0x22, 0x7f, 0x8a, 0x00, 0x00, 0x00,
      0x0e, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8, 0xcf, 0xc0, 0x00, 0x42, 0xff, 0x01, 0x0f, 0xf9, 0x03,
      0xfd, 0x85, 0x11, 0x99, 0x76, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
  auto picture = vitrel::Picture::Decode(png, "two pixels");
  return picture.IsOk() && picture.Value()->PixelWidth() == 2 && picture.Value()->PixelAt(1, 0)[2] == 255;
}
#elif CONSUMER_TARGET_interaction
// The handlers are private to the control; the target still carries its
// include path, language level and what it links.
#include <vitrel/base/enums.h>
static bool Check() { return vitrel::NameOf(vitrel::ButtonEvent::MouseEnter) == "MouseEnter"; }
#elif CONSUMER_TARGET_vitrel
#include <vitrel/control/property_bag.h>
#include <vitrel/control/vitrel_button.h>
static bool Check() {
  vitrel::MemoryPropertyBag bag;
  bag.Set("Caption", std::string("Saved"));
  return vitrel::VitrelButton::kDesignWidth > 0 && bag.Contains("Caption");
}
#elif CONSUMER_TARGET_document
#include <vitrel/document/form_document.h>
// JSON through the document library, whose JSON reader is compiled in.
static bool Check() {
  auto form = vitrel::ParseForm(
      R"({"vitrel": 1, "window": {"width": 50, "height": 30, "BackColor": 0},
          "buttons": [{"name": "Ok", "left": 1, "top": 2, "width": 40, "height": 20, "properties": {"Style": 2}}]})",
      "inline");
  return form.IsOk() && form.Value().buttons.size() == 1 && form.Value().Find("Ok") != nullptr &&
         vitrel::ParseForm(vitrel::SerializeForm(form.Value()), "again").IsOk();
}
#else
#error "CONSUMER_TARGET_<target> names the target to use"
#endif

int main() {
  const bool ok = Check();
  std::printf("consumer %s: %s\n", CONSUMER_TARGET_NAME, ok ? "ok" : "wrong");
  return ok ? 0 : 1;
}
