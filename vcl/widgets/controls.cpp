// Controls: what shows on a window (TControl), and a control that takes no focus
// (TGraphicControl).
#include "controls.h"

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
