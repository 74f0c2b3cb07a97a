#pragma once

/// @file
/// The Qt 6 widget of the Vitrel button: the package's one Qt header. It
/// needs Qt, the C++17 standard library and the published enumerations
/// only; everything behind it is private to the library.

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QPushButton>
#include <QSize>
#include <QString>
#include <iterator>
#include <memory>
#include <type_traits>

#include <vitrel/control/property_list.h>

#include <vitrel/base/enums.h>

namespace vitrel {
class PropertyBag;
class Status;
class VitrelButton;
}  // namespace vitrel

namespace vitrel::qt {

class VitrelWidgetPrivate;

/// A property setter's parameter: a small value as it is, anything else by
/// reference.
template <typename T>
using PropertyArg = std::conditional_t<std::is_scalar_v<T>, T, const T&>;

/// A QPushButton whose face a VitrelButton paints, so it goes wherever a
/// QPushButton goes: button groups, dialog button boxes, a dialog's default
/// button, shortcuts and mnemonics. The widget is the control's container:
/// it turns Qt's events into the control's notifications, and every way of
/// clicking (the pointer, Enter, click(), animateClick(), a shortcut, a
/// mnemonic, assistive technology) reaches the control, which decides the
/// click; Qt's own press and release logic never clicks on its own. It shows
/// exactly the last frame the control published, with the mask colour
/// transparent and the same mask as the widget's shape, so a click in a cut
/// corner reaches the widget beneath.
///
/// QAbstractButton's setText, setIcon, setIconSize, setCheckable and
/// setChecked are not virtual: called on a VitrelWidget (or through the
/// property system, or by code made from a form) they take effect at once;
/// called through a QAbstractButton* they take effect with the widget's next
/// event, paint or size query, with the same result.
class VitrelWidget : public QPushButton {
  Q_OBJECT
  /// The control's properties, one for each row of property_list.h, under
  /// their published names (Caption, Style, ColorBright, ...), each with its
  /// `<Name>Changed` signal.
#define VITREL_QT_PROPERTY(Name, Type, Bag, Setter, Notice, Default, Flags, Option, Help, camel, dashed, qtSetter, \
                           QtType, ...)                                                                          \
  Q_PROPERTY(QtType Name READ camel WRITE qtSetter NOTIFY Name##Changed)
  VITREL_PROPERTIES(VITREL_QT_PROPERTY)
#undef VITREL_QT_PROPERTY
  // QAbstractButton's, declared again so that the property system and code
  // made from a form reach the widget's own setters. Designer shows and
  // stores Caption and Picture in place of text and icon.
  /// QAbstractButton's text: the caption with Qt's mnemonic rule.
  Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged DESIGNABLE false STORED false)
  /// QAbstractButton's icon: the picture, taken at iconSize.
  Q_PROPERTY(QIcon icon READ icon WRITE setIcon NOTIFY iconChanged DESIGNABLE false STORED false)
  /// QAbstractButton's iconSize: the size the picture is taken from the icon at.
  Q_PROPERTY(QSize iconSize READ iconSize WRITE setIconSize NOTIFY iconSizeChanged DESIGNABLE false STORED false)
  /// Whether a click toggles isChecked(), which then gives the checked look.
  Q_PROPERTY(bool checkable READ isCheckable WRITE setCheckable NOTIFY checkableChanged)
  /// The pointer buttons whose presses reach the control.
  Q_PROPERTY(Qt::MouseButtons acceptedButtons READ acceptedButtons WRITE setAcceptedButtons NOTIFY
                 acceptedButtonsChanged)
  /// Whose rules decide what input does: the control's or QPushButton's.
  Q_PROPERTY(Rules rules READ rules WRITE setRules NOTIFY rulesChanged)

 public:
  /// The button's styles, value for value those of eStyle. Unscoped, so
  /// that the values read as Designer writes them in forms
  /// (vitrel::qt::VitrelWidget::Crystal); Style::Crystal names them too.
  enum Style : int { XP_Button = 0 /**< eStyle::XP_Button */, XP_ToolBarButton = 1 /**< eStyle::XP_ToolBarButton */, Crystal = 2 /**< eStyle::Crystal */, IceBlock = 3 /**< eStyle::IceBlock */ };
  Q_ENUM(Style)
  /// Where the picture stands against the caption.
  enum Alignment : int { PIC_TOP = 0 /**< above the caption */, PIC_BOTTOM = 1 /**< below the caption */, PIC_LEFT = 2 /**< left of the caption */, PIC_RIGHT = 3 /**< right of the caption */ };
  Q_ENUM(Alignment)
  /// Whose rules decide what input does.
  /// ControlRules: the control decides every press and click by its own
  /// rules (only Enter presses, every pointer button clicks, a release
  /// anywhere clicks), so stored forms, scripts and traces behave as they
  /// do everywhere else the control runs. PushButtonRules: QPushButton's,
  /// key for key and event for event (Space, Escape, the left button only,
  /// dragging off cancels, autoRepeat, arrows along a group), the control
  /// painting the look of QAbstractButton's state.
  enum Rules : int { ControlRules = 0 /**< the control's own rules */, PushButtonRules = 1 /**< QPushButton's rules */ };
  Q_ENUM(Rules)

  /// A widget under `parent`. `designMode` is the ambient UserMode turned
  /// round: true while a designer places the widget, which then gets the
  /// design-time defaults and starts no hover on moves.
  explicit VitrelWidget(QWidget* parent = nullptr, bool designMode = false);
  /// As QPushButton's: the text is text(), so "&Save" prints "Save" and
  /// Alt+S clicks.
  explicit VitrelWidget(const QString& text, QWidget* parent = nullptr);
  /// As QPushButton's: the text is text() and the picture is taken from
  /// `icon`.
  VitrelWidget(const QIcon& icon, const QString& text, QWidget* parent = nullptr);
  /// Destroys the control with the widget.
  ~VitrelWidget() override;

  /// The rules of widgets made from now on; ControlRules until changed. It
  /// may be called before the QApplication exists. On the GUI thread only.
  static void setDefaultRules(Rules rules);
  /// The rules widgets made now get.
  [[nodiscard]] static Rules defaultRules();
  /// The rules this widget follows.
  [[nodiscard]] Rules rules() const;
  /// Sets the rules this widget follows. A change ends a press under way
  /// without a click.
  void setRules(Rules rules);

  /// The control the widget contains.
  [[nodiscard]] VitrelButton& button();
  /// The status of the last notification or property change that failed, if
  /// any; Qt's event handlers have no way to return it.
  [[nodiscard]] const Status& lastStatus() const;

  /// The control's properties: for each row of property_list.h a getter and
  /// a setter named as its row says (caption() and setCaption(), buttonStyle()
  /// and setButtonStyle(), colorBright() and setColorBright(), ...), of its Qt
  /// type. The picture is the same picture as icon(), at iconSize
  /// when the icon set it. The checked look, while the button is checkable,
  /// is isChecked() and a click toggles it; otherwise it is the control's
  /// look alone and clicks leave it. The button's style leaves style() and
  /// setStyle(QStyle*) QWidget's. The caption is exactly what the control
  /// prints; text() is the same with Qt's mnemonic rule: setText("&Save")
  /// prints "Save" and Alt+S clicks.
#define VITREL_QT_ACCESSORS(Name, Type, Bag, Setter, Notice, Default, Flags, Option, Help, camel, dashed, qtSetter, \
                            QtType, ...)                                                                          \
  [[nodiscard]] QtType camel() const;                                                                             \
  void qtSetter(PropertyArg<QtType> value);
  VITREL_PROPERTIES(VITREL_QT_ACCESSORS)
#undef VITREL_QT_ACCESSORS
  using QPushButton::setStyle;
  /// What code generated from a form calls for the Style property: the
  /// same as setButtonStyle.
  void setStyle(Style value) { setButtonStyle(value); }
  /// Sets the caption with Qt's mnemonic rule: "&Save" prints "Save" and
  /// Alt+S clicks.
  void setText(const QString& text);
  /// Sets the picture, taken from the icon at iconSize, in device pixels.
  void setIcon(const QIcon& icon);
  /// Sets the size the picture is taken from the icon at.
  void setIconSize(const QSize& size);
  /// Sets whether a click toggles isChecked().
  void setCheckable(bool checkable);
  /// The pointer buttons whose presses reach the control; all by default.
  [[nodiscard]] Qt::MouseButtons acceptedButtons() const;
  /// Sets the pointer buttons whose presses reach the control.
  void setAcceptedButtons(Qt::MouseButtons buttons);

  /// From the caption's extent in the widget's font, the picture and the
  /// style's insets; the widget's size on creation stays the control's design
  /// size.
  [[nodiscard]] QSize sizeHint() const override;
  /// The smallest size the widget offers to layouts.
  [[nodiscard]] QSize minimumSizeHint() const override;
  /// The last published frame, as painted while enabled: premultiplied
  /// ARGB32 in device pixels, carrying the device pixel ratio.
  [[nodiscard]] const QImage& frame() const;

  // The control's notifications for the container, public for hosts that
  // store the widget's properties themselves.
  /// Loads the control's properties from `bag`.
  Status readProperties(PropertyBag& bag);
  /// Saves the control's properties into `bag`.
  Status writeProperties(PropertyBag& bag);

 signals:
  // A slot may delete the widget from any of these, and from QAbstractButton's
  // pressed, released and clicked, directly or with deleteLater, as it may a
  // Qt push button: nothing touches the widget afterwards and the control
  // stops what it was doing. The exceptions are Qt's own: a redrawn that a
  // resize, a show or a palette or font change raises, and the toggled of a
  // checkable button, come from inside Qt's handling of the change, which
  // goes on using the widget, so a slot there deletes it with deleteLater.
  /// The control raised MouseEnter: the pointer came over it.
  void mouseEntered();
  /// The control raised MouseLeave: the pointer left it.
  void mouseLeft();
  /// Each property's `<Name>Changed` signal, sent when its value changes.
#define VITREL_QT_SIGNAL(Name, ...) void Name##Changed();
  VITREL_PROPERTIES(VITREL_QT_SIGNAL)
#undef VITREL_QT_SIGNAL
  /// text() changed.
  void textChanged();
  /// icon() changed.
  void iconChanged();
  /// iconSize() changed.
  void iconSizeChanged();
  /// isCheckable() changed.
  void checkableChanged();
  /// acceptedButtons() changed.
  void acceptedButtonsChanged();
  /// rules() changed.
  void rulesChanged();
  /// Every redraw request: the state asked for and the state painted
  /// (eState values), also when the style paints nothing.
  void redrawn(int asked, int painted);

 protected:
  /// Qt's events, with those the widget handles itself.
  bool event(QEvent* event) override;
  /// Shows the last frame the control published.
  void paintEvent(QPaintEvent* event) override;
  /// Tells the control its new size.
  void resizeEvent(QResizeEvent* event) override;
  /// Tells the control it is shown.
  void showEvent(QShowEvent* event) override;
  /// A pointer press, handled under rules().
  void mousePressEvent(QMouseEvent* event) override;
  /// A pointer release, handled under rules().
  void mouseReleaseEvent(QMouseEvent* event) override;
  /// A double click, handled under rules().
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  /// A pointer move, handled under rules().
  void mouseMoveEvent(QMouseEvent* event) override;
  /// A key press, handled under rules().
  void keyPressEvent(QKeyEvent* event) override;
  /// A key release, handled under rules().
  void keyReleaseEvent(QKeyEvent* event) override;
  /// The pointer came over the widget, handled under rules().
  void enterEvent(QEnterEvent* event) override;
  /// The pointer left the widget, handled under rules().
  void leaveEvent(QEvent* event) override;
  /// The widget got the focus, handled under rules().
  void focusInEvent(QFocusEvent* event) override;
  /// The widget lost the focus, handled under rules().
  void focusOutEvent(QFocusEvent* event) override;
  /// Follows changes of the widget's state, such as its palette or font.
  void changeEvent(QEvent* event) override;
  /// A timer of the widget, handled under rules().
  void timerEvent(QTimerEvent* event) override;
  /// Whether a press at `pos` is on the button, under rules().
  [[nodiscard]] bool hitButton(const QPoint& pos) const override;
  /// Follows a change of isChecked() with the control's look.
  void checkStateSet() override;
  /// Toggles isChecked() on a click of a checkable button.
  void nextCheckState() override;

 private:
  friend class VitrelWidgetPrivate;
  // QAbstractButton's press, release and end of a press, with its signals,
  // for what the control did.
  void beginQtPress();
  void endQtPress(bool click);

  std::unique_ptr<VitrelWidgetPrivate> mPrivate;
};

// The widget's styles are the published ones, value for value: a style
// added to eStyle fails here until it has its enumerator in Style.
static_assert(std::size(kStyleNames) == 4 && VitrelWidget::XP_Button == static_cast<int>(eStyle::XP_Button) &&
              VitrelWidget::XP_ToolBarButton == static_cast<int>(eStyle::XP_ToolBarButton) &&
              VitrelWidget::Crystal == static_cast<int>(eStyle::Crystal) &&
              VitrelWidget::IceBlock == static_cast<int>(eStyle::IceBlock));

}  // namespace vitrel::qt
