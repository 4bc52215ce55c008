#include "controls.h"

#include <QGuiApplication>
#include <QHash>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <memory>

#include "application.h"
#include "controls_p.h"
#include "graphics_p.h"
#include "windowsystem_p.h"

const TEnumNames AlignNames{{{alNone, "alNone"},
                             {alTop, "alTop"},
                             {alBottom, "alBottom"},
                             {alLeft, "alLeft"},
                             {alRight, "alRight"},
                             {alClient, "alClient"}}};

// ---- Handles ----------------------------------------------------------------------

namespace {
QHash<const QWidget*, TControl*>& HandleMap()
{
  static QHash<const QWidget*, TControl*> map;
  return map;
}
} // namespace

TControl* ControlOfHandle(const QWidget* Widget) { return HandleMap().value(Widget, nullptr); }

TControl* ControlOf(const QWidget* Widget)
{
  for (const QWidget* w = Widget; w; w = w->parentWidget())
    if (TControl* c = ControlOfHandle(w)) return c;
  return nullptr;
}

void RegisterHandle(QWidget* Widget, TControl* Control) { HandleMap().insert(Widget, Control); }
void UnregisterHandle(QWidget* Widget) { HandleMap().remove(Widget); }

namespace {

struct TReleasedHandles {
  int EventDepth = 0;
  bool DeletePosted = false;
  std::vector<QPointer<QWidget>> Waiting;
};

TReleasedHandles& Released()
{
  static TReleasedHandles released;
  return released;
}

void DeleteReleasedHandles()
{
  TReleasedHandles& r = Released();
  r.DeletePosted = false;
  // Run from a wait inside another handle event: the end of that one posts again.
  if (r.EventDepth > 0) return;
  const std::vector<QPointer<QWidget>> waiting = std::move(r.Waiting);
  r.Waiting.clear();
  for (const QPointer<QWidget>& w : waiting) delete w.data();
}

} // namespace

THandleEventScope::THandleEventScope() { ++Released().EventDepth; }

THandleEventScope::~THandleEventScope()
{
  TReleasedHandles& r = Released();
  if (--r.EventDepth > 0 || r.Waiting.empty() || r.DeletePosted) return;
  r.DeletePosted = true;
  // From the event loop, once whatever delivered the event has finished with it.
  QMetaObject::invokeMethod(QCoreApplication::instance(), DeleteReleasedHandles, Qt::QueuedConnection);
}

void ReleaseHandle(QWidget* Widget)
{
  UnregisterHandle(Widget);
  TReleasedHandles& r = Released();
  if (r.EventDepth == 0) {
    delete Widget;
    return;
  }
  if (auto* link = dynamic_cast<THandleLink*>(Widget)) link->Detach();
  Widget->blockSignals(true);
  for (QObject* o : Widget->findChildren<QObject*>()) o->blockSignals(true);
  // As deleting it would: the focus goes nowhere, not on to the next control.
  if (QWidget* f = QApplication::focusWidget(); f && (f == Widget || Widget->isAncestorOf(f))) f->clearFocus();
  Widget->hide();
  static const bool atExit = (qAddPostRoutine([] {
                                Released().EventDepth = 0;
                                DeleteReleasedHandles();
                              }),
                              true);
  (void)atExit;
  r.Waiting.emplace_back(Widget);
}

namespace {

// Exit checks of controls that a mouse press took the focus from. Qt's buttons and
// check boxes drop a press whose control loses the focus before the button comes
// up, so an exit handler that takes the focus back (as a lock does) would swallow
// every click held for longer than an instant. These checks run once the last mouse
// button is up and its click has been delivered. Keys typed before that are held
// back and go, after the checks, to the control that then has the focus: they never
// reach the control clicked on when the exit takes the focus elsewhere.
class TClickExitChecks : public QObject {
public:
  static TClickExitChecks& Instance()
  {
    static TClickExitChecks* checks = new TClickExitChecks; // never freed: it outlives every control
    return *checks;
  }

  void Add(std::function<void()> Check)
  {
    if (FChecks.empty()) qApp->installEventFilter(this);
    FChecks.push_back(std::move(Check));
  }

protected:
  bool eventFilter(QObject*, QEvent* e) override
  {
    switch (e->type()) {
    case QEvent::MouseButtonRelease:
      // Run once the release has reached its control: that is where the click fires.
      if (static_cast<QMouseEvent*>(e)->buttons() == Qt::NoButton && !FScheduled) {
        FScheduled = true;
        QTimer::singleShot(0, this, [this] { Finish(); });
      }
      return false;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
      FKeys.emplace_back(e->clone());
      // A release this filter never saw (the press ended outside the application)
      // must not keep the keyboard waiting.
      if (!FScheduled && QGuiApplication::mouseButtons() == Qt::NoButton) Finish();
      return true;
    default: return false;
    }
  }

private:
  void Finish()
  {
    FScheduled = false;
    qApp->removeEventFilter(this);
    const std::vector<std::function<void()>> checks = std::move(FChecks);
    std::vector<std::unique_ptr<QEvent>> keys = std::move(FKeys);
    FChecks.clear();
    FKeys.clear();
    for (const auto& check : checks) check();
    for (const auto& key : keys)
      if (QWidget* w = QApplication::focusWidget()) QCoreApplication::sendEvent(w, key.get());
  }

  std::vector<std::function<void()>> FChecks;
  std::vector<std::unique_ptr<QEvent>> FKeys;
  bool FScheduled = false;
};

} // namespace

void QueueExitCheck(QWidget* Widget, TWinControl* Control, Qt::FocusReason Reason)
{
  TWeakRef<TWinControl> target(Control);
  QPointer<QWidget> handle(Widget);
  auto check = [target, handle] {
    TWinControl* c = target.Get();
    if (!c || !handle) return;
    QWidget* now = QApplication::focusWidget();
    if (!now || now == handle.data()) return;
    if (now->window() != handle->window()) return;
    c->DoExit();
  };
  // Only an exit that has a handler can move the focus again while the click goes on.
  if (Reason == Qt::MouseFocusReason && QGuiApplication::mouseButtons() != Qt::NoButton && Control->OnExit) {
    TClickExitChecks::Instance().Add(std::move(check));
    return;
  }
  QTimer::singleShot(0, Widget, std::move(check));
}

namespace {

// Gives the handle the control's font unless it already has that face and size.
void ApplyFont(QWidget* Widget, const TFont& Font, TControlPrivate& d)
{
  if (d.HandleFontSet && d.HandleFontHeight == Font.GetHeight() && d.HandleFontStyle == Font.GetStyle() &&
      d.HandleFontName == Font.GetName())
    return;
  Widget->setFont(ToQFont(Font));
  d.HandleFontSet = true;
  d.HandleFontName = Font.GetName();
  d.HandleFontHeight = Font.GetHeight();
  d.HandleFontStyle = Font.GetStyle();
}

} // namespace

void CallHandler(const std::function<void()>& Handler)
{
  try {
    Handler();
  } catch (const std::exception& e) {
    Application->HandleException(e);
  } catch (...) {
    Application->HandleException(Exception("Unknown error"));
  }
}

// ---- TControl ---------------------------------------------------------------------

const TClassInfo& TControl::StaticClassInfo()
{
  // The bounds a control had before an alignment or anchors moved it, as design
  // environments store them, are kept as read.
  static constexpr TPropInfo props[] = {
      IntProp<&TControl::GetLeft, &TControl::SetLeft>("Left"),
      IntProp<&TControl::GetTop, &TControl::SetTop>("Top"),
      IntProp<&TControl::GetWidth, &TControl::SetWidth>("Width"),
      IntProp<&TControl::GetHeight, &TControl::SetHeight>("Height"),
  };
  static const TClassInfo info("TControl", &TComponent::StaticClassInfo(), {}, props, {},
                               {TKeptPropInfo::Integer("ExplicitLeft"), TKeptPropInfo::Integer("ExplicitTop"),
                                TKeptPropInfo::Integer("ExplicitWidth"), TKeptPropInfo::Integer("ExplicitHeight")});
  return info;
}

TControl::TControl(TComponent* AOwner)
    : TComponent(AOwner), d(std::make_unique<TControlPrivate>()), FFont(std::make_unique<TFont>())
{
  FFont->OnChange = [this](TObject*) {
    if (!FFontFromParent) FParentFont = false;
    FontChanged();
  };
}

TControl::~TControl()
{
  Destroying();
  if (FParent) FParent->RemoveControl(this);
  FParent = nullptr;
  if (d->Handle) ReleaseHandle(d->Handle.data());
}

void TControlAccess::SetHandle(TControl* Control, QWidget* Widget)
{
  Control->d->Handle = Widget;
  // Made inside its owner (BirthParent): shown only once it has its parent.
  if (Widget->parentWidget()) Widget->hide();
  Widget->setAttribute(Qt::WA_DeleteOnClose, false);
  Control->FWidth = Widget->width();
  Control->FHeight = Widget->height();
  if (Control->OnWindow())
    ApplyFont(Widget, *Control->FFont, *Control->d);
  else
    Control->FFontWaiting = true;
}

QWidget* TControlAccess::BirthParent(const TControl* Control)
{
  TComponent* owner = Control->GetOwner();
  if (!owner || !owner->InheritsFrom(TWinControl::StaticClassInfo())) return nullptr;
  return Handle(static_cast<TControl*>(owner));
}

void TControl::SetAcceptsClickFocus(bool Value) { d->AcceptsClickFocus = Value; }

void TControl::SetParent(TWinControl* AParent)
{
  if (AParent == FParent) return;
  for (TControl* p = AParent; p; p = p->FParent)
    if (p == this) throw EComponentError("A control cannot have itself as its parent");
  if (FParent) FParent->RemoveControl(this);
  FParent = AParent;
  if (AParent) d->ParentWidget = nullptr;
  if (QWidget* h = TControlAccess::Handle(this)) {
    QWidget* to = AParent ? TControlAccess::Handle(AParent) : nullptr;
    if (h->parentWidget() != to) h->setParent(to);
    if (AParent) {
      ApplyBounds();
      h->setVisible(FVisible);
    }
  }
  if (AParent) {
    AParent->InsertControl(this);
    ParentPropertiesChanged();
    if (OnWindow()) ApplyWaitingFonts();
  }
}

bool TControl::OnWindow() const
{
  const TControl* top = this;
  while (top->FParent) top = top->FParent;
  return top->IsWindow();
}

void TControl::ApplyWaitingFonts()
{
  if (FFontWaiting) FontChanged();
  if (InheritsFrom(TWinControl::StaticClassInfo()))
    for (TControl* c : static_cast<TWinControl*>(this)->FControls) c->ApplyWaitingFonts();
}

TComponent* TControl::GetParentComponent() const { return FParent; }

void TControl::SetParentComponent(TComponent* Value)
{
  if (!Value) return;
  // A control shows only on one that holds controls. Left without a parent it showed
  // nowhere, and its form wrote it back at another place.
  if (!Value->InheritsFrom(TWinControl::StaticClassInfo())) {
    const auto name = [](const TComponent* c) { return c->GetName().empty() ? c->ClassName() : c->GetName(); };
    throw EComponentError("Control " + name(this) + " cannot be put on " + name(Value) + ", which holds no controls");
  }
  SetParent(static_cast<TWinControl*>(Value));
}

void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
  AWidth = std::max(0, AWidth);
  AHeight = std::max(0, AHeight);
  const bool sized = AWidth != FWidth || AHeight != FHeight;
  if (!sized && ALeft == FLeft && ATop == FTop) return;
  FLeft = ALeft;
  FTop = ATop;
  FWidth = AWidth;
  FHeight = AHeight;
  ApplyBounds();
  if (sized) Resize();
  if (FParent && FAlign != alNone && !FParent->FAligning) FParent->Realign();
}

void TControl::ApplyBounds()
{
  if (QWidget* h = TControlAccess::Handle(this)) h->setGeometry(FLeft, FTop, FWidth, FHeight);
}

void TControl::HandleResized(int AWidth, int AHeight)
{
  const int w = AWidth + (FWidth - ClientWidth());
  const int h = AHeight + (FHeight - ClientHeight());
  if (w == FWidth && h == FHeight) return;
  FWidth = w;
  FHeight = h;
  Resize();
}

void TControl::HandleMoved(int ALeft, int ATop)
{
  // A form being designed keeps the place it is stored with. Where the design host's
  // window system shows it is no change of the form: a frame that a window manager
  // adds, or a compositor that places windows itself, would otherwise move it in its
  // file every time it is opened and saved.
  if (IsDesigning() && IsWindow()) return;
  FLeft = ALeft;
  FTop = ATop;
}

void TControl::Resize() {}

void TControl::SetAlign(TAlign Value)
{
  if (Value == FAlign) return;
  FAlign = Value;
  if (FParent) FParent->Realign();
}

void TControl::SetVisible(bool Value)
{
  if (Value == FVisible) return;
  FVisible = Value;
  VisibleChanged();
  if (FParent && FAlign != alNone) FParent->Realign();
}

void TControl::VisibleChanged()
{
  if (QWidget* h = TControlAccess::Handle(this))
    if (FParent || d->ParentWidget) h->setVisible(FVisible);
}

void TControl::SetEnabled(bool Value)
{
  if (Value == FEnabled) return;
  FEnabled = Value;
  if (QWidget* h = TControlAccess::Handle(this)) h->setEnabled(Value);
}

void TControl::SetColor(TColor Value)
{
  FParentColor = false;
  if (Value == FColor) return;
  FColor = Value;
  ColorChanged();
}

void TControl::SetParentColor(bool Value)
{
  if (Value == FParentColor) return;
  FParentColor = Value;
  ParentPropertiesChanged();
}

void TControl::SetFont(const TFont* Value)
{
  if (Value) FFont->Assign(*Value);
}

void TControl::SetParentFont(bool Value)
{
  if (Value == FParentFont) return;
  FParentFont = Value;
  ParentPropertiesChanged();
}

void TControl::SetText(const String& Value)
{
  if (Value == FText) return;
  FText = Value;
  TextChanged();
}

void TControl::SetHint(const String& Value)
{
  FHint = Value;
  ApplyHint();
}

void TControl::SetShowHint(bool Value)
{
  FParentShowHint = false;
  FShowHint = Value;
  ApplyHint();
  if (InheritsFrom(TWinControl::StaticClassInfo()))
    for (TControl* c : static_cast<TWinControl*>(this)->FControls) c->ParentPropertiesChanged();
}

void TControl::SetParentShowHint(bool Value)
{
  FParentShowHint = Value;
  ParentPropertiesChanged();
}

bool TControl::ShowHintInEffect() const
{
  if (FParentShowHint && FParent) return FParent->ShowHintInEffect();
  return FShowHint;
}

void TControl::ApplyHint()
{
  QWidget* h = TControlAccess::Handle(this);
  if (!h) return;
  // Every change a parent passes on comes here; Qt announces each new tip to the widget.
  const QString tip = ShowHintInEffect() ? QString::fromStdString(FHint) : QString();
  if (tip != h->toolTip()) h->setToolTip(tip);
}

void TControl::ParentPropertiesChanged()
{
  if (!FParent) return;
  if (FParentColor && FColor != FParent->FColor) {
    FColor = FParent->FColor;
    ColorChanged();
  }
  if (FParentFont) {
    FFontFromParent = true;
    FFont->Assign(*FParent->FFont);
    FFontFromParent = false;
  }
  ApplyHint();
  if (InheritsFrom(TWinControl::StaticClassInfo()))
    for (TControl* c : static_cast<TWinControl*>(this)->FControls) c->ParentPropertiesChanged();
}

// A parent's change of colour or of font reaches only the children that show it, and
// through them theirs: every warning changes both, and nothing else of what children
// inherit changes with them.
void TControl::ParentColorChanged()
{
  if (!FParentColor || !FParent || FColor == FParent->FColor) return;
  FColor = FParent->FColor;
  ColorChanged();
}

void TControl::ParentFontChanged()
{
  if (!FParentFont || !FParent) return;
  FFontFromParent = true;
  FFont->Assign(*FParent->FFont);
  FFontFromParent = false;
}

void TControl::TextChanged() {}

void TControl::ColorChanged() { Invalidate(); }

void TControl::FontChanged()
{
  QWidget* h = TControlAccess::Handle(this);
  if (!h) return;
  // Off a window a control shows nowhere, and it takes its font from the control it
  // is put on: handing the handle the default font meanwhile made Qt look up and load
  // a font no control of the form ends up with.
  if (!OnWindow()) {
    FFontWaiting = true;
    return;
  }
  FFontWaiting = false;
  ApplyFont(h, *FFont, *d);
}

void TControl::Update()
{
  d->RepaintAsked = false;
  QWidget* h = TControlAccess::Handle(this);
  if (!h) return;
  h->repaint();
  // Reaches the screen even when the caller stays busy after it.
  FlushWindowSystem();
}

void TControl::Invalidate()
{
  if (d->RepaintHolds > 0) {
    d->RepaintAsked = true;
    return;
  }
  if (QWidget* h = TControlAccess::Handle(this)) h->update();
}

TRepaintHold::TRepaintHold(TControl* Control) : FControl(Control) { ++Control->d->RepaintHolds; }

TRepaintHold::~TRepaintHold()
{
  TControl* c = FControl.Get();
  if (!c || --c->d->RepaintHolds > 0 || !c->d->RepaintAsked) return;
  c->d->RepaintAsked = false;
  c->Invalidate();
}

void TControl::Click()
{
  const TNotifyEvent handler = OnClick;
  if (handler) CallHandler([&] { handler(this); });
}

void TControl::DblClick()
{
  const TNotifyEvent handler = OnDblClick;
  if (handler) CallHandler([&] { handler(this); });
}

void TControl::MouseEnter()
{
  if (ComponentState() & csDestroying) return;
  const TNotifyEvent handler = OnMouseEnter;
  if (handler) CallHandler([&] { handler(this); });
}

void TControl::MouseLeave()
{
  if (ComponentState() & csDestroying) return;
  const TNotifyEvent handler = OnMouseLeave;
  if (handler) CallHandler([&] { handler(this); });
}

// ---- TGraphicControl --------------------------------------------------------------

const TClassInfo& TGraphicControl::StaticClassInfo()
{
  static const TClassInfo info("TGraphicControl", &TControl::StaticClassInfo());
  return info;
}

// ---- TWinControl ------------------------------------------------------------------

const TClassInfo& TWinControl::StaticClassInfo()
{
  // The client size it was designed at, which anchored controls inside it keep their
  // distances to, as design environments store it: kept as read.
  static const TClassInfo info("TWinControl", &TControl::StaticClassInfo(), {}, {}, {},
                               {TKeptPropInfo::IntegerPair("DesignSize")});
  return info;
}

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner) {}

TWinControl::~TWinControl()
{
  Destroying();
  FDestroyingChildren = true;
  while (!FControls.empty()) delete FControls.back();
  // Controls this one owns but does not hold were made inside its handle
  // (BirthParent): they keep their handles when it goes.
  if (QWidget* h = TControlAccess::Handle(this))
    for (QWidget* w : h->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      if (TControl* c = ControlOfHandle(w); c && c->GetParent() != this) w->setParent(nullptr);
}

void TWinControl::CreatePlainHandle()
{
  TControlAccess::SetHandle(this, new TControlHandle<QWidget>(this, TControlAccess::BirthParent(this)));
}

TControl* TWinControl::Controls(int Index) const
{
  if (Index < 0 || Index >= ControlCount()) throw EListError("List index out of bounds (" + IntToStr(Index) + ")");
  return FControls[static_cast<std::size_t>(Index)];
}

void TWinControl::InsertControl(TControl* Control)
{
  FControls.push_back(Control);
  if (Control->InheritsFrom(TWinControl::StaticClassInfo())) {
    FTabList.push_back(static_cast<TWinControl*>(Control));
    UpdateTabOrder();
  }
  if (Control->GetAlign() != alNone) Realign();
}

void TWinControl::RemoveControl(TControl* Control)
{
  FControls.erase(std::remove(FControls.begin(), FControls.end(), Control), FControls.end());
  FTabList.erase(std::remove(FTabList.begin(), FTabList.end(), Control), FTabList.end());
  if (!FDestroyingChildren && !(ComponentState() & csDestroying) && Control->GetAlign() != alNone) Realign();
}

void TWinControl::Realign()
{
  // While its stored properties are read, a control is docked once, in Loaded: bounds
  // read before an alignment that frees the control from its docking (a strip stored
  // with Align = alNone) would be overwritten by the alignment it was made with.
  if (FAligning || (ComponentState() & (csDestroying | csLoading))) return;
  FAligning = true;
  int left = 0, top = 0, right = ClientWidth(), bottom = ClientHeight();
  for (TAlign a : {alTop, alBottom, alLeft, alRight, alClient}) {
    for (TControl* c : FControls) {
      if (c->GetAlign() != a || !c->GetVisible()) continue;
      const int w = c->GetWidth(), h = c->GetHeight();
      switch (a) {
      case alTop:
        c->SetBounds(left, top, right - left, h);
        top += h;
        break;
      case alBottom:
        c->SetBounds(left, bottom - h, right - left, h);
        bottom -= h;
        break;
      case alLeft:
        c->SetBounds(left, top, w, bottom - top);
        left += w;
        break;
      case alRight:
        c->SetBounds(right - w, top, w, bottom - top);
        right -= w;
        break;
      case alClient: c->SetBounds(left, top, right - left, bottom - top); break;
      default: break;
      }
    }
  }
  FAligning = false;
}

void TWinControl::Resize()
{
  Realign();
  TControl::Resize();
}

void TWinControl::ColorChanged()
{
  TControl::ColorChanged();
  for (TControl* c : FControls) c->ParentColorChanged();
}

void TWinControl::FontChanged()
{
  TControl::FontChanged();
  for (TControl* c : FControls) c->ParentFontChanged();
}

bool TWinControl::CanFocus() const
{
  for (const TControl* c = this; c; c = c->GetParent())
    if (!c->GetVisible() || !c->GetEnabled()) return false;
  return TControlAccess::Handle(this) != nullptr;
}

void TWinControl::SetFocus()
{
  if (!CanFocus()) return;
  TControlAccess::Handle(this)->setFocus(Qt::OtherFocusReason);
}

bool TWinControl::Focused() const
{
  QWidget* h = TControlAccess::Handle(this);
  return h && h->hasFocus();
}

void TWinControl::SetTabStop(bool Value)
{
  FTabStop = Value;
  ApplyFocusPolicy();
  if (GetParent()) GetParent()->UpdateTabOrder();
}

void TWinControl::ApplyFocusPolicy()
{
  if (QWidget* h = TControlAccess::Handle(this))
    h->setFocusPolicy(FTabStop ? Qt::StrongFocus : (d->AcceptsClickFocus ? Qt::ClickFocus : Qt::NoFocus));
}

int TWinControl::GetTabOrder() const
{
  if (IsLoading() && FStoredTabOrder >= 0) return FStoredTabOrder;
  if (!GetParent()) return -1;
  const auto& list = GetParent()->FTabList;
  return static_cast<int>(std::find(list.begin(), list.end(), this) - list.begin());
}

void TWinControl::SetTabOrder(int Value)
{
  // Siblings read later may come before this one: the order is settled in Loaded.
  if (IsLoading()) {
    FStoredTabOrder = Value;
    return;
  }
  TWinControl* p = GetParent();
  if (!p) return;
  auto& list = p->FTabList;
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  const auto at = static_cast<std::size_t>(std::clamp(Value, 0, static_cast<int>(list.size())));
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), this);
  p->UpdateTabOrder();
}

void TWinControl::UpdateTabOrder()
{
  // While its stored properties are read, the chain is made once, in Loaded, rather
  // than once for each control put on it.
  if (ComponentState() & csLoading) return;
  QWidget* prev = nullptr;
  for (TWinControl* c : FTabList) {
    QWidget* h = TControlAccess::Handle(c);
    if (!h) continue;
    c->ApplyFocusPolicy();
    if (c->FTabStop) {
      if (prev) QWidget::setTabOrder(prev, h);
      prev = h;
    }
  }
}

void TWinControl::Loaded()
{
  TControl::Loaded();
  // A stored tab order is a place in the list, lowest first, as TabOrder sets it; the
  // controls that came without one (those a control makes for itself) keep their
  // order around them. Sorting them all to the end instead moved the stored ones, so
  // a form did not write back the tab orders it was read with.
  std::vector<TWinControl*> stored;
  for (TWinControl* c : FTabList)
    if (c->FStoredTabOrder >= 0) stored.push_back(c);
  std::stable_sort(stored.begin(), stored.end(),
                   [](const TWinControl* a, const TWinControl* b) { return a->FStoredTabOrder < b->FStoredTabOrder; });
  for (TWinControl* c : stored) {
    FTabList.erase(std::find(FTabList.begin(), FTabList.end(), c));
    const auto at = std::min(static_cast<std::size_t>(c->FStoredTabOrder), FTabList.size());
    FTabList.insert(FTabList.begin() + static_cast<std::ptrdiff_t>(at), c);
    c->FStoredTabOrder = -1;
  }
  UpdateTabOrder();
  Realign();
}

void TWinControl::GetChildren(const std::function<void(TComponent*)>& Proc, TComponent* Root) const
{
  for (TControl* c : FControls)
    if (c->GetOwner() == Root) Proc(c);
  TComponent::GetChildren(Proc, Root);
}

void TWinControl::DoEnter()
{
  if (ComponentState() & csDestroying) return;
  const TNotifyEvent handler = OnEnter;
  if (handler) CallHandler([&] { handler(this); });
}

void TWinControl::DoExit()
{
  if (ComponentState() & csDestroying) return;
  const TNotifyEvent handler = OnExit;
  if (handler) CallHandler([&] { handler(this); });
}

bool TWinControl::DoKeyDown(Word& Key, TShiftState Shift)
{
  if (ComponentState() & csDestroying) return true;
  KeyDown(Key, Shift);
  return Key != 0;
}

void TWinControl::KeyDown(Word& Key, TShiftState Shift)
{
  const TKeyEvent handler = OnKeyDown;
  if (handler) CallHandler([&] { handler(this, Key, Shift); });
}
