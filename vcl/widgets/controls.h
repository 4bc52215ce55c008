#pragma once
// Controls: TControl (something that shows on a window) and TWinControl (a control
// that can hold other controls and take the keyboard focus).
//
// Each control has a Qt widget as its handle; the control owns the handle, which only
// the layer itself, the design library and tests reach (TControlAccess in
// controls_p.h): this header and the library's interface name no Qt type. Owner
// (who frees it) and Parent (where it shows) are separate: a parent frees the
// controls it holds when it goes, an owner the components it owns, and each control
// leaves both lists in its destructor, so any order of destruction is safe.

#include <memory>
#include <vector>

#include "classes.h"
#include "graphics.h"
#include "vclexport.h"

class TWinControl;

// What a control is to screen readers.
// Window: a top-level window (a frame to screen readers); PushButton: a button that
// screen readers can press (its click).
enum class TAccessibleRole { Default, StatusBar, StaticText, PushButton, Window };
// Changes that screen readers are told of.
enum class TAccessibleChange {
  Name,        // the accessible name (by default the caption) changed
  Description, // the accessible description changed
  Alert,       // an urgent message: an alert, then the name change
};
class TControlPrivate;

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };
VCL_API extern const TEnumNames AlignNames;

enum TShiftStateFlag : unsigned {
  ssShift = 1u << 0,
  ssAlt = 1u << 1,
  ssCtrl = 1u << 2,
  ssLeft = 1u << 3,
  ssRight = 1u << 4,
  ssMiddle = 1u << 5,
  ssDouble = 1u << 6,
};
using TShiftState = unsigned;

// Key-down handler: Key is a 16-bit virtual-key code (see vkeys.h); setting it to 0
// stops the key.
using TKeyEvent = TMethodEvent<TObject*, Word&, TShiftState>;

class VCL_API TControl : public TComponent {
  VCL_CLASS_INFO
public:
  explicit TControl(TComponent* AOwner);
  ~TControl() override;

  TWinControl* GetParent() const { return FParent; }
  virtual void SetParent(TWinControl* AParent);

  int GetLeft() const { return FLeft; }
  int GetTop() const { return FTop; }
  int GetWidth() const { return FWidth; }
  int GetHeight() const { return FHeight; }
  void SetLeft(int Value) { SetBounds(Value, FTop, FWidth, FHeight); }
  void SetTop(int Value) { SetBounds(FLeft, Value, FWidth, FHeight); }
  void SetWidth(int Value) { SetBounds(FLeft, FTop, Value, FHeight); }
  void SetHeight(int Value) { SetBounds(FLeft, FTop, FWidth, Value); }
  // Moves and sizes the control; a change of size calls Resize, and the parent
  // re-docks its aligned controls.
  virtual void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);
  virtual int ClientWidth() const { return FWidth; }
  virtual int ClientHeight() const { return FHeight; }

  TAlign GetAlign() const { return FAlign; }
  // alBottom: spans the parent's client width along its bottom edge, and follows
  // the parent's resizes (likewise alTop, alLeft, alRight, alClient). Virtual, so
  // that a control keeping the value itself learns of every change, made through
  // any of its classes or its property table; an override calls this one.
  virtual void SetAlign(TAlign Value);

  bool GetVisible() const { return FVisible; }
  void SetVisible(bool Value);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  bool GetEnabled() const { return FEnabled; }
  void SetEnabled(bool Value);

  TColor GetColor() const { return FColor; }
  void SetColor(TColor Value);
  bool GetParentColor() const { return FParentColor; }
  void SetParentColor(bool Value);
  TFont* GetFont() const { return FFont.get(); }
  // Copies Value into the control's font.
  void SetFont(const TFont* Value);
  bool GetParentFont() const { return FParentFont; }
  void SetParentFont(bool Value);

  String GetCaption() const { return FText; }
  void SetCaption(const String& Value) { SetText(Value); }
  String GetText() const { return FText; }
  void SetText(const String& Value);

  String GetHint() const { return FHint; }
  void SetHint(const String& Value);
  bool GetShowHint() const { return FShowHint; }
  void SetShowHint(bool Value);
  bool GetParentShowHint() const { return FParentShowHint; }
  void SetParentShowHint(bool Value);

  // Accessibility. The name is the caption unless set; an empty text restores that.
  TAccessibleRole GetAccessibleRole() const;
  void SetAccessibleRole(TAccessibleRole Value);
  String GetAccessibleName() const;
  void SetAccessibleName(const String& Value);
  String GetAccessibleDescription() const;
  void SetAccessibleDescription(const String& Value);
  // Readers find the control beside its parent, as a child of its parent's parent,
  // not inside it: the focus moving into it is not told as entering the parent (whose
  // name they would say first). False by default.
  bool GetAccessibleBesideParent() const;
  void SetAccessibleBesideParent(bool Value);
  // Tells screen readers (when one listens) of a change.
  void AccessibleNotify(TAccessibleChange Change);
  // Has screen readers (when one listens) say Message now, wherever the focus is: a
  // hidden notification object of the control, holding Message as its text (a label
  // inside it, which readers show in braille and keep in their notification history),
  // is announced as shown, once for every call.
  void AccessibleAnnounce(const String& Message);

  // Repaints at once, before returning; the window system has the picture then, so it
  // shows even while the caller stays busy.
  void Update();
  // Asks for a repaint when the event loop next runs (see TRepaintHold).
  void Invalidate();

  TNotifyEvent GetOnClick() const { return OnClick; }
  void SetOnClick(TNotifyEvent Value) { OnClick = std::move(Value); }
  TNotifyEvent OnClick;
  // Fired by a double click of the left button, after the OnClick of its first click.
  TNotifyEvent OnDblClick;
  // Fired when the pointer comes onto the control, and when it leaves it. Moving onto a
  // control that lies on this one is no leaving: the pointer still rests on this one.
  TNotifyEvent OnMouseEnter;
  TNotifyEvent OnMouseLeave;

  TComponent* GetParentComponent() const override;
  // Puts the control on Value; raises EComponentError when Value holds no controls.
  void SetParentComponent(TComponent* Value) override;

  // Layer internals: the handle reports what the user changed (a designing form's
  // window reports no moves: its stored place stays).
  void TextFromHandle(const String& Value) { FText = Value; }
  void HandleResized(int AWidth, int AHeight);
  void HandleMoved(int ALeft, int ATop);
  virtual void Click();
  // Fire OnDblClick, OnMouseEnter and OnMouseLeave; a control that overrides one calls
  // it too.
  virtual void DblClick();
  virtual void MouseEnter();
  virtual void MouseLeave();

protected:
  // Called after every change of size, once the new size is in place.
  virtual void Resize();
  // Geometry of the handle for the control's bounds (forms add their frame).
  virtual void ApplyBounds();
  virtual void TextChanged();
  virtual void ColorChanged();
  // Gives the handle the control's font; until the control is on a window (see
  // OnWindow) that waits, for the control's font is then about to change.
  virtual void FontChanged();
  virtual void VisibleChanged();
  // Whether the control is a window of its own (forms), not shown inside a parent.
  virtual bool IsWindow() const { return false; }
  // Whether the control is a window or sits inside one.
  bool OnWindow() const;
  void ParentPropertiesChanged();
  // The parent's colour or font changed: a control that shows it takes it.
  void ParentColorChanged();
  void ParentFontChanged();
  bool ShowHintInEffect() const;
  // Whether a click gives the focus to a control that is not a tab stop.
  void SetAcceptsClickFocus(bool Value);
  friend class TWinControl;

  int FLeft = 0;
  int FTop = 0;
  int FWidth = 0;
  int FHeight = 0;

private:
  friend class TRepaintHold;
  void ApplyHint();
  void ApplyWaitingFonts();
  friend class TControlAccess;
  std::unique_ptr<TControlPrivate> d;
  TWinControl* FParent = nullptr;
  TAlign FAlign = alNone;
  bool FVisible = true;
  bool FEnabled = true;
  TColor FColor = clBtnFace;
  bool FParentColor = false;
  std::unique_ptr<TFont> FFont;
  bool FParentFont = true;
  bool FFontFromParent = false;
  bool FFontWaiting = false; // the handle has not got the font yet
  String FText;
  String FHint;
  bool FShowHint = false;
  bool FParentShowHint = true;
};

// Changes that show together, painted once: while a hold lives, the repaints that the
// control's changes ask for (Invalidate) are only noted; when the last hold ends, one
// is asked for if any was, unless Update painted the control meanwhile. Each repaint
// asked for posts to the event loop, which wakes it: a change of caption and colours
// wakes it once.
//
//   { TRepaintHold hold(this); SetCaption(c); SetColor(bg); Update(); }
class VCL_API TRepaintHold {
public:
  explicit TRepaintHold(TControl* Control);
  ~TRepaintHold();
  TRepaintHold(const TRepaintHold&) = delete;
  TRepaintHold& operator=(const TRepaintHold&) = delete;

private:
  TWeakRef<TControl> FControl;
};

// A control that shows itself without taking the focus (labels, speed buttons).
class VCL_API TGraphicControl : public TControl {
  VCL_CLASS_INFO
public:
  explicit TGraphicControl(TComponent* AOwner) : TControl(AOwner) {}
};

class VCL_API TWinControl : public TControl {
  VCL_CLASS_INFO
public:
  explicit TWinControl(TComponent* AOwner);
  // Frees the controls it holds, last added first.
  ~TWinControl() override;

  int ControlCount() const { return static_cast<int>(FControls.size()); }
  TControl* Controls(int Index) const;

  // Gives the keyboard focus to this control (when it can take it).
  virtual void SetFocus();
  bool Focused() const;
  bool CanFocus() const;

  bool GetTabStop() const { return FTabStop; }
  void SetTabStop(bool Value);
  int GetTabOrder() const;
  void SetTabOrder(int Value);

  TNotifyEvent OnEnter;
  // Fired when the focus moves from this control to another control of the same
  // window; not when the whole window loses the focus.
  TNotifyEvent OnExit;
  TKeyEvent OnKeyDown;

  void GetChildren(const std::function<void(TComponent*)>& Proc, TComponent* Root) const override;
  // Puts the controls read from a form file in their stored tab order, and docks the
  // aligned ones.
  void Loaded() override;

  // Re-docks the aligned controls inside the client area; not while the control's
  // stored properties are being read (Loaded docks them then).
  void Realign();

  // Layer internals: called by the handle.
  void DoEnter();
  void DoExit();
  // Returns false when the key was stopped.
  bool DoKeyDown(Word& Key, TShiftState Shift);

protected:
  // Gives the control a plain window as its handle, for a control whose content is
  // made outside the layer: the design library's views fill it with widgets of their
  // own. The layer's controls make handles of their kind instead.
  void CreatePlainHandle();
  virtual void KeyDown(Word& Key, TShiftState Shift);
  void Resize() override;
  void ColorChanged() override;
  void FontChanged() override;
  void InsertControl(TControl* Control);
  void RemoveControl(TControl* Control);
  void UpdateTabOrder();
  void ApplyFocusPolicy();
  friend class TControl;

private:
  std::vector<TControl*> FControls;
  std::vector<TWinControl*> FTabList;
  bool FTabStop = false;
  int FStoredTabOrder = -1; // while loading
  bool FAligning = false;
  bool FDestroyingChildren = false;
};

// Runs a handler of the application's; an exception it raises goes to the
// application's default error handling instead of into the event loop.
VCL_API void CallHandler(const std::function<void()>& Handler);
