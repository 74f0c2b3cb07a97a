// Forms with VitrelWidgets: compiled from a .ui file as Designer saves it,
// and loaded at run time through QUiLoader in each spelling forms use.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QtDesigner/QFormBuilder>
#include <QFileInfo>
#include <QTest>
#include <QUiLoader>
#include <memory>

#include <vitrel/host/qt/vitrel_widget.h>
#include <vitrel/control/vitrel_button.h>

#include "ui_designer_form.h"

namespace vitrel::qt {
namespace {

// Builds forms through the code generated from a .ui file and through QUiLoader, and checks that
// the button named "save" ends up with the form's values. Properties go through the widget's
// setters and a read, and the read is what puts the hand cursor in place. One test saves a window
// with QFormBuilder and loads it back, to show that system colours keep their identity in XML.
// Each QUiLoader is limited to the directory of the built plugin before it loads anything.
TEST(FormTest, FormAsDesignerSavesItCompiles) {
  QWidget form;
  Ui::Form ui;
  ui.setupUi(&form);
  EXPECT_EQ(ui.save->buttonStyle(), VitrelWidget::Crystal);
  EXPECT_EQ(ui.save->pictureAlignment(), VitrelWidget::PIC_LEFT);
  EXPECT_EQ(ui.save->caption(), "Save");
  EXPECT_TRUE(ui.save->checked());
  EXPECT_EQ(ui.save->colorButtonUp(), QColor(48, 112, 176));
  EXPECT_EQ(ui.save->button().ColorBright(), Color::System(SystemColorTable::kButtonFace));
  EXPECT_TRUE(ui.save->lastStatus().IsOk()) << ui.save->lastStatus().Message();
}

// DisplayHand reaches the pointer when properties are read; a form's
// properties are read when it is built.
TEST(FormTest, DisplayHandFromAFormShowsTheHand) {
  QWidget form;
  Ui::Form ui;
  ui.setupUi(&form);
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  EXPECT_TRUE(ui.save->displayHand());
  // A true displayHand() shows only that the value arrived. The cursor's shape and the control's
  // MousePointer() show that it was applied; Qt reports a cursor made from a pixmap as
  // BitmapCursor.
  EXPECT_EQ(ui.save->cursor().shape(), Qt::BitmapCursor);
  EXPECT_EQ(ui.save->button().MousePointer(), kPointerCustom);

  // The run-time route has to give the same result as the compiled form above.
  QUiLoader loader;
  loader.clearPluginPaths();
  loader.addPluginPath(QFileInfo(VITREL_DESIGNER_PLUGIN).absolutePath());
  QFile file(VITREL_DESIGNER_UI);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  std::unique_ptr<QWidget> loaded(loader.load(&file));
  ASSERT_NE(loaded, nullptr) << loader.errorString().toStdString();
  loaded->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(loaded.get()));
  auto* save = loaded->findChild<VitrelWidget*>("save");
  ASSERT_NE(save, nullptr);
  EXPECT_EQ(save->cursor().shape(), Qt::BitmapCursor);
  EXPECT_EQ(save->caption(), "Save");
  EXPECT_EQ(save->colorButtonUp(), QColor(48, 112, 176));
  // Asked of the control, not the widget: a QColor would show only the shade, while Color still
  // tells a system colour from an RGB one.
  EXPECT_EQ(save->button().ColorBright(), Color::System(SystemColorTable::kButtonFace));
}

// Saved as Designer saves a form, and loaded again.
TEST(FormTest, SystemColoursSurviveAUiFile) {
  QWidget window;
  window.setObjectName("Form");
  auto* button = new VitrelWidget(&window);
  // The name is saved with the form, and findChild looks for it after loading.
  button->setObjectName("save");
  // Set on the control, whose setter takes a Color and so can name a system colour. The hover
  // colour is set as a plain QColor, so both kinds go through the file.
  ASSERT_TRUE(button->button().SetColorButtonUp(Color::System(5)).IsOk());
  ASSERT_TRUE(button->button().SetColorBright(Color::System(SystemColorTable::kButtonFace)).IsOk());
  button->setColorButtonHover(QColor(1, 2, 3));
  QFormBuilder builder;
  // setPluginPath replaces the builder's whole list, so no clearing is needed as with QUiLoader.
  builder.setPluginPath({QFileInfo(VITREL_DESIGNER_PLUGIN).absolutePath()});
  QBuffer ui;
  ASSERT_TRUE(ui.open(QIODevice::ReadWrite));
  builder.save(&ui, &window);
  // Saving leaves the buffer's position at the end of the XML; without going back, the loader
  // would find nothing to read.
  ui.seek(0);

  QUiLoader loader;
  loader.clearPluginPaths();
  loader.addPluginPath(QFileInfo(VITREL_DESIGNER_PLUGIN).absolutePath());
  std::unique_ptr<QWidget> loaded(loader.load(&ui));
  ASSERT_NE(loaded, nullptr) << loader.errorString().toStdString();
  auto* save = loaded->findChild<VitrelWidget*>("save");
  ASSERT_NE(save, nullptr) << ui.data().toStdString();
  // On failure the saved XML is printed, which shows whether the colour was lost in saving or in
  // loading.
  EXPECT_EQ(save->button().ColorButtonUp(), Color::System(5)) << ui.data().toStdString();
  EXPECT_EQ(save->button().ColorBright(), Color::System(SystemColorTable::kButtonFace));
  EXPECT_EQ(save->button().ColorButtonHover(), Color::FromRgb(1, 2, 3));
}

// Setting the property on a shown button changes the value but not the cursor, which stays an
// arrow until properties are next read.
TEST(FormTest, DisplayHandSetOnAShownButtonWaitsForTheNextRead) {
  QWidget window;
  auto* button = new VitrelWidget(&window);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  button->setDisplayHand(true);
  EXPECT_EQ(button->cursor().shape(), Qt::ArrowCursor);
  // Writing the properties out and reading the same bag back changes no value, so the read itself
  // is what brings the hand.
  MemoryPropertyBag bag;
  ASSERT_TRUE(button->writeProperties(bag).IsOk());
  ASSERT_TRUE(button->readProperties(bag).IsOk());
  EXPECT_EQ(button->cursor().shape(), Qt::BitmapCursor);
}

// A form file and the short name its test is listed under. The name becomes part of the test's
// name, so it must be unique and hold only letters, digits or underscores.
struct UiFile {
  const char* name;
  const char* path;
};

class UiLoaderTest : public ::testing::TestWithParam<UiFile> {};

// Designer's spelling (vitrel::qt::VitrelWidget::Crystal) and the older
// Style::Crystal both read as the same value.
TEST_P(UiLoaderTest, StyleReadsInEachSpelling) {
  QUiLoader loader;
  loader.clearPluginPaths();
  loader.addPluginPath(QFileInfo(VITREL_DESIGNER_PLUGIN).absolutePath());
  QFile file(GetParam().path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  std::unique_ptr<QWidget> form(loader.load(&file));
  ASSERT_NE(form, nullptr) << loader.errorString().toStdString();
  // Null if the child is missing or is not a VitrelWidget, for instance when the plugin did not
  // supply the class.
  auto* save = form->findChild<VitrelWidget*>("save");
  ASSERT_NE(save, nullptr);
  EXPECT_EQ(save->buttonStyle(), VitrelWidget::Crystal);
  EXPECT_EQ(save->caption(), "Save");
  EXPECT_TRUE(save->checked());
}

// One test body serves both files, so each needs a button named "save" that is checked, in Crystal
// style and captioned "Save".
INSTANTIATE_TEST_SUITE_P(Spellings, UiLoaderTest,
                         ::testing::Values(UiFile{"Designer", VITREL_DESIGNER_UI}, UiFile{"Older", VITREL_TEST_UI}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vitrel::qt
