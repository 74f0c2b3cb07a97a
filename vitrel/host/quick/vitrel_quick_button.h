#pragma once

/// @file
/// The Qt Quick item of the Vitrel button, the type VitrelButton of the QML
/// module Vitrel 1.0. It needs Qt Quick and the C++17 standard library only;
/// everything behind it is private to the library.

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

/// @cond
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
/// @endcond

namespace vitrel::quick {

class VitrelQuickButtonPrivate;

/// A property setter's parameter: a scalar by value, anything else by
/// reference.
template <typename T>
using QmlArg = std::conditional_t<std::is_scalar_v<T>, T, const T&>;

/// `icon.source`, as a Controls button spells its picture: the same picture
/// as the button's `picture`.
class VitrelButtonIcon : public QObject {
  Q_OBJECT
  QML_ANONYMOUS
  /// The picture, a URL relative to the QML file (PNG or JPEG).
  Q_PROPERTY(QUrl source READ source WRITE setSource NOTIFY sourceChanged)

 public:
  /// The icon group of the button `parent`.
  explicit VitrelButtonIcon(QObject* parent) : QObject(parent) {}
  /// The picture's URL, as the button's `picture`.
  [[nodiscard]] QUrl source() const;
  /// Sets the button's picture, as setting `picture` does.
  void setSource(const QUrl& source);

 signals:
  /// The picture changed, by either name.
  void sourceChanged();
};

/// A button whose face a VitrelButton paints, placed in a Qt Quick scene.
/// The item is the control's container: it turns Qt Quick's pointer, key and
/// focus events into the control's notifications, shows exactly the last
/// frame the control published through the scene graph (one texture per
/// kept frame), and is transparent where the frame is, so that a click or a
/// hover in a cut corner reaches the item beneath.
class VitrelQuickButton : public QQuickItem {
  Q_OBJECT
  QML_NAMED_ELEMENT(VitrelButton)
  /// The control's ten properties, one for each row of property_list.h,
  /// under the names QML gives them, each with its change signal. One row
  /// each in quick_properties.cpp ties them to the property table.
#define VITREL_QML_PROPERTY(Name, Type, Bag, Setter, Notice, Default, Flags, Option, Help, camel, dashed, qtSetter, \
                            QtType, ...)                                                                          \
  Q_PROPERTY(VITREL_QML_TYPE(QtType) VITREL_QML_NAME(Name, camel) READ camel WRITE qtSetter NOTIFY                  \
                 VITREL_QML_CHANGED(Name, camel))
  VITREL_PROPERTIES(VITREL_QML_PROPERTY)
#undef VITREL_QML_PROPERTY
  // As a Qt Quick Controls button has them.
  /// The caption with `&` marking the mnemonic, as a Controls button's text:
  /// "&Save" prints "Save" underlined, and Alt+S clicks.
  Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
  /// Whether a click turns `checked` over.
  Q_PROPERTY(bool checkable READ isCheckable WRITE setCheckable NOTIFY checkableChanged)
  /// The caption's font; until set, the control's own 8 point sans-serif, so
  /// frames are those of `vitrel render`.
  Q_PROPERTY(QFont font READ font WRITE setFont RESET resetFont NOTIFY fontChanged)
  /// `icon.source`: the same picture as `picture`.
  Q_PROPERTY(vitrel::quick::VitrelButtonIcon* icon READ icon CONSTANT)
  /// Whether a press is under way (read-only).
  Q_PROPERTY(bool pressed READ isPressed NOTIFY pressedChanged)
  /// Whether the button is drawn pressed (read-only).
  Q_PROPERTY(bool down READ isDown NOTIFY downChanged)
  /// Whether the pointer is over the button, from `mouseEntered` to `mouseLeft`
  /// (read-only).
  Q_PROPERTY(bool hovered READ isHovered NOTIFY hoveredChanged)
  /// Whether the item takes hover events; true by default.
  Q_PROPERTY(bool hoverEnabled READ isHoverEnabled WRITE setHoverEnabled NOTIFY hoverEnabledChanged)
  /// The pointer buttons whose presses reach the control; all by default
  /// (`Qt.LeftButton` gives a Controls button's).
  Q_PROPERTY(Qt::MouseButtons acceptedButtons READ acceptedButtons WRITE setAcceptedButtons NOTIFY acceptedButtonsChanged)
  /// Whose rules decide what input does: the control's (the default) or a
  /// Qt Quick Controls Button's (quick_rules.cpp).
  Q_PROPERTY(Rules rules READ rules WRITE setRules NOTIFY rulesChanged)
  /// Under PushButtonRules: whether a held button clicks again and again.
  Q_PROPERTY(bool autoRepeat READ autoRepeat WRITE setAutoRepeat NOTIFY autoRepeatChanged)
  /// Milliseconds from the press to the first repeated click; 300.
  Q_PROPERTY(int autoRepeatDelay READ autoRepeatDelay WRITE setAutoRepeatDelay NOTIFY autoRepeatDelayChanged)
  /// Milliseconds between repeated clicks; 100.
  Q_PROPERTY(int autoRepeatInterval READ autoRepeatInterval WRITE setAutoRepeatInterval NOTIFY autoRepeatIntervalChanged)

 public:
  /// The button's styles, value for value those of vitrel::eStyle.
  enum Style : int { XP_Button = 0, XP_ToolBarButton = 1, Crystal = 2, IceBlock = 3 };
  Q_ENUM(Style)
  /// Where the picture stands against the caption, value for value those of
  /// vitrel::ePictureAlignment.
  enum Alignment : int { PIC_TOP = 0, PIC_BOTTOM = 1, PIC_LEFT = 2, PIC_RIGHT = 3 };
  Q_ENUM(Alignment)
  /// Whose rules decide presses and clicks.
  enum Rules : int {
    /// The control decides every press and click by its own rules, as in
    /// every other host: only Enter presses, every pointer button clicks,
    /// no auto-repeat.
    ControlRules = 0,
    /// A Qt Quick Controls Button's: Space presses, a drag off cancels, the
    /// left button only unless acceptedButtons says otherwise, autoRepeat;
    /// the control only paints the look of the button's state.
    PushButtonRules = 1
  };
  Q_ENUM(Rules)

  /// An item under `parent`, opened as a stored button whose bag is empty.
  explicit VitrelQuickButton(QQuickItem* parent = nullptr);
  /// Destroys the control with the item.
  ~VitrelQuickButton() override;

  /// The control's properties: for each row of property_list.h a getter
  /// and a setter named as its row says (buttonStyle() and setButtonStyle(),
  /// colorBright() and setColorBright(), ...), of its Qt type; those of the
  /// caption, the picture (a URL) and checked follow.
  /// @cond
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
  /// @endcond
  /// The `caption` property.
  [[nodiscard]] QString caption() const;
  /// Sets the `caption` property.
  void setCaption(const QString& value);
  /// The `picture` property.
  [[nodiscard]] QUrl picture() const;
  /// Sets the `picture` property.
  void setPicture(const QUrl& value);
  /// The `checked` property.
  [[nodiscard]] bool checked() const;
  /// Sets the `checked` property.
  void setChecked(bool value);

  /// The `text` property.
  [[nodiscard]] QString text() const;
  /// Sets the `text` property, and so the caption.
  void setText(const QString& text);
  /// The `checkable` property.
  [[nodiscard]] bool isCheckable() const;
  /// Sets the `checkable` property.
  void setCheckable(bool checkable);
  /// The `font` property.
  [[nodiscard]] QFont font() const;
  /// Sets the `font` property; the caption is drawn again in it.
  void setFont(const QFont& font);
  /// Gives the caption the control's own font again.
  void resetFont();
  /// The `icon` group.
  [[nodiscard]] VitrelButtonIcon* icon() const;
  /// The `pressed` property.
  [[nodiscard]] bool isPressed() const;
  /// The `down` property.
  [[nodiscard]] bool isDown() const;
  /// The `hovered` property.
  [[nodiscard]] bool isHovered() const;
  /// The `hoverEnabled` property.
  [[nodiscard]] bool isHoverEnabled() const;
  /// Sets the `hoverEnabled` property.
  void setHoverEnabled(bool enabled);
  /// The `acceptedButtons` property.
  [[nodiscard]] Qt::MouseButtons acceptedButtons() const;
  /// Sets the `acceptedButtons` property.
  void setAcceptedButtons(Qt::MouseButtons buttons);

  /// Sets the rules of buttons made from now on, items and widgets alike:
  /// one value with VitrelWidget::setDefaultRules. ControlRules until
  /// changed; may be called before the application object exists.
  static void setDefaultRules(Rules rules);
  /// The rules buttons made now take.
  [[nodiscard]] static Rules defaultRules();
  /// The `rules` property.
  [[nodiscard]] Rules rules() const;
  /// Sets the `rules` property; a press under way ends without a click,
  /// under the rules it began in.
  void setRules(Rules rules);
  /// The `autoRepeat` property.
  [[nodiscard]] bool autoRepeat() const;
  /// Sets the `autoRepeat` property: under PushButtonRules a held button
  /// clicks after autoRepeatDelay and then every autoRepeatInterval
  /// milliseconds.
  void setAutoRepeat(bool repeat);
  /// The `autoRepeatDelay` property.
  [[nodiscard]] int autoRepeatDelay() const;
  /// Sets the `autoRepeatDelay` property.
  void setAutoRepeatDelay(int milliseconds);
  /// The `autoRepeatInterval` property.
  [[nodiscard]] int autoRepeatInterval() const;
  /// Sets the `autoRepeatInterval` property.
  void setAutoRepeatInterval(int milliseconds);

  /// A click as Enter gives it: pressed, released and clicked.
  Q_INVOKABLE void click();
  /// Checked turned over, as a click of a checkable button does it, without
  /// the click.
  Q_INVOKABLE void toggle();

  /// Where the frame is transparent the item is not: pointer events there go
  /// to what lies beneath. A containmentMask of the program's comes first.
  [[nodiscard]] bool contains(const QPointF& point) const override;

  /// The control the item contains (include <vitrel/control/vitrel_button.h>
  /// to use it).
  [[nodiscard]] VitrelButton& button();
  /// The status of the last notification or property change that failed, if
  /// any (include <vitrel/base/status.h> to read it); Qt Quick's event
  /// handlers have no way to return it.
  [[nodiscard]] const Status& lastStatus() const;
  /// The last published frame as the item shows it (premultiplied ARGB32,
  /// device pixels); null before the first.
  [[nodiscard]] QImage frame() const;

 signals:
  /// The control raised Click.
  void clicked();
  /// A press began, or came back as the pointer returned.
  void pressed();
  /// The pressed look ended.
  void released();
  /// A click turned `checked` over on a checkable button.
  void toggled();
  /// A double click reached the button.
  void doubleClicked();
  /// A press was held; its release still clicks.
  void pressAndHold();
  /// A press ended without a click: another item or handler took the
  /// pointer's grab (a Flickable that starts to flick).
  void canceled();
  /// The control raised MouseEnter.
  void mouseEntered();
  /// The control raised MouseLeave.
  void mouseLeft();
  /// Each property's change signal: `styleChanged`, `captionChanged`,
  /// `colorBrightChanged`, ...; the caption's and checked's on every write.
#define VITREL_QML_SIGNAL(Name, Type, Bag, Setter, Notice, Default, Flags, Option, Help, camel, ...) \
  void VITREL_QML_CHANGED(Name, camel)();
  VITREL_PROPERTIES(VITREL_QML_SIGNAL)
#undef VITREL_QML_SIGNAL
  /// `text` changed.
  void textChanged();
  /// `checkable` changed.
  void checkableChanged();
  /// `font` changed.
  void fontChanged();
  /// `pressed` changed.
  void pressedChanged();
  /// `down` changed.
  void downChanged();
  /// `hovered` changed.
  void hoveredChanged();
  /// `hoverEnabled` changed.
  void hoverEnabledChanged();
  /// `acceptedButtons` changed.
  void acceptedButtonsChanged();
  /// `rules` changed.
  void rulesChanged();
  /// `autoRepeat` changed.
  void autoRepeatChanged();
  /// `autoRepeatDelay` changed.
  void autoRepeatDelayChanged();
  /// `autoRepeatInterval` changed.
  void autoRepeatIntervalChanged();
  /// Every redraw request: the state asked for and the state painted (as the
  /// control's eState values). For traces and tests.
  void redrawn(int asked, int painted);

 protected:
  /// Shows the last published frame in a QSGImageNode, one texture per kept
  /// frame; runs on the render thread while the GUI thread waits.
  QSGNode* updatePaintNode(QSGNode* node, UpdatePaintNodeData* data) override;
  /// Sizes the control, and sets up its accessibility and mnemonic, once
  /// QML has set the properties it was given.
  void componentComplete() override;
  /// Tells the control its new size.
  void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
  /// Follows the window and its device pixel ratio, visibility, the parent
  /// (the container's colour) and the enabled state.
  void itemChange(ItemChange change, const ItemChangeData& value) override;
  /// A pointer button going down, to the control.
  void mousePressEvent(QMouseEvent* event) override;
  /// A pointer move, to the control.
  void mouseMoveEvent(QMouseEvent* event) override;
  /// A pointer button going up, to the control.
  void mouseReleaseEvent(QMouseEvent* event) override;
  /// A double click, to the control.
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  /// Another item took the pointer's grab: the press ends without a click
  /// (`canceled`).
  void mouseUngrabEvent() override;
  /// The pointer coming over the item, to the control.
  void hoverEnterEvent(QHoverEvent* event) override;
  /// The pointer moving over the item, to the control.
  void hoverMoveEvent(QHoverEvent* event) override;
  /// The pointer leaving the item: the tick the poll would make comes at
  /// once, so that the control finds the pointer gone.
  void hoverLeaveEvent(QHoverEvent* event) override;
  /// A key going down, to the control; keys it does not use go on to the
  /// parent.
  void keyPressEvent(QKeyEvent* event) override;
  /// A key going up, to the control.
  void keyReleaseEvent(QKeyEvent* event) override;
  /// The focus arriving, to the control.
  void focusInEvent(QFocusEvent* event) override;
  /// The focus leaving, to the control.
  void focusOutEvent(QFocusEvent* event) override;
  /// The hold timer, which raises pressAndHold while a press lasts.
  void timerEvent(QTimerEvent* event) override;

 private:
  friend class VitrelQuickButtonPrivate;
  std::unique_ptr<VitrelQuickButtonPrivate> mPrivate;
};

}  // namespace vitrel::quick
