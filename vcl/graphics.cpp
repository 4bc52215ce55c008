/*
 * Translates colours and fonts between the VCL-style types and Qt's, and implements TFont. A
 * TColor is either a plain RGB value or a symbolic system colour; the symbolic ones are resolved
 * against the Qt palette in ColorToRGB, which ToQColor also goes through. The name lookups share
 * one table and work on the unresolved value. TFont's setters and Assign store first and then
 * report through OnChange, and only when something really differs.
 */
#include "graphics.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPalette>

#include "graphics_p.h"

namespace {

struct NamedColor {
  TColor Value;
  const char* Name;
};

// Order matters if two names share a value: ColorToIdent returns the first, and GetColorValues
// lists just that one, while IdentToColor accepts both. An alias therefore goes after the name
// that is to be written.
const NamedColor kColorNames[] = {
    {clBlack, "clBlack"},
    {clMaroon, "clMaroon"},
    {clGreen, "clGreen"},
    {clOlive, "clOlive"},
    {clNavy, "clNavy"},
    {clPurple, "clPurple"},
    {clTeal, "clTeal"},
    {clGray, "clGray"},
    {clSilver, "clSilver"},
    {clRed, "clRed"},
    {clLime, "clLime"},
    {clYellow, "clYellow"},
    {clBlue, "clBlue"},
    {clFuchsia, "clFuchsia"},
    {clAqua, "clAqua"},
    {clWhite, "clWhite"},
    {clScrollBar, "clScrollBar"},
    {clBackground, "clBackground"},
    {clActiveCaption, "clActiveCaption"},
    {clInactiveCaption, "clInactiveCaption"},
    {clMenu, "clMenu"},
    {clWindow, "clWindow"},
    {clWindowFrame, "clWindowFrame"},
    {clMenuText, "clMenuText"},
    {clWindowText, "clWindowText"},
    {clCaptionText, "clCaptionText"},
    {clActiveBorder, "clActiveBorder"},
    {clInactiveBorder, "clInactiveBorder"},
    {clAppWorkSpace, "clAppWorkSpace"},
    {clHighlight, "clHighlight"},
    {clHighlightText, "clHighlightText"},
    {clBtnFace, "clBtnFace"},
    {clBtnShadow, "clBtnShadow"},
    {clGrayText, "clGrayText"},
    {clBtnText, "clBtnText"},
    {clInactiveCaptionText, "clInactiveCaptionText"},
    {clBtnHighlight, "clBtnHighlight"},
    {cl3DDkShadow, "cl3DDkShadow"},
    {cl3DLight, "cl3DLight"},
    {clInfoText, "clInfoText"},
    {clInfoBk, "clInfoBk"},
    {clNone, "clNone"},
};

// Maps the low byte of a system colour to the nearest palette role. Several indexes share a role,
// so a role cannot be turned back into an index. For an unknown index the returned role is only a
// filler, and callers must look at ok.
QPalette::ColorRole RoleOf(unsigned index, bool& ok)
{
  ok = true;
  switch (index) {
  case 0: return QPalette::Mid;               // scroll bar
  case 1: return QPalette::Dark;              // desktop
  case 2: return QPalette::Highlight;         // active caption
  case 3: return QPalette::Mid;               // inactive caption
  case 4: return QPalette::Window;            // menu
  case 5: return QPalette::Base;              // window
  case 6: return QPalette::Shadow;            // window frame
  case 7: return QPalette::WindowText;        // menu text
  case 8: return QPalette::WindowText;        // window text
  case 9: return QPalette::HighlightedText;   // caption text
  case 10: return QPalette::Window;           // active border
  case 11: return QPalette::Window;           // inactive border
  case 12: return QPalette::Dark;             // application work space
  case 13: return QPalette::Highlight;
  case 14: return QPalette::HighlightedText;
  case 15: return QPalette::Button;           // button face
  case 16: return QPalette::Dark;             // button shadow
  case 17: return QPalette::PlaceholderText;  // grey text
  case 18: return QPalette::ButtonText;
  case 19: return QPalette::WindowText;       // inactive caption text
  case 20: return QPalette::Light;            // button highlight
  case 21: return QPalette::Shadow;
  case 22: return QPalette::Midlight;
  case 23: return QPalette::ToolTipText;
  case 24: return QPalette::ToolTipBase;
  default: ok = false; return QPalette::Window;
  }
}

} // namespace

TColor ColorToRGB(TColor Color)
{
  const auto u = static_cast<std::uint32_t>(Color);
  // The top byte must be exactly 0x80. 0x8000000F gives index 15 and so the Button role;
  // 0x02123456 is no system colour and just loses its top byte, giving 0x123456.
  if ((u & 0xFF000000u) == 0x80000000u) {
    bool ok = false;
    const QPalette::ColorRole role = RoleOf(u & 0xFFu, ok);
    if (!ok) return clBlack;
    // The application palette is used only when a QApplication exists. With no application object,
    // or one that is not a QApplication, the cast gives null and a default QPalette stands in.
    const QPalette pal = qobject_cast<QApplication*>(QCoreApplication::instance()) ? QApplication::palette()
                                                                                    : QPalette();
    // The palette is read on each call, so a theme change shows at the next call; a stored result
    // would go stale. The Active group is used whether or not a window has focus.
    return FromQColor(pal.color(QPalette::Active, role));
  }
  return static_cast<TColor>(u & 0x00FFFFFFu);
}

// Matches the exact value, so a system colour already resolved by ColorToRGB no longer finds its
// symbolic name. A colour outside the table gives an empty string.
String ColorToIdent(TColor Color)
{
  for (const auto& c : kColorNames)
    if (c.Value == Color) return c.Name;
  return {};
}

std::optional<TColor> IdentToColor(const String& Ident)
{
  for (const auto& c : kColorNames)
    if (QString::fromStdString(Ident).compare(QLatin1String(c.Name), Qt::CaseInsensitive) == 0) return c.Value;
  return std::nullopt;
}

void GetColorValues(const std::function<void(const String& Name)>& Proc)
{
  // A second name of a colour (one that reads but is not written) is no entry of its own.
  for (const auto& c : kColorNames)
    if (ColorToIdent(c.Value) == c.Name) Proc(c.Name);
}

// Red sits in the lowest byte of a TColor, so 0x00FF0000 comes out as pure blue.
QColor ToQColor(TColor Color)
{
  const TColor rgb = ColorToRGB(Color);
  return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

// Alpha is dropped, as only the three colour channels are passed on.
TColor FromQColor(const QColor& Color) { return RGB(Color.red(), Color.green(), Color.blue()); }

// Color and Charset are not carried over into the QFont, so drawing code has to take the colour
// from the TFont itself.
QFont ToQFont(const TFont& Font)
{
  QFont f(QString::fromStdString(Font.GetName()));
  // A negative height is the character height in pixels and is used as it is: -13 gives 13. A
  // positive 20 gives 16, and 1 would give 0, which setPixelSize does not accept, hence the lower
  // limit of 1. Zero selects a default of 11.
  const int h = Font.GetHeight();
  // A positive height includes the internal leading, about a fifth of the cell.
  f.setPixelSize(h < 0 ? -h : (h > 0 ? std::max(1, h * 4 / 5) : 11));
  // The fs constants are bit positions in the style set, not masks, so each is shifted before the
  // test.
  f.setBold(Font.GetStyle() & (1u << fsBold));
  f.setItalic(Font.GetStyle() & (1u << fsItalic));
  f.setUnderline(Font.GetStyle() & (1u << fsUnderline));
  f.setStrikeOut(Font.GetStyle() & (1u << fsStrikeOut));
  return f;
}

// ---- TFont ------------------------------------------------------------------------

namespace {
const TEnumNames kFontStyleNames{{{fsBold, "fsBold"}, {fsItalic, "fsItalic"}, {fsUnderline, "fsUnderline"},
                                  {fsStrikeOut, "fsStrikeOut"}}};
}

// Built on the first call and chained to TPersistent's table. Size is not listed because it is
// computed from Height, which is the stored value.
const TClassInfo& TFont::StaticClassInfo()
{
  static const TClassInfo info("TFont", &TPersistent::StaticClassInfo(), {},
                               {
                                   IntProp<TFont, int>("Charset", &TFont::GetCharset, &TFont::SetCharset),
                                   ColorProp<TFont>("Color", &TFont::GetColor, &TFont::SetColor),
                                   IntProp<TFont, int>("Height", &TFont::GetHeight, &TFont::SetHeight),
                                   StrProp<TFont>("Name", &TFont::GetName, &TFont::SetName),
                                   SetProp<TFont, TFontStyles>("Style", &TFont::GetStyle, &TFont::SetStyle,
                                                               kFontStyleNames),
                               });
  return info;
}

// Setting the present value again does nothing, so a handler that writes the same value back does
// not start another round of notifications. The other setters follow the same pattern.
void TFont::SetName(const String& Value)
{
  if (Value == FName) return;
  FName = Value;
  Changed();
}

void TFont::SetHeight(int Value)
{
  if (Value == FHeight) return;
  FHeight = Value;
  Changed();
}

// Converts pixels to points at a fixed 96 pixels per inch and flips the sign: height -16 is size
// 12, and a positive height gives a negative size.
int TFont::GetSize() const { return -FHeight * 72 / 96; }

// Adding 36, half of 72, rounds a positive size to the nearest pixel: 8 gives -804 / 72, so the
// height is -11.
void TFont::SetSize(int Value) { SetHeight(-(Value * 96 + 36) / 72); }

void TFont::SetColor(TColor Value)
{
  if (Value == FColor) return;
  FColor = Value;
  Changed();
}

void TFont::SetStyle(TFontStyles Value)
{
  if (Value == FStyle) return;
  FStyle = Value;
  Changed();
}

void TFont::SetCharset(int Value)
{
  if (Value == FCharset) return;
  FCharset = Value;
  Changed();
}

void TFont::Assign(const TPersistent& Source)
{
  // The cast below is valid only for a TFont or a descendant; other sources are left to the base
  // class.
  if (!Source.InheritsFrom(TFont::StaticClassInfo())) {
    TPersistent::Assign(Source);
    return;
  }
  const auto& f = static_cast<const TFont&>(Source);
  // Covers assigning a font to itself as well as an equal font. OnChange is not copied, so the
  // target keeps its own handler.
  if (*this == f) return;
  FName = f.FName;
  FHeight = f.FHeight;
  FColor = f.FColor;
  FStyle = f.FStyle;
  FCharset = f.FCharset;
  // Called once, after all fields are in place, so the handler never sees a half-copied font.
  Changed();
}

// Assign relies on this to detect a difference, so a new field has to be added in both places;
// otherwise a change in that field alone would not be copied. OnChange takes no part.
bool TFont::operator==(const TFont& o) const
{
  return FName == o.FName && FHeight == o.FHeight && FColor == o.FColor && FStyle == o.FStyle &&
         FCharset == o.FCharset;
}

void TFont::Changed()
{
  // A font without a handler is normal, so the test comes before the call.
  if (OnChange) OnChange(this);
}
