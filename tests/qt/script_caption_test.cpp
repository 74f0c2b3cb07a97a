// Captions in every script through VitrelWidget: the widget draws each one
// with the same pixels as the headless host.

#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>

#include "app/render_button.h"
#include <vitrel/host/qt/vitrel_widget.h>
#include <vitrel/host/qtgui/colour_mapping.h>
#include <vitrel/host/qtgui/frame_image.h>
#include <vitrel/control/vitrel_button.h>

namespace vitrel::qt {
namespace {

struct ScriptCase {
  const char* name;
  const char* caption;
};

void PrintTo(const ScriptCase& c, std::ostream* os) { *os << c.name; }

class ScriptCaptionTest : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(ScriptCaptionTest, WidgetDrawsAsTheHeadlessHost) {
  QWidget window;
  window.resize(200, 80);
  auto* button = new VitrelWidget(&window);
  button->setGeometry(20, 20, 140, 40);
  button->setCaption(QString::fromUtf8(GetParam().caption));
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  ASSERT_TRUE(button->lastStatus().IsOk()) << button->lastStatus().Message();

  app::ButtonSetup setup;
  setup.size = {140, 40};
  setup.caption = GetParam().caption;
  setup.parentColor = FromQColor(window.palette().color(window.backgroundRole()));
  auto expected = app::RenderButton(setup);
  ASSERT_TRUE(expected.IsOk()) << expected.GetStatus().Message();
  EXPECT_EQ(button->frame(), ToQImage(expected.Value()));

  // And the caption is there: the same button without it draws otherwise.
  setup.caption = "";
  auto blank = app::RenderButton(setup);
  ASSERT_TRUE(blank.IsOk());
  EXPECT_NE(button->frame(), ToQImage(blank.Value()));
}

INSTANTIATE_TEST_SUITE_P(Scripts, ScriptCaptionTest,
                         ::testing::Values(ScriptCase{"Latin", "AVAST Wavy"}, ScriptCase{"Hebrew", "שמור"},
                                           ScriptCase{"Arabic", "حفظ الملف"}, ScriptCase{"Devanagari", "सहेजें"},
                                           ScriptCase{"Cjk", "保存"}, ScriptCase{"Mixed", "OK שמור 12"},
                                           ScriptCase{"Breaks", "Tab\there\rand\r\nthere"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vitrel::qt
