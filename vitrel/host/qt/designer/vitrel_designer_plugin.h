#pragma once

#include <QObject>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>

namespace vitrel::qt {

// Puts VitrelWidget in Qt Designer's widget box, in the group "Vitrel".
// Placed by Designer, the widget is being designed (ambient UserMode false):
// it takes the design-time defaults and moves start no hover. Created by
// QUiLoader at run time, which never initialises the plugin, it runs.
class VitrelDesignerPlugin : public QObject, public QDesignerCustomWidgetInterface {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID "org.qt-project.QDesignerCustomWidgetInterface")
  Q_INTERFACES(QDesignerCustomWidgetInterface)

 public:
  explicit VitrelDesignerPlugin(QObject* parent = nullptr);

  [[nodiscard]] QString name() const override;
  [[nodiscard]] QString group() const override;
  [[nodiscard]] QString toolTip() const override;
  [[nodiscard]] QString whatsThis() const override;
  [[nodiscard]] QString includeFile() const override;
  [[nodiscard]] QIcon icon() const override;
  [[nodiscard]] bool isContainer() const override;
  [[nodiscard]] QWidget* createWidget(QWidget* parent) override;
  [[nodiscard]] bool isInitialized() const override;
  void initialize(QDesignerFormEditorInterface* core) override;
  [[nodiscard]] QString domXml() const override;

 private:
  bool mInDesigner = false;
};

}  // namespace vitrel::qt
