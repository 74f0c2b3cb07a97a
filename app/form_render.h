#pragma once

#include <memory>

#include <vitrel/base/status.h>
#include <vitrel/document/form_document.h>
#include <vitrel/render/font.h>
#include <vitrel/render/image.h>

namespace vitrel::app {

// The whole window of a form: its BackColor, with every button drawn at its
// place in its state. Where a button's image is transparent the window
// shows through; the window is each button's container.
[[nodiscard]] Result<Image> RenderForm(const FormDocument& form, const std::shared_ptr<Font>& font);

// Copies the opaque pixels of `image` onto `target` at (left, top), clipped.
void Composite(Image& target, const Image& image, int left, int top);

}  // namespace vitrel::app
