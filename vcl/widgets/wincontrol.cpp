// Controls that hold other controls and take the keyboard focus (TWinControl).
#include <algorithm>

#include "controls.h"
#include "controls_p.h"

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
