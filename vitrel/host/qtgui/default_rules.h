#pragma once

// Private to the Qt hosts: not installed. The rules that buttons made from
// now on follow, one value for the whole process however many Qt host
// libraries (the widget's, the Qt Quick item's) are loaded: each compiles
// the shared layer in, so the value lives in an inline function of default
// visibility, which the dynamic linker binds to one definition.

#include <vitrel/interaction/push_button_rules.h>

namespace vitrel::qt {

// Set perhaps before the application object exists, and read when a button
// is made: the GUI thread's alone.
[[nodiscard]] __attribute__((visibility("default"))) inline interaction::Rules& DefaultRules() {
  static interaction::Rules rules = interaction::Rules::Control;
  return rules;
}

}  // namespace vitrel::qt
