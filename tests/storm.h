#pragma once

// A storm of user actions for the play script: one seeded random sequence
// of pointer moves, presses, releases, double clicks, keys, focus changes,
// ticks, resizes and property changes, the same on every machine.

#include <cstdint>
#include <random>
#include <string>
#include <string_view>

namespace vitrel::test {

// `actions` lines of play script. The control stays small, so that each
// redraw is cheap; the pointer wanders over it, its edges and beyond. Only
// a button that is up is pressed and only one that is down released (a
// desktop reports nothing else), a double click comes with every button up,
// and the pointer is away when the control changes size.
// With `styles` false the style is never changed.
inline std::string StormScript(std::uint32_t seed, int actions, bool styles = true) {
  std::mt19937 random(seed);
  const auto pick = [&](int from, int to) { return std::uniform_int_distribution<int>(from, to)(random); };
  static const char* const kButtons[] = {"left", "right", "middle"};
  static const char* const kProperties[] = {"Checked true", "Checked false", "Style 0", "Style 1", "Style 2",
                                            "Style 3",      "Caption Go",    "Caption", "DisplayHand true",
                                            "DisplayHand false", "PictureAlignment 2", "ColorButtonUp #336699",
                                            "ColorBright #FFEEDD"};
  static const int kKeys[] = {13, 32, 65, 27};
  int width = 40, height = 20;
  bool held[3] = {false, false, false};
  std::string script = "resize 40 20\n";
  for (int i = 0; i < actions; ++i) {
    const int kind = pick(0, 99);
    const int button = pick(0, 3) == 0 ? pick(0, 2) : 0;  // mostly the left one
    const bool anyHeld = held[0] || held[1] || held[2];
    if (kind < 35) {
      script += "pointer " + std::to_string(pick(-10, width + 10)) + " " + std::to_string(pick(-10, height + 10)) + "\n";
    } else if (kind < 59) {
      script += std::string(held[button] ? "release " : "press ") + kButtons[button] + "\n";
      held[button] = !held[button];
    } else if (kind < 63) {
      if (!anyHeld) script += "doubleclick\n";
    } else if (kind < 71) {
      script += std::string("key ") + (pick(0, 1) == 0 ? "down " : "up ") + std::to_string(kKeys[pick(0, 3)]) + "\n";
    } else if (kind < 77) {
      script += pick(0, 1) == 0 ? "focus in\n" : "focus out\n";
    } else if (kind < 90) {
      script += "tick " + std::to_string(pick(1, 3)) + "\n";
    } else if (kind < 93) {
      width = pick(8, 64);
      height = pick(8, 32);
      script += "pointer -10 -10\nresize " + std::to_string(width) + " " + std::to_string(height) + "\n";
    } else {
      const char* property = kProperties[pick(0, 12)];
      if (styles || std::string_view(property).substr(0, 6) != "Style ") script += std::string("set ") + property + "\n";
    }
  }
  return script;
}

}  // namespace vitrel::test
