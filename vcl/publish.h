#pragma once
// Property table entries that many controls publish alike, with the stored rules
// that go with them (a colour taken from the parent is not stored, nor a tab order
// without a parent). A class that publishes one of these uses the entry from here, or
// inherits it from its parent class's table, rather than writing it again.

#include "controls.h"
#include "typinfo.h"

namespace publish {

inline TPropInfo Caption() { return StrProp<TControl>("Caption", &TControl::GetCaption, &TControl::SetCaption); }
inline TPropInfo Text() { return StrProp<TControl>("Text", &TControl::GetText, &TControl::SetText); }
inline TPropInfo Align(std::optional<TAlign> Default = alNone)
{
  return EnumProp<TControl, TAlign>("Align", &TControl::GetAlign, &TControl::SetAlign, AlignNames, Default);
}
inline TPropInfo Color(TColor Default)
{
  TPropInfo p = ColorProp<TControl>("Color", &TControl::GetColor, &TControl::SetColor, Default);
  // A colour taken from the parent is not the control's own.
  p.Stored = [d = *p.Default, g = p.Get](const TPersistent& o) {
    return !static_cast<const TControl&>(o).GetParentColor() && g(o) != d;
  };
  return p;
}
inline TPropInfo ParentColor(bool Default)
{
  return BoolProp<TControl>("ParentColor", &TControl::GetParentColor, &TControl::SetParentColor, Default);
}
inline TPropInfo Font()
{
  TPropInfo p = ObjectProp<TControl, TFont>("Font", &TControl::GetFont);
  p.Stored = [](const TPersistent& o) { return !static_cast<const TControl&>(o).GetParentFont(); };
  return p;
}
inline TPropInfo ParentFont(bool Default = true)
{
  return BoolProp<TControl>("ParentFont", &TControl::GetParentFont, &TControl::SetParentFont, Default);
}
inline TPropInfo Visible(bool Default = true)
{
  return BoolProp<TControl>("Visible", &TControl::GetVisible, &TControl::SetVisible, Default);
}
inline TPropInfo Enabled() { return BoolProp<TControl>("Enabled", &TControl::GetEnabled, &TControl::SetEnabled, true); }
inline TPropInfo Hint() { return StrProp<TControl>("Hint", &TControl::GetHint, &TControl::SetHint, String()); }
inline TPropInfo ShowHint()
{
  TPropInfo p = BoolProp<TControl>("ShowHint", &TControl::GetShowHint, &TControl::SetShowHint);
  p.Stored = [](const TPersistent& o) { return !static_cast<const TControl&>(o).GetParentShowHint(); };
  return p;
}
inline TPropInfo ParentShowHint()
{
  return BoolProp<TControl>("ParentShowHint", &TControl::GetParentShowHint, &TControl::SetParentShowHint, true);
}
inline TPropInfo TabOrder()
{
  TPropInfo p = IntProp<TWinControl, int>("TabOrder", &TWinControl::GetTabOrder, &TWinControl::SetTabOrder);
  p.Stored = [](const TPersistent& o) { return static_cast<const TWinControl&>(o).GetParent() != nullptr; };
  return p;
}
inline TPropInfo TabStop(bool Default)
{
  return BoolProp<TWinControl>("TabStop", &TWinControl::GetTabStop, &TWinControl::SetTabStop, Default);
}
inline TPropInfo OnClick() { return EventProp<TControl>("OnClick", &TControl::GetOnClick, &TControl::SetOnClick); }

} // namespace publish
