#pragma once

/// @file
/// Form documents: a window of buttons and their properties, stored as JSON.

#include <vitrel/base/export.h>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <vitrel/base/enums.h>
#include <vitrel/base/files.h>
#include <vitrel/base/status.h>
#include <vitrel/control/property_bag.h>
#include <vitrel/render/colour.h>

namespace vitrel {

/// The format's version, the document's "vitrel" key.
inline constexpr int kFormVersion = 1;
/// The deepest nesting of objects and arrays a document may have; a document
/// itself needs five (a picture in a button's properties).
inline constexpr std::size_t kMaxFormNesting = 32;
/// The most buttons a document may hold: with kMaxFormValues, what reading
/// a document may cost in memory is bounded before any of it is built.
inline constexpr std::size_t kMaxFormButtons = 10000;
/// The most values a document may hold (each number, string, array and
/// object counts one).
inline constexpr std::size_t kMaxFormValues = 1000000;

/// The document's "window": the window the buttons sit on.
struct VITREL_EXPORT FormWindow {
  int width = 320;   ///< in pixels
  int height = 200;  ///< in pixels
  /// The window's colour, which the buttons read as their container's.
  Color backColor = Color::System(SystemColorTable::kButtonFace);
};

/// One of the document's "buttons": a button at its place on the window,
/// with its property bag.
struct VITREL_EXPORT FormButton {
  std::string name;  ///< how tools and scripts pick the button
  int left = 0;      ///< from the window's left edge, in pixels
  int top = 0;       ///< from the window's top edge, in pixels
  int width = 0;     ///< in pixels
  int height = 0;    ///< in pixels
  eState state = eState::eNormal;  ///< the state a picture of the form shows
  /// The button's properties, as UserControl_WriteProperties writes them
  /// and UserControl_ReadProperties reads them.
  MemoryPropertyBag properties;
};

/// A window of buttons as users store it, a JSON document:
///
///     { "vitrel": 1,
///       "window": { "width": 320, "height": 200, "BackColor": 13160660 },
///       "buttons": [ { "name": "Ok", "left": 8, "top": 8, "width": 120, "height": 40,
///                      "state": "normal", "properties": { "Caption": "OK", ... } } ] }
struct VITREL_EXPORT FormDocument {
  FormWindow window;               ///< the window
  std::vector<FormButton> buttons; ///< the buttons, in the document's order

  /// The first button of that name, or null.
  [[nodiscard]] const FormButton* Find(std::string_view name) const;
};

/// The decoded pixels a document's pictures may take by default: as many as
/// 50 full-HD buttons.
inline constexpr std::int64_t kDefaultPixelBudget = std::int64_t{50} * 1920 * 1080;  // 50 full-HD buttons

/// What reading a document may cost, and what it says of keys it ignores.
struct VITREL_EXPORT FormReadOptions {
  /// The decoded pixels all the document's pictures may take together; a
  /// picture that several buttons share is decoded once and counts once.
  /// Checked against each picture's header before it is decoded.
  std::int64_t pictureBudget = kDefaultPixelBudget;
  /// When set, only the first button of this name has its picture decoded
  /// (the others are read without theirs), for a caller that draws only it.
  std::optional<std::string> onlyButton;
  /// The same as `onlyButton` for the document's first button.
  bool onlyFirstButton = false;
  /// A key the document format does not know (a misspelt property) is
  /// passed here as one line, "SOURCE: PLACE: unknown property "Styl" (did
  /// you mean "Style"?)", and reading goes on.
  std::function<void(const std::string&)> warn;
  /// Whether an unknown key ends the read, as an error.
  bool strict = false;
};

/// Reads a document; `source` names it in messages, which say where it went
/// wrong ("buttons[1].properties.Picture: ..."). Pictures are decoded here,
/// so a document that reads is complete (but for the buttons `onlyButton`
/// leaves out).
[[nodiscard]] VITREL_EXPORT Result<FormDocument> ParseForm(std::string_view json, std::string_view source,
                                             const FormReadOptions& options = {});
/// Reads the document in the file at `path` (at most kMaxInputBytes), as
/// ParseForm() does.
[[nodiscard]] VITREL_EXPORT Result<FormDocument> LoadForm(const std::string& path, const FormReadOptions& options = {});

/// The pixels drawing the whole form takes: its window and every button.
[[nodiscard]] VITREL_EXPORT std::int64_t FormPixels(const FormDocument& form);

/// The document as JSON, pictures as Base64 of their original bytes, as
/// ParseForm() reads it back.
[[nodiscard]] VITREL_EXPORT std::string SerializeForm(const FormDocument& form);

/// Writes the document to `path` as ReplaceFile() does: the previous
/// document is never lost, whatever happens during the save.
VITREL_EXPORT Status SaveForm(const FormDocument& form, const std::string& path, const WriteOptions& options = {});

}  // namespace vitrel
