#pragma once
// Handles of controls: Qt widgets that report back to the control they show.
// Private to vcl/, the design library, the Qt library (qt/) and tests.

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

#include "controls.h"
#include "vkeys_p.h"

class TControlPrivate {
public:
  QPointer<QWidget> Handle;
  bool AcceptsClickFocus = false;
  TAccessibleRole Role = TAccessibleRole::Default;
  String AccessibleName; // empty: the caption
  String AccessibleDescription;
  bool AccessibleBesideParent = false;
  QPointer<QWidget> Announcer; // made on the first announcement, a child of the handle
  // A widget of the program's own that shows the control, which then has no Parent
  // (TControlAccess::SetParentWidget).
  QPointer<QWidget> ParentWidget;
  // TRepaintHold: how many hold this control's repaints, and whether one was asked for.
  int RepaintHolds = 0;
  bool RepaintAsked = false;
  // What the handle's font was made from. A change of colour alone (a warning makes
  // two) needs no new Qt font: setting one re-resolved the fonts of the whole subtree.
  bool HandleFontSet = false;
  String HandleFontName;
  int HandleFontHeight = 0;
  TFontStyles HandleFontStyle = 0;
};

// The handle of a control: the Qt widget that shows it. For the layer, the design
// library and tests; the public headers leave it out so that neither they nor the
// library's interface name a Qt type.
class TControlAccess {
public:
  // nullptr before the control has its handle, and after the handle was destroyed.
  static QWidget* Handle(const TControl* Control) { return Control->d->Handle.data(); }
  // Takes ownership of Widget, which shows Control from now on; called once by the
  // constructor of each concrete control.
  static void SetHandle(TControl* Control, QWidget* Widget);
  // The Qt parent a control's handle is made with: its owner's handle when the owner
  // holds controls, since that is where most controls are put (made a window instead
  // and put there later, each was made a child once more: fonts and palettes resolved
  // again, a text box's text laid out again). Until the control has a parent its
  // handle stays hidden there; SetParent moves it if the parent is another.
  static QWidget* BirthParent(const TControl* Control);
  // Shows Control inside Widget, a widget that no control of the layer shows (one of a
  // Qt program's own), as a window's child control is shown in a foreign window: the
  // control leaves its Parent, and Widget's code places and sizes it (SetBounds). Its
  // font is the handle's from Widget until the program sets one. nullptr takes it
  // out again.
  static void SetParentWidget(TControl* Control, QWidget* Widget)
  {
    Control->SetParent(nullptr);
    Control->d->ParentWidget = Widget;
    QWidget* h = Handle(Control);
    if (!h) return;
    h->setParent(Widget);
    if (!Widget) return;
    Control->ApplyBounds();
    h->setVisible(Control->GetVisible());
  }
};

// The control whose handle is Widget, or nullptr.
TControl* ControlOfHandle(const QWidget* Widget);
// The control that shows Widget: its own, or that of the nearest ancestor.
TControl* ControlOf(const QWidget* Widget);
void RegisterHandle(QWidget* Widget, TControl* Control);
void UnregisterHandle(QWidget* Widget);

// Posts the exit check of a control that lost the focus: the exit counts when the
// focus went to another control of the same window. When a mouse press took the
// focus, the check waits until the button is released and the click delivered, and
// keys typed meanwhile wait with it (see exitchecks.cpp).
void QueueExitCheck(QWidget* Widget, TWinControl* Control, Qt::FocusReason Reason);

// A handler may free its control, or the form, from inside an event of a handle, and
// Qt goes on with the widget it delivered the event to once the handler has returned.
// So while any handle is inside an event, a freed control's handle is detached from
// it, hidden, and deleted only after the outermost handle event has ended.
class THandleEventScope {
public:
  THandleEventScope();
  ~THandleEventScope();
  THandleEventScope(const THandleEventScope&) = delete;
  THandleEventScope& operator=(const THandleEventScope&) = delete;
};
// Deletes the handle of a control being destroyed: at once, or as said above.
void ReleaseHandle(QWidget* Widget);

// What a handle knows of its control; a detached handle calls it no more.
class THandleLink {
public:
  virtual void Detach() = 0;

protected:
  ~THandleLink() = default;
};

template <class Base>
class TControlHandle : public Base, public THandleLink {
public:
  template <class... A>
  explicit TControlHandle(TControl* Control, A&&... Args)
      : Base(std::forward<A>(Args)...), FControl(Control)
  {
    RegisterHandle(this, Control);
  }
  ~TControlHandle() override { UnregisterHandle(this); }

  // nullptr once the control is gone.
  TControl* Control() const { return FControl; }
  void Detach() override { FControl = nullptr; }
  TWinControl* WinControl() const
  {
    return FControl && FControl->InheritsFrom(TWinControl::StaticClassInfo()) ? static_cast<TWinControl*>(FControl)
                                                                              : nullptr;
  }

protected:
  void resizeEvent(QResizeEvent* e) override
  {
    Base::resizeEvent(e);
    if (this->isWindow() && FControl) FControl->HandleResized(this->width(), this->height());
  }
  void moveEvent(QMoveEvent* e) override
  {
    Base::moveEvent(e);
    if (this->isWindow() && FControl) FControl->HandleMoved(this->x(), this->y());
  }
  void enterEvent(QEnterEvent* e) override
  {
    Base::enterEvent(e);
    if (FControl) FControl->MouseEnter();
  }
  void leaveEvent(QEvent* e) override
  {
    Base::leaveEvent(e);
    if (FControl) FControl->MouseLeave();
  }
  void focusInEvent(QFocusEvent* e) override
  {
    Base::focusInEvent(e);
    if (TWinControl* w = WinControl()) w->DoEnter();
  }
  void focusOutEvent(QFocusEvent* e) override
  {
    Base::focusOutEvent(e);
    // Losing the focus with the window, or to a popup, is no move to another control.
    if (e->reason() == Qt::ActiveWindowFocusReason || e->reason() == Qt::PopupFocusReason) return;
    if (TWinControl* w = WinControl()) QueueExitCheck(this, w, e->reason());
  }
  bool event(QEvent* e) override
  {
    const THandleEventScope scope;
    // Keys reach OnKeyDown of the focused control only, not of the parents that an
    // unhandled key travels on to.
    if (e->type() == QEvent::KeyPress && QApplication::focusWidget() == this) {
      if (TWinControl* w = WinControl()) {
        auto* k = static_cast<QKeyEvent*>(e);
        // Every key pressed is heard, one without a code of its own as VK_UNMAPPED.
        Word key = VirtualKeyOf(*k);
        const bool go_on = w->DoKeyDown(key, ShiftStateOf(k->modifiers()));
        // The handler freed the control: the key goes no further.
        if (!FControl) {
          e->accept();
          return true;
        }
        if (!go_on) {
          e->accept();
          return true;
        }
      }
    }
    return Base::event(e);
  }

private:
  TControl* FControl;
};
