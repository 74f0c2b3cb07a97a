// VitrelWidget's public face: QWidget's own members plus the button's
// properties and signals.

#include <gtest/gtest.h>

#include <QApplication>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleFactory>
#include <type_traits>

#include <vitrel/host/qt/vitrel_widget.h>

namespace vitrel::qt {
namespace {

// The control's host interface is the widget's own business.
static_assert(!std::is_convertible_v<VitrelWidget*, ControlHost*>);
static_assert(std::is_same_v<decltype(std::declval<VitrelWidget&>().style()), QStyle*>);

TEST(WidgetApiTest, StyleIsQWidgetsAndButtonStyleIsTheButtons) {
  VitrelWidget widget;
  ASSERT_NE(widget.style(), nullptr);
  EXPECT_EQ(widget.style(), QApplication::style());
  EXPECT_GE(widget.style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, &widget), 0);
  std::unique_ptr<QStyle> fusion(QStyleFactory::create("Fusion"));
  ASSERT_NE(fusion, nullptr);
  widget.setStyle(fusion.get());
  EXPECT_EQ(widget.style(), fusion.get());
  widget.setStyle(nullptr);

  QSignalSpy changed(&widget, &VitrelWidget::StyleChanged);
  widget.setButtonStyle(VitrelWidget::Crystal);
  EXPECT_EQ(widget.buttonStyle(), VitrelWidget::Crystal);
  EXPECT_EQ(widget.property("Style").value<VitrelWidget::Style>(), VitrelWidget::Crystal);
  EXPECT_EQ(changed.count(), 1);
  // What code generated from a form calls.
  widget.setStyle(VitrelWidget::IceBlock);
  EXPECT_EQ(widget.buttonStyle(), VitrelWidget::Style::IceBlock);
  EXPECT_EQ(widget.style(), QApplication::style());
}

TEST(WidgetApiTest, TextAliasesCaptionAndToggledFollowsChecked) {
  VitrelWidget widget;
  QSignalSpy caption(&widget, &VitrelWidget::CaptionChanged);
  EXPECT_TRUE(widget.setProperty("text", QString("Open")));
  EXPECT_EQ(widget.caption(), "Open");
  EXPECT_EQ(widget.property("text").toString(), "Open");
  EXPECT_EQ(caption.count(), 1);

  QSignalSpy toggled(&widget, &VitrelWidget::toggled);
  QSignalSpy checkedChanged(&widget, &VitrelWidget::CheckedChanged);
  widget.setChecked(true);
  widget.setChecked(true);  // no change: CheckedChanged only
  widget.setChecked(false);
  EXPECT_EQ(checkedChanged.count(), 3);
  ASSERT_EQ(toggled.count(), 2);
  EXPECT_TRUE(toggled.at(0).at(0).toBool());
  EXPECT_FALSE(toggled.at(1).at(0).toBool());

  // Designer shows and stores the button's ten names only.
  const QMetaObject* meta = widget.metaObject();
  const QMetaProperty text = meta->property(meta->indexOfProperty("text"));
  EXPECT_FALSE(text.isDesignable());
  EXPECT_FALSE(text.isStored());
}

}  // namespace
}  // namespace vitrel::qt
