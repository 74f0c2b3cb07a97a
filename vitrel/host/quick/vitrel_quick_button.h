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
#include <type_traits>

#include <vitrel/control/property_list.h>

namespace vitrel {
class Status;
class VitrelButton;
}  // namespace vitrel

// How the item spells a row of property_list.h in QML: its camel name, but
// `style` for Style (a Controls item's word for its look), and its Qt type,
// but a URL for the picture, as an Image's source is. A row named in
// VITREL_QML_RENAMED_<Name> or typed in VITREL_QML_RETYPED_<QtType> takes
// the second word there.
#define VITREL_QML_RENAMED_Style ~, style
#define VITREL_QML_RETYPED_QPixmap ~, QUrl
#define VITREL_QML_SECOND(probe, value, ...) value
#define VITREL_QML_PICK(...) VITREL_QML_SECOND(__VA_ARGS__)
#define VITREL_QML_NAME(Name, camel) VITREL_QML_PICK(VITREL_QML_RENAMED_##Name, camel, ~)
#define VITREL_QML_TYPE(QtType) VITREL_QML_PICK(VITREL_QML_RETYPED_##QtType, QtType, ~)
#define VITREL_QML_JOIN(a, b) VITREL_QML_JOIN_(a, b)
#define VITREL_QML_JOIN_(a, b) a##b
#define VITREL_QML_CHANGED(Name, camel) VITREL_QML_JOIN(VITREL_QML_NAME(Name, camel), Changed)

namespace vitrel::quick {

class VitrelQuickButtonPrivate;

// A setter's parameter: a scalar by value, anything else by reference.
template <typename T>
using QmlArg = std::conditional_t<std::is_scalar_v<T>, T, const T&>;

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
  // The control's ten properties, one for each row of property_list.h,
  // under the names QML gives them, each with its change signal. One row
  // each in quick_properties.cpp ties them to the property table.
#define VITREL_QML_PROPERTY(Name, Type, Bag, Setter, Notice, Default, Flags, Option, Help, camel, dashed, qtSetter, \
                            QtType, ...)                                                                          \
  Q_PROPERTY(VITREL_QML_TYPE(QtType) VITREL_QML_NAME(Name, camel) READ camel WRITE qtSetter NOTIFY                  \
                 VITREL_QML_CHANGED(Name, camel))
  VITREL_PROPERTIES(VITREL_QML_PROPERTY)
#undef VITREL_QML_PROPERTY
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

 public:
  enum Style : int { XP_Button = 0, XP_ToolBarButton = 1, Crystal = 2, IceBlock = 3 };
  Q_ENUM(Style)
  enum Alignment : int { PIC_TOP = 0, PIC_BOTTOM = 1, PIC_LEFT = 2, PIC_RIGHT = 3 };
  Q_ENUM(Alignment)

  explicit VitrelQuickButton(QQuickItem* parent = nullptr);
  ~VitrelQuickButton() override;

  // The properties' accessors, named as their rows say: those of the rows
  // whose Qt column is Value made from the row (quick_properties.cpp), the
  // others' (the caption, the picture as a URL, checked) written by hand.
#define VITREL_QML_ACCESSORS_Own(QmlType, camel, qtSetter)
#define VITREL_QML_ACCESSORS_Value(QmlType, camel, qtSetter) \
  [[nodiscard]] QmlType camel() const;                       \
  void qtSetter(QmlArg<QmlType> value);
#define VITREL_QML_ACCESSORS(Name, Type, Bag, Setter, Notice, Default, Flags, Option, Help, camel, dashed, qtSetter, \
                             QtType, Qt, ...)                                                                     \
  VITREL_QML_ACCESSORS_##Qt(QtType, camel, qtSetter)
  VITREL_PROPERTIES(VITREL_QML_ACCESSORS)
#undef VITREL_QML_ACCESSORS
#undef VITREL_QML_ACCESSORS_Value
#undef VITREL_QML_ACCESSORS_Own
  [[nodiscard]] QString caption() const;
  void setCaption(const QString& value);
  [[nodiscard]] QUrl picture() const;
  void setPicture(const QUrl& value);
  [[nodiscard]] bool checked() const;
  void setChecked(bool value);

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
  // Each property's change signal.
#define VITREL_QML_SIGNAL(Name, Type, Bag, Setter, Notice, Default, Flags, Option, Help, camel, ...) \
  void VITREL_QML_CHANGED(Name, camel)();
  VITREL_PROPERTIES(VITREL_QML_SIGNAL)
#undef VITREL_QML_SIGNAL
  void textChanged();
  void checkableChanged();
  void fontChanged();
  void pressedChanged();
  void downChanged();
  void hoveredChanged();
  void hoverEnabledChanged();
  void acceptedButtonsChanged();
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
