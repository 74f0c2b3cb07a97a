// Forms with VitrelWidgets: compiled from a .ui file as Designer saves it,
// and loaded at run time through QUiLoader in each spelling forms use.

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QUiLoader>
#include <memory>

#include <vitrel/host/qt/vitrel_widget.h>

#include "ui_designer_form.h"

namespace vitrel::qt {
namespace {

TEST(FormTest, FormAsDesignerSavesItCompiles) {
  QWidget form;
  Ui::Form ui;
  ui.setupUi(&form);
  EXPECT_EQ(ui.save->buttonStyle(), VitrelWidget::Crystal);
  EXPECT_EQ(ui.save->pictureAlignment(), VitrelWidget::PIC_LEFT);
  EXPECT_EQ(ui.save->caption(), "Save");
  EXPECT_TRUE(ui.save->checked());
  EXPECT_EQ(ui.save->colorButtonUp(), QColor(48, 112, 176));
  EXPECT_TRUE(ui.save->lastStatus().IsOk()) << ui.save->lastStatus().Message();
}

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
  auto* save = form->findChild<VitrelWidget*>("save");
  ASSERT_NE(save, nullptr);
  EXPECT_EQ(save->buttonStyle(), VitrelWidget::Crystal);
  EXPECT_EQ(save->caption(), "Save");
  EXPECT_TRUE(save->checked());
}

INSTANTIATE_TEST_SUITE_P(Spellings, UiLoaderTest,
                         ::testing::Values(UiFile{"Designer", VITREL_DESIGNER_UI}, UiFile{"Older", VITREL_TEST_UI}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vitrel::qt
