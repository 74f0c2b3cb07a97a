// One small program per exported target, each linking that target alone and
// using what it declares, so that every target carries its own include
// path, language level and link dependencies. CONSUMER_TARGET names it.
#include <cstdio>
#include <string>
#include <vector>

#if CONSUMER_TARGET_base
#include <vitrel/base/enums.h>
#include <vitrel/base/numeric.h>
static bool Check() { return vitrel::NameOf(vitrel::eState::eHover) == "eHover" && vitrel::RoundToInt(2.5) == 2; }
#elif CONSUMER_TARGET_render
#include <vitrel/render/image_io.h>
#include <vitrel/render/picture.h>
// PNG through libpng both ways: the render library's private dependency.
static bool Check() {
  auto png = vitrel::EncodePngRgba(2, 1, {255, 0, 0, 255, 0, 0, 255, 255});
  if (!png.IsOk()) return false;
  auto picture = vitrel::Picture::Decode(png.Value(), "two pixels");
  return picture.IsOk() && picture.Value()->PixelWidth() == 2 && picture.Value()->PixelAt(1, 0)[2] == 255;
}
#elif CONSUMER_TARGET_interaction
#include <vitrel/interaction/handlers.h>
// A button of its own: the handlers decide, it records.
class Recorder final : public vitrel::interaction::Target {
 public:
  vitrel::Result<bool> UserMode() override { return true; }
  vitrel::Result<bool> TimerEnabled() override { return timer; }
  vitrel::Status SetTimerEnabled(bool enabled) override {
    timer = enabled;
    return vitrel::Status::Ok();
  }
  vitrel::Result<bool> IsPointerOver() override { return true; }
  vitrel::Status Redraw(vitrel::eState state) override {
    drawn.push_back(state);
    return vitrel::Status::Ok();
  }
  vitrel::Status Raise(vitrel::ButtonEvent event) override {
    raised.push_back(event);
    return vitrel::Status::Ok();
  }
  bool FocusFlag() const override { return focus; }
  void SetFocusFlag(bool hasFocus) override { focus = hasFocus; }
  bool IsChecked() const override { return false; }
  bool timer = false, focus = false;
  std::vector<vitrel::eState> drawn;
  std::vector<vitrel::ButtonEvent> raised;
};
static bool Check() {
  Recorder button;
  if (!vitrel::interaction::MouseMove(button, 0, 0, 5, 5).IsOk()) return false;
  return button.drawn == std::vector<vitrel::eState>{vitrel::eState::eHover} && button.timer &&
         button.raised == std::vector<vitrel::ButtonEvent>{vitrel::ButtonEvent::MouseEnter};
}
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
