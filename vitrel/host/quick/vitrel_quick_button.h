#pragma once

// The Qt Quick item of the Vitrel button, the type VitrelButton of the QML
// module Vitrel 1.0. It needs Qt Quick and the C++17 standard library only;
// everything behind it is private to the library.

#include <QColor>
#include <QFont>
#include <QQuickItem>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>
#include <memory>

namespace vitrel {
class Status;
class VitrelButton;
}  // namespace vitrel

namespace vitrel::quick {

class VitrelQuickButtonPrivate;

// `icon.source`, as a Controls button spells its picture: the same picture
// as the button's `picture`.
class VitrelButtonIcon : public QObject {
  Q_OBJECT
  QML_ANONYMOUS
  Q_PROPERTY(QUrl source READ source WRITE setSource NOTIFY sourceChanged)

 public:
  explicit VitrelButtonIcon(QObject* parent) : QObject(parent) {}
  [[nodiscard]] QUrl source() const;
  void setSource(const QUrl& source);

 signals:
  void sourceChanged();
};

// A button whose face a VitrelButton paints, placed in a Qt Quick scene.
// The item is the control's container: it turns Qt Quick's pointer, key and
// focus events into the control's notifications, shows exactly the last
// frame the control published through the scene graph (one texture per
// kept frame), and is transparent where the frame is, so that a click or a
// hover in a cut corner reaches the item beneath.
class VitrelQuickButton : public QQuickItem {
  Q_OBJECT
  QML_NAMED_ELEMENT(VitrelButton)
  // The control's ten properties, under the names QML gives them. One row
  // each in quick_properties.cpp ties them to the property table.
  Q_PROPERTY(Style style READ buttonStyle WRITE setButtonStyle NOTIFY styleChanged)
  Q_PROPERTY(Alignment pictureAlignment READ pictureAlignment WRITE setPictureAlignment NOTIFY pictureAlignmentChanged)
  Q_PROPERTY(QString caption READ caption WRITE setCaption NOTIFY captionChanged)
  Q_PROPERTY(QUrl picture READ picture WRITE setPicture NOTIFY pictureChanged)
  Q_PROPERTY(QColor colorButtonUp READ colorButtonUp WRITE setColorButtonUp NOTIFY colorButtonUpChanged)
  Q_PROPERTY(QColor colorButtonDown READ colorButtonDown WRITE setColorButtonDown NOTIFY colorButtonDownChanged)
  Q_PROPERTY(QColor colorButtonHover READ colorButtonHover WRITE setColorButtonHover NOTIFY colorButtonHoverChanged)
  Q_PROPERTY(QColor colorBright READ colorBright WRITE setColorBright NOTIFY colorBrightChanged)
  Q_PROPERTY(bool checked READ checked WRITE setChecked NOTIFY checkedChanged)
  Q_PROPERTY(bool displayHand READ displayHand WRITE setDisplayHand NOTIFY displayHandChanged)
  // As a Qt Quick Controls button has them.
  Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
  Q_PROPERTY(bool checkable READ isCheckable WRITE setCheckable NOTIFY checkableChanged)
  Q_PROPERTY(QFont font READ font WRITE setFont RESET resetFont NOTIFY fontChanged)
  Q_PROPERTY(vitrel::quick::VitrelButtonIcon* icon READ icon CONSTANT)
  Q_PROPERTY(bool pressed READ isPressed NOTIFY pressedChanged)
  Q_PROPERTY(bool down READ isDown NOTIFY downChanged)
  Q_PROPERTY(bool hovered READ isHovered NOTIFY hoveredChanged)
  Q_PROPERTY(bool hoverEnabled READ isHoverEnabled WRITE setHoverEnabled NOTIFY hoverEnabledChanged)
  Q_PROPERTY(Qt::MouseButtons acceptedButtons READ acceptedButtons WRITE setAcceptedButtons NOTIFY acceptedButtonsChanged)
  // Whose rules decide what input does (quick_rules.cpp).
  Q_PROPERTY(Rules rules READ rules WRITE setRules NOTIFY rulesChanged)
  Q_PROPERTY(bool autoRepeat READ autoRepeat WRITE setAutoRepeat NOTIFY autoRepeatChanged)
  Q_PROPERTY(int autoRepeatDelay READ autoRepeatDelay WRITE setAutoRepeatDelay NOTIFY autoRepeatDelayChanged)
  Q_PROPERTY(int autoRepeatInterval READ autoRepeatInterval WRITE setAutoRepeatInterval NOTIFY autoRepeatIntervalChanged)

 public:
  enum Style : int { XP_Button = 0, XP_ToolBarButton = 1, Crystal = 2, IceBlock = 3 };
  Q_ENUM(Style)
  enum Alignment : int { PIC_TOP = 0, PIC_BOTTOM = 1, PIC_LEFT = 2, PIC_RIGHT = 3 };
  Q_ENUM(Alignment)
  // ControlRules: the control decides every press and click by its own
  // rules, as in every other host (only Enter presses, every pointer
  // button clicks, no auto-repeat). PushButtonRules: a Qt Quick Controls
  // Button's (Space presses, a drag off cancels, the left button only
  // unless acceptedButtons says otherwise, autoRepeat), the control only
  // painting the look of the button's state.
  enum Rules : int { ControlRules = 0, PushButtonRules = 1 };
  Q_ENUM(Rules)

  explicit VitrelQuickButton(QQuickItem* parent = nullptr);
  ~VitrelQuickButton() override;

  [[nodiscard]] Style buttonStyle() const;
  void setButtonStyle(Style value);
  [[nodiscard]] Alignment pictureAlignment() const;
  void setPictureAlignment(Alignment value);
  [[nodiscard]] QString caption() const;
  void setCaption(const QString& value);
  [[nodiscard]] QUrl picture() const;
  void setPicture(const QUrl& value);
  [[nodiscard]] QColor colorButtonUp() const;
  void setColorButtonUp(const QColor& value);
  [[nodiscard]] QColor colorButtonDown() const;
  void setColorButtonDown(const QColor& value);
  [[nodiscard]] QColor colorButtonHover() const;
  void setColorButtonHover(const QColor& value);
  [[nodiscard]] QColor colorBright() const;
  void setColorBright(const QColor& value);
  [[nodiscard]] bool checked() const;
  void setChecked(bool value);
  [[nodiscard]] bool displayHand() const;
  void setDisplayHand(bool value);

  [[nodiscard]] QString text() const;
  void setText(const QString& text);
  [[nodiscard]] bool isCheckable() const;
  void setCheckable(bool checkable);
  [[nodiscard]] QFont font() const;
  void setFont(const QFont& font);
  void resetFont();
  [[nodiscard]] VitrelButtonIcon* icon() const;
  [[nodiscard]] bool isPressed() const;
  [[nodiscard]] bool isDown() const;
  [[nodiscard]] bool isHovered() const;
  [[nodiscard]] bool isHoverEnabled() const;
  void setHoverEnabled(bool enabled);
  [[nodiscard]] Qt::MouseButtons acceptedButtons() const;
  void setAcceptedButtons(Qt::MouseButtons buttons);

  // The rules of buttons made from now on, items and widgets alike: one
  // value with VitrelWidget::setDefaultRules. ControlRules until changed;
  // may be called before the application object exists.
  static void setDefaultRules(Rules rules);
  [[nodiscard]] static Rules defaultRules();
  [[nodiscard]] Rules rules() const;
  // A press under way ends without a click, under the rules it began in.
  void setRules(Rules rules);
  // Under PushButtonRules: clicks while held, after autoRepeatDelay and
  // then every autoRepeatInterval milliseconds.
  [[nodiscard]] bool autoRepeat() const;
  void setAutoRepeat(bool repeat);
  [[nodiscard]] int autoRepeatDelay() const;
  void setAutoRepeatDelay(int milliseconds);
  [[nodiscard]] int autoRepeatInterval() const;
  void setAutoRepeatInterval(int milliseconds);

  // A click as Enter gives it: pressed, released and clicked.
  Q_INVOKABLE void click();
  // Checked turned over, as a click of a checkable button does it, without
  // the click.
  Q_INVOKABLE void toggle();

  // Where the frame is transparent the item is not: pointer events there go
  // to what lies beneath. A containmentMask of the program's comes first.
  [[nodiscard]] bool contains(const QPointF& point) const override;

  // Include <vitrel/control/vitrel_button.h> to use these.
  [[nodiscard]] VitrelButton& button();
  [[nodiscard]] const Status& lastStatus() const;
  // The last published frame as the item shows it (premultiplied ARGB32,
  // device pixels); null before the first.
  [[nodiscard]] QImage frame() const;

 signals:
  void clicked();
  void pressed();
  void released();
  void toggled();
  void doubleClicked();
  void pressAndHold();
  // A press ended without a click: another item or handler took the
  // pointer's grab (a Flickable that starts to flick).
  void canceled();
  void mouseEntered();
  void mouseLeft();
  void styleChanged();
  void pictureAlignmentChanged();
  void captionChanged();
  void pictureChanged();
  void colorButtonUpChanged();
  void colorButtonDownChanged();
  void colorButtonHoverChanged();
  void colorBrightChanged();
  void checkedChanged();
  void displayHandChanged();
  void textChanged();
  void checkableChanged();
  void fontChanged();
  void pressedChanged();
  void downChanged();
  void hoveredChanged();
  void hoverEnabledChanged();
  void acceptedButtonsChanged();
  void rulesChanged();
  void autoRepeatChanged();
  void autoRepeatDelayChanged();
  void autoRepeatIntervalChanged();
  // Every redraw request: the state asked for and the state painted (as the
  // control's eState values). For traces and tests.
  void redrawn(int asked, int painted);

 protected:
  QSGNode* updatePaintNode(QSGNode* node, UpdatePaintNodeData* data) override;
  void componentComplete() override;
  void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
  void itemChange(ItemChange change, const ItemChangeData& value) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseUngrabEvent() override;
  void hoverEnterEvent(QHoverEvent* event) override;
  void hoverMoveEvent(QHoverEvent* event) override;
  void hoverLeaveEvent(QHoverEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void timerEvent(QTimerEvent* event) override;

 private:
  friend class VitrelQuickButtonPrivate;
  std::unique_ptr<VitrelQuickButtonPrivate> mPrivate;
};

}  // namespace vitrel::quick
