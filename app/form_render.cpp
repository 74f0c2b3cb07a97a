/*
 * Draws a form as one image: a window filled with its background colour, then the buttons on top.
 * RenderForm turns each button into a setup, has DrawButton make its image and lays that down with
 * Composite. The first failure ends the drawing, with the button's name in the message.
 */
#include "app/form_render.h"

#include "app/render_button.h"

namespace vitrel::app {

void Composite(Image& target, const Image& image, int left, int top) {
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const Color pixel = image.At(x, y);
      // The mask colour marks transparent pixels. The bounds test must come before the index is
      // formed: with left at -5, the first five columns are skipped.
      if (pixel == kMaskColor || !target.Contains(left + x, top + y)) continue;
      target.pixels[static_cast<std::size_t>(top + y) * static_cast<std::size_t>(target.width) +
                    static_cast<std::size_t>(left + x)] = pixel;
    }
  }
}

Result<Image> RenderForm(const FormDocument& form, const std::shared_ptr<Font>& font) {
  const SystemColorTable colors;
  auto back = TranslateColor(&colors, form.window.backColor);
  if (!back.IsOk()) return InvalidArgument("the window's BackColor: " + back.GetStatus().Message());
  Image window;
  window.width = form.window.width;
  window.height = form.window.height;
  window.pixels.assign(static_cast<std::size_t>(window.width) * static_cast<std::size_t>(window.height), back.Value());
  // Buttons are drawn in document order, so where two overlap the later one covers the earlier.
  for (const FormButton& button : form.buttons) {
    ButtonSetup setup;
    setup.size = {button.width, button.height};
    setup.state = button.state;
    setup.parentColor = form.window.backColor;
    setup.font = font;
    setup.stored = button.properties;
    auto image = DrawButton(setup);
    if (!image.IsOk()) return InvalidArgument("button '" + button.name + "': " + image.GetStatus().Message());
    // A button may yield no image without an error; the window then stays as it is there.
    if (image.Value()) Composite(window, *image.Value(), button.left, button.top);
  }
  return window;
}

}  // namespace vitrel::app
