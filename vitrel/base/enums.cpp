#include <vitrel/base/enums.h>

#include <cstddef>
#include <iterator>

namespace vitrel {

std::optional<std::string_view> NameOf(eState state) {
  switch (state) {
    case eState::eNormal: return "eNormal";
    case eState::ePressed: return "ePressed";
    case eState::eFocus: return "eFocus";
    case eState::eHover: return "eHover";
    case eState::eChecked: return "eChecked";
  }
  return std::nullopt;
}

std::optional<std::string_view> NameOf(eStyle style) {
  const auto value = static_cast<std::int32_t>(style);
  if (value < 0 || static_cast<std::size_t>(value) >= std::size(kStyleNames)) return std::nullopt;
  return kStyleNames[value];
}

std::optional<std::string_view> NameOf(eAlignment alignment) {
  switch (alignment) {
    case eAlignment::PIC_TOP: return "PIC_TOP";
    case eAlignment::PIC_BOTTOM: return "PIC_BOTTOM";
    case eAlignment::PIC_LEFT: return "PIC_LEFT";
    case eAlignment::PIC_RIGHT: return "PIC_RIGHT";
  }
  return std::nullopt;
}

}  // namespace vitrel

namespace vitrel {

std::optional<std::string_view> NameOf(ButtonEvent event) {
  switch (event) {
    case ButtonEvent::Click: return "Click";
    case ButtonEvent::DblClick: return "DblClick";
    case ButtonEvent::MouseEnter: return "MouseEnter";
    case ButtonEvent::MouseLeave: return "MouseLeave";
    case ButtonEvent::MouseMove: return "MouseMove";
  }
  return std::nullopt;
}

}  // namespace vitrel

#include <cctype>

namespace vitrel {

std::optional<eState> StateFromName(std::string_view name) {
  const auto same = [](std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
      if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    }
    return true;
  };
  for (const eState state : {eState::eNormal, eState::ePressed, eState::eFocus, eState::eHover, eState::eChecked}) {
    const std::string_view full = *NameOf(state);
    if (same(name, full) || same(name, full.substr(1))) return state;
  }
  return std::nullopt;
}

}  // namespace vitrel
