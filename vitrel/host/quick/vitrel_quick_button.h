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

namespace vitrel {
class Status;
class VitrelButton;
}  // namespace vitrel

namespace vitrel::quick {

class VitrelQuickButtonPrivate;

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
  // The control's ten properties, under the names QML gives them. One row
  // each in quick_properties.cpp ties them to the property table.
  /// The control's Style: how the face is drawn.
  Q_PROPERTY(Style style READ buttonStyle WRITE setButtonStyle NOTIFY styleChanged)
  /// The control's PictureAlignment: where the picture stands against the
  /// caption.
  Q_PROPERTY(Alignment pictureAlignment READ pictureAlignment WRITE setPictureAlignment NOTIFY pictureAlignmentChanged)
  /// The control's Caption: what the face prints, exactly as it is held;
  /// announced on every write, as the control announces it.
  Q_PROPERTY(QString caption READ caption WRITE setCaption NOTIFY captionChanged)
  /// The control's Picture: a URL, relative to the QML file, of a PNG or JPEG;
  /// empty for none.
  Q_PROPERTY(QUrl picture READ picture WRITE setPicture NOTIFY pictureChanged)
  /// The control's ColorButtonUp: the face colour at rest.
  Q_PROPERTY(QColor colorButtonUp READ colorButtonUp WRITE setColorButtonUp NOTIFY colorButtonUpChanged)
  /// The control's ColorButtonDown: the face colour held down.
  Q_PROPERTY(QColor colorButtonDown READ colorButtonDown WRITE setColorButtonDown NOTIFY colorButtonDownChanged)
  /// The control's ColorButtonHover: the face colour under the pointer.
  Q_PROPERTY(QColor colorButtonHover READ colorButtonHover WRITE setColorButtonHover NOTIFY colorButtonHoverChanged)
  /// The control's ColorBright: the highlight colour.
  Q_PROPERTY(QColor colorBright READ colorBright WRITE setColorBright NOTIFY colorBrightChanged)
  /// The control's Checked: the checked look, on a plain button too; announced
  /// on every write.
  Q_PROPERTY(bool checked READ checked WRITE setChecked NOTIFY checkedChanged)
  /// The control's DisplayHand: whether the pointer shows a hand over the
  /// button.
  Q_PROPERTY(bool displayHand READ displayHand WRITE setDisplayHand NOTIFY displayHandChanged)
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

  /// The `style` property.
  [[nodiscard]] Style buttonStyle() const;
  /// Sets the `style` property.
  void setButtonStyle(Style value);
  /// The `pictureAlignment` property.
  [[nodiscard]] Alignment pictureAlignment() const;
  /// Sets the `pictureAlignment` property.
  void setPictureAlignment(Alignment value);
  /// The `caption` property.
  [[nodiscard]] QString caption() const;
  /// Sets the `caption` property.
  void setCaption(const QString& value);
  /// The `picture` property.
  [[nodiscard]] QUrl picture() const;
  /// Sets the `picture` property.
  void setPicture(const QUrl& value);
  /// The `colorButtonUp` property.
  [[nodiscard]] QColor colorButtonUp() const;
  /// Sets the `colorButtonUp` property.
  void setColorButtonUp(const QColor& value);
  /// The `colorButtonDown` property.
  [[nodiscard]] QColor colorButtonDown() const;
  /// Sets the `colorButtonDown` property.
  void setColorButtonDown(const QColor& value);
  /// The `colorButtonHover` property.
  [[nodiscard]] QColor colorButtonHover() const;
  /// Sets the `colorButtonHover` property.
  void setColorButtonHover(const QColor& value);
  /// The `colorBright` property.
  [[nodiscard]] QColor colorBright() const;
  /// Sets the `colorBright` property.
  void setColorBright(const QColor& value);
  /// The `checked` property.
  [[nodiscard]] bool checked() const;
  /// Sets the `checked` property.
  void setChecked(bool value);
  /// The `displayHand` property.
  [[nodiscard]] bool displayHand() const;
  /// Sets the `displayHand` property.
  void setDisplayHand(bool value);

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
  /// `style` changed.
  void styleChanged();
  /// `pictureAlignment` changed.
  void pictureAlignmentChanged();
  /// `caption` was written.
  void captionChanged();
  /// `picture` changed.
  void pictureChanged();
  /// `colorButtonUp` changed.
  void colorButtonUpChanged();
  /// `colorButtonDown` changed.
  void colorButtonDownChanged();
  /// `colorButtonHover` changed.
  void colorButtonHoverChanged();
  /// `colorBright` changed.
  void colorBrightChanged();
  /// `checked` was written.
  void checkedChanged();
  /// `displayHand` changed.
  void displayHandChanged();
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
