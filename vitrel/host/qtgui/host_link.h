#pragma once

// Private to the Qt hosts: not installed. The control's host as the control
// sees it: every call forwarded to a Qt host while the host lives, and a
// failure once it has gone, so that a control whose host a slot deleted
// during a call ends what it was doing without touching the host.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include <vitrel/control/host.h>
#include <vitrel/host/qtgui/colour_mapping.h>

namespace vitrel::qt {

class HostLink final : public ControlHost {
 public:
  explicit HostLink(ControlHost& host) : mHost(&host) {}
  // From here on every call fails (or answers as no host would), without
  // reaching the host.
  void Detach() { mHost = nullptr; }

#include <vitrel/control/host_overrides.inc>
  SurfaceProbe* BufferProbe() override;
  PictureRef BufferPicture(const PictureRef& picture) override;
  bool SharpEdgesOverTransparent() override;
  std::size_t ReusedFrameLimit() override;
  bool KeepsFaces() override;
  eState CheckedLook(eState asked) override;
  Color CaptionInk(eState painted) override;
  PicturePlacement CaptionPicturePlacement() override;

 private:
  // `call` on the host, checked to be on the GUI thread; once the host is
  // gone, a failure for a call that reports one, else what `Answer` gives.
  template <typename Answer, typename... Parameters, typename... Arguments>
  Answer Forward(Answer (ControlHost::*call)(Parameters...), Arguments&&... arguments);
  // The same for a call that raises the host's signals, whose slots may
  // delete the host: a failure then too.
  template <typename... Parameters, typename... Arguments>
  Status ForwardSignal(Status (ControlHost::*call)(Parameters...), Arguments&&... arguments);

  ControlHost* mHost;
  // The control's buffer keeps this translator for its lifetime, which may
  // end after the host's.
  PaletteColors mColors;
};

}  // namespace vitrel::qt
