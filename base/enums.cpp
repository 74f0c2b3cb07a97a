#include "base/enums.h"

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
  switch (style) {
    case eStyle::XP_Button: return "XP_Button";
    case eStyle::XP_ToolBarButton: return "XP_ToolBarButton";
    case eStyle::Crystal: return "Crystal";
    case eStyle::IceBlock: return "IceBlock";
  }
  return std::nullopt;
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
