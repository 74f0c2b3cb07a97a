// The Qt Designer plugin, loaded as Designer and QUiLoader load it.

#include <gtest/gtest.h>

#include <QFile>
#include <QPluginLoader>
#include <QTest>
#include <QUiLoader>
#include <QtDesigner/QDesignerComponents>
#include <QtDesigner/QDesignerFormEditorInterface>
#include <QtDesigner/QDesignerWidgetBoxInterface>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>
#include <memory>

#include <vitrel/host/qt/vitrel_widget.h>
#include <vitrel/control/vitrel_button.h>

namespace vitrel::qt {
namespace {

// Loads the built plugin and checks it in three roles: describing its widget, serving QUiLoader at
// run time, and creating a widget inside Designer. A failed load is reported here and returned as
// null, since ASSERT can't be used in a function that returns a value; callers assert on the
// pointer. The order of the tests matters, because the process shares one plugin instance and the
// last test initialises it. Before that, widgets it creates react to the pointer; after it, they
// count as being designed.
QDesignerCustomWidgetInterface* LoadPlugin(QPluginLoader& loader) {
  loader.setFileName(VITREL_DESIGNER_PLUGIN);
  QObject* instance = loader.instance();
  EXPECT_NE(instance, nullptr) << loader.errorString().toStdString();
  return qobject_cast<QDesignerCustomWidgetInterface*>(instance);
}

// Uses only the descriptive methods and leaves the plugin uninitialised, as the run-time test that
// follows needs it.
TEST(DesignerPluginTest, DescribesTheWidget) {
  QPluginLoader loader;
  QDesignerCustomWidgetInterface* plugin = LoadPlugin(loader);
  ASSERT_NE(plugin, nullptr);
  EXPECT_EQ(plugin->name(), "vitrel::qt::VitrelWidget");
  EXPECT_EQ(plugin->group(), "Vitrel");
  EXPECT_FALSE(plugin->toolTip().isEmpty());
  EXPECT_FALSE(plugin->icon().isNull());
  EXPECT_FALSE(plugin->isContainer());
  EXPECT_TRUE(plugin->domXml().contains("vitrel::qt::VitrelWidget"));
}

// Before the test that initialises the plugin as Designer does: a process
// holds one plugin instance.
TEST(DesignerPluginTest, UiFileLoadsAtRunTime) {
  QUiLoader uiLoader;
  uiLoader.clearPluginPaths();
  uiLoader.addPluginPath(QFileInfo(VITREL_DESIGNER_PLUGIN).absolutePath());
  ASSERT_TRUE(uiLoader.availableWidgets().contains("vitrel::qt::VitrelWidget"))
      << uiLoader.availableWidgets().join(",").toStdString();
  QFile file(VITREL_TEST_UI);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  std::unique_ptr<QWidget> form(uiLoader.load(&file));
  ASSERT_NE(form, nullptr) << uiLoader.errorString().toStdString();
  auto* save = form->findChild<VitrelWidget*>("save");
  ASSERT_NE(save, nullptr);
  EXPECT_EQ(save->caption(), "Save");
  EXPECT_EQ(save->buttonStyle(), VitrelWidget::Style::Crystal);
  EXPECT_TRUE(save->checked());
  EXPECT_EQ(save->size(), QSize(120, 40));
  EXPECT_EQ(save->rules(), VitrelWidget::ControlRules);
  auto* apply = form->findChild<VitrelWidget*>("apply");
  ASSERT_NE(apply, nullptr);
  EXPECT_EQ(apply->rules(), VitrelWidget::PushButtonRules);
  // created at run time: a move starts a hover
  int entered = 0;
  QObject::connect(save, &VitrelWidget::mouseEntered, [&] { ++entered; });
  (void)save->button().Timer1_Timer();
  ASSERT_TRUE(save->button().UserControl_MouseMove(0, 0, 5, 5).IsOk());
  EXPECT_EQ(entered, 1);
}

TEST(DesignerPluginTest, PlacedInDesignerItIsBeingDesigned) {
  QPluginLoader loader;
  QDesignerCustomWidgetInterface* plugin = LoadPlugin(loader);
  ASSERT_NE(plugin, nullptr);
  QDesignerFormEditorInterface core;
  plugin->initialize(&core);
  ASSERT_TRUE(plugin->isInitialized());
  QWidget form;
  // Owned twice, by the pointer and by its parent `form`. Declared after `form`, it is destroyed
  // first and leaves the parent's list of children; the other order would delete it twice.
  std::unique_ptr<QWidget> created(plugin->createWidget(&form));
  auto* widget = qobject_cast<VitrelWidget*>(created.get());
  ASSERT_NE(widget, nullptr);
  // The design-time defaults, and no hover on moves.
  EXPECT_EQ(widget->caption(), "VitrelButton");
  EXPECT_EQ(widget->colorButtonUp(), QColor(0x50, 0x99, 0xE9));
  int entered = 0;
  QObject::connect(widget, &VitrelWidget::mouseEntered, [&] { ++entered; });
  (void)widget->button().Timer1_Timer();  // ends the poll that runs from creation
  // The same tick and move as in the run-time test, where the count reaches 1.
  ASSERT_TRUE(widget->button().UserControl_MouseMove(0, 0, 5, 5).IsOk());
  EXPECT_EQ(entered, 0);
}

// Designer's own widget box, made as Designer makes it, finds the plugin in
// a "designer" folder of the library paths and lists the widget by its
// short name in the group "Vitrel". After the tests above: it initialises
// the plugin as Designer does.
TEST(DesignerPluginTest, WidgetBoxListsItAsVitrelWidget) {
  QCoreApplication::addLibraryPath(QFileInfo(VITREL_DESIGNER_PLUGIN).absoluteDir().absoluteFilePath(".."));
  QDesignerComponents::initializeResources();
  std::unique_ptr<QDesignerFormEditorInterface> core(QDesignerComponents::createFormEditor(nullptr));
  QDesignerComponents::initializePlugins(core.get());
  std::unique_ptr<QDesignerWidgetBoxInterface> box(QDesignerComponents::createWidgetBox(core.get(), nullptr));
  core->setWidgetBox(box.get());
  box->setFileName(":/qt-project.org/widgetbox/widgetbox.xml");  // Qt's own widgets, as Designer starts
  ASSERT_TRUE(box->load());
  QStringList listed;
  for (int c = 0; c < box->categoryCount(); ++c) {
    const QDesignerWidgetBoxInterface::Category category = box->category(c);
    for (int w = 0; w < category.widgetCount(); ++w) {
      if (category.widget(w).domXml().contains("vitrel::qt::VitrelWidget")) {
        listed << category.name() + "/" + category.widget(w).name();
      }
    }
  }
  EXPECT_EQ(listed.join(", ").toStdString(), "Vitrel/VitrelWidget");
  QPluginLoader loader;
  QDesignerCustomWidgetInterface* plugin = LoadPlugin(loader);
  ASSERT_NE(plugin, nullptr);
  EXPECT_EQ(plugin->name(), "vitrel::qt::VitrelWidget");  // what forms store and uic writes
  EXPECT_TRUE(plugin->toolTip().startsWith("A push button")) << plugin->toolTip().toStdString();
  EXPECT_FALSE(plugin->toolTip().contains("::"));
}

}  // namespace
}  // namespace vitrel::qt
