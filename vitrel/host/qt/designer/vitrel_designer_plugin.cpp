#include <vitrel/host/qt/designer/vitrel_designer_plugin.h>

#include <QIcon>
#include <QPixmap>

#include <vitrel/host/headless/headless_host.h>
#include <vitrel/host/qtgui/frame_image.h>
#include <vitrel/host/qt/vitrel_widget.h>
#include <vitrel/control/properties.h>
#include <vitrel/control/property_bag.h>

namespace vitrel::qt {

namespace {

// The widget box icon, drawn by the control itself: a small Crystal face.
QIcon DrawIcon() {
  headless::HeadlessOptions options;
  options.width = 22;
  options.height = 14;
  options.recordTrace = false;
  headless::HeadlessHost host(options);
  MemoryPropertyBag bag;
  bag.Set(std::string(property::kStyle), static_cast<std::int32_t>(eStyle::Crystal));
  bag.Set(std::string(property::kCaption), std::string());
  if (!host.Open(bag).IsOk() || host.FrameCount() == 0) return {};
  QImage face = ToQImage(host.Visible());
  QImage icon(24, 24, QImage::Format_ARGB32);
  icon.fill(Qt::transparent);
  for (int y = 0; y < face.height(); ++y) {
    for (int x = 0; x < face.width(); ++x) icon.setPixel(x + 1, y + 5, face.pixel(x, y));
  }
  return QIcon(QPixmap::fromImage(icon));
}

}  // namespace

VitrelDesignerPlugin::VitrelDesignerPlugin(QObject* parent) : QObject(parent) {}

QString VitrelDesignerPlugin::name() const { return "vitrel::qt::VitrelWidget"; }
QString VitrelDesignerPlugin::group() const { return "Vitrel"; }
QString VitrelDesignerPlugin::toolTip() const {
  return "VitrelButton: a push button that paints itself (XP, toolbar, Crystal, IceBlock)";
}
QString VitrelDesignerPlugin::whatsThis() const {
  return "A push button with a rounded, shaded face in one of four styles, an optional picture and a caption. "
         "It raises clicked, mouseEntered and mouseLeft.";
}
QString VitrelDesignerPlugin::includeFile() const { return "vitrel/host/qt/vitrel_widget.h"; }
QIcon VitrelDesignerPlugin::icon() const { return DrawIcon(); }
bool VitrelDesignerPlugin::isContainer() const { return false; }

QWidget* VitrelDesignerPlugin::createWidget(QWidget* parent) { return new VitrelWidget(parent, mInDesigner); }

bool VitrelDesignerPlugin::isInitialized() const { return mInDesigner; }

void VitrelDesignerPlugin::initialize(QDesignerFormEditorInterface* core) {
  // Only Designer initialises its plugins; QUiLoader does not.
  mInDesigner = core != nullptr;
}

QString VitrelDesignerPlugin::domXml() const {
  return R"(<ui language="c++">
  <widget class="vitrel::qt::VitrelWidget" name="vitrelButton">
    <property name="geometry"><rect><x>0</x><y>0</y><width>195</width><height>119</height></rect></property>
  </widget>
</ui>)";
}

}  // namespace vitrel::qt
