#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <vitrel/base/enums.h>
#include <vitrel/base/status.h>
#include <vitrel/control/property_bag.h>
#include <vitrel/render/colour.h>

namespace vitrel {

// A window of buttons as users store it: a JSON document,
//
//   { "vitrel": 1,
//     "window": { "width": 320, "height": 200, "BackColor": 13160660 },
//     "buttons": [ { "name": "Ok", "left": 8, "top": 8, "width": 120, "height": 40,
//                    "state": "normal", "properties": { "Caption": "OK", ... } } ] }
//
// "properties" is the button's property bag, written by
// UserControl_WriteProperties and read by UserControl_ReadProperties.

inline constexpr int kFormVersion = 1;
// The deepest nesting of objects and arrays a document may have; a document
// itself needs five (a picture in a button's properties).
inline constexpr std::size_t kMaxFormNesting = 32;

struct FormWindow {
  int width = 320;
  int height = 200;
  Color backColor = Color::System(SystemColorTable::kButtonFace);
};

struct FormButton {
  std::string name;
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  eState state = eState::eNormal;  // the state a picture of the form shows
  MemoryPropertyBag properties;
};

struct FormDocument {
  FormWindow window;
  std::vector<FormButton> buttons;

  // The first button of that name, or null.
  [[nodiscard]] const FormButton* Find(std::string_view name) const;
};

// Reads a document; `source` names it in messages, which say where it went
// wrong ("buttons[1].properties.Picture: ..."). Pictures are decoded here,
// so a document that reads is complete.
[[nodiscard]] Result<FormDocument> ParseForm(std::string_view json, std::string_view source);
[[nodiscard]] Result<FormDocument> LoadForm(const std::string& path);

[[nodiscard]] std::string SerializeForm(const FormDocument& form);

// Replaces the file at `path` without ever losing the previous document:
// the new one is written to a temporary file in the same folder, flushed to
// disk, and renamed over the old one. `beforeRename` lets a caller stop the
// save at that point (tests use it to stand for a crash).
Status SaveForm(const FormDocument& form, const std::string& path,
                const std::function<Status()>& beforeRename = nullptr);

}  // namespace vitrel
