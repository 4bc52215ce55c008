#pragma once
// Property table entries that many controls publish alike, with the stored rules
// that go with them (a colour taken from the parent is not stored, nor a tab order
// without a parent). A class that publishes one of these uses the entry from here, or
// inherits it from its parent class's table, rather than writing it again.

#include "controls.h"
#include "typinfo.h"

namespace publish {

namespace detail {
// A colour taken from the parent is not the control's own.
inline bool ColorStored(const TPropInfo& p, const TPersistent& o)
{
  return !static_cast<const TControl&>(o).GetParentColor() && p.Get(o) != *p.Default;
}
inline bool FontStored(const TPropInfo&, const TPersistent& o)
{
  return !static_cast<const TControl&>(o).GetParentFont();
}
inline bool ShowHintStored(const TPropInfo&, const TPersistent& o)
{
  return !static_cast<const TControl&>(o).GetParentShowHint();
}
inline bool TabOrderStored(const TPropInfo&, const TPersistent& o)
{
  return static_cast<const TWinControl&>(o).GetParent() != nullptr;
}
} // namespace detail

constexpr TPropInfo Caption() { return StrProp<&TControl::GetCaption, &TControl::SetCaption>("Caption"); }
constexpr TPropInfo Text() { return StrProp<&TControl::GetText, &TControl::SetText>("Text"); }
constexpr TPropInfo Align(std::optional<TAlign> Default = alNone)
{
  return EnumProp<&TControl::GetAlign, &TControl::SetAlign, AlignNames>("Align", Default);
}
constexpr TPropInfo Color(TColor Default)
{
  TPropInfo p = ColorProp<&TControl::GetColor, &TControl::SetColor>("Color", Default);
  p.Stored = &detail::ColorStored;
  return p;
}
constexpr TPropInfo ParentColor(bool Default)
{
  return BoolProp<&TControl::GetParentColor, &TControl::SetParentColor>("ParentColor", Default);
}
constexpr TPropInfo Font()
{
  TPropInfo p = ObjectProp<&TControl::GetFont>("Font");
  p.Stored = &detail::FontStored;
  return p;
}
constexpr TPropInfo ParentFont(bool Default = true)
{
  return BoolProp<&TControl::GetParentFont, &TControl::SetParentFont>("ParentFont", Default);
}
constexpr TPropInfo Visible(bool Default = true)
{
  return BoolProp<&TControl::GetVisible, &TControl::SetVisible>("Visible", Default);
}
constexpr TPropInfo Enabled() { return BoolProp<&TControl::GetEnabled, &TControl::SetEnabled>("Enabled", true); }
constexpr TPropInfo Hint() { return StrProp<&TControl::GetHint, &TControl::SetHint>("Hint", ""); }
constexpr TPropInfo ShowHint()
{
  TPropInfo p = BoolProp<&TControl::GetShowHint, &TControl::SetShowHint>("ShowHint");
  p.Stored = &detail::ShowHintStored;
  return p;
}
constexpr TPropInfo ParentShowHint()
{
  return BoolProp<&TControl::GetParentShowHint, &TControl::SetParentShowHint>("ParentShowHint", true);
}
constexpr TPropInfo TabOrder()
{
  TPropInfo p = IntProp<&TWinControl::GetTabOrder, &TWinControl::SetTabOrder>("TabOrder");
  p.Stored = &detail::TabOrderStored;
  return p;
}
constexpr TPropInfo TabStop(bool Default)
{
  return BoolProp<&TWinControl::GetTabStop, &TWinControl::SetTabStop>("TabStop", Default);
}
constexpr TPropInfo OnClick() { return EventProp<&TControl::GetOnClick, &TControl::SetOnClick>("OnClick"); }

} // namespace publish
