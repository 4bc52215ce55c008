/*
 * Translates colours and fonts between the form-file notation and Qt, and holds the TFont object.
 * System colours are looked up in the application's palette at each call, so results follow the
 * current theme and should not be kept across a theme change. The contrast functions and ToQColor
 * all resolve colours through ColorToRGB first. Names go through two tables that are searched from
 * the top, one for colours and one for character sets. TFont's setters store a value only when it
 * differs and then fire OnChange, so assigning the same value again is silent.
 */
#include "graphics.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPalette>
#include <QWidget>

#include <algorithm>
#include <cmath>

#include "graphics_p.h"

namespace {

struct NamedColor {
  TColor Value;
  const char* Name;
};

// The order matters: the first entry with a value supplies the name that is written, and
// GetColorValues lists names in this order. A second name for a value must come after the
// preferred one.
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
    {clHotLight, "clHotLight"},
    {clGradientActiveCaption, "clGradientActiveCaption"},
    {clGradientInactiveCaption, "clGradientInactiveCaption"},
    {clMenuHighlight, "clMenuHighlight"},
    {clMenuBar, "clMenuBar"},
    {clMoneyGreen, "clMoneyGreen"},
    {clSkyBlue, "clSkyBlue"},
    {clCream, "clCream"},
    {clMedGray, "clMedGray"},
    {clNone, "clNone"},
    {clDefault, "clDefault"},
    // Read only: ColorToIdent finds the names above first.
    {clLtGray, "clLtGray"},
    {clDkGray, "clDkGray"},
};

struct NamedCharset {
  int Value;
  const char* Name;
};

// As with the colours, the first entry for a value wins: 129 is written as HANGEUL_CHARSET, while
// both spellings are read.
const NamedCharset kCharsetNames[] = {
    {ANSI_CHARSET, "ANSI_CHARSET"},
    {DEFAULT_CHARSET, "DEFAULT_CHARSET"},
    {SYMBOL_CHARSET, "SYMBOL_CHARSET"},
    {MAC_CHARSET, "MAC_CHARSET"},
    {SHIFTJIS_CHARSET, "SHIFTJIS_CHARSET"},
    {HANGEUL_CHARSET, "HANGEUL_CHARSET"},
    {JOHAB_CHARSET, "JOHAB_CHARSET"},
    {GB2312_CHARSET, "GB2312_CHARSET"},
    {CHINESEBIG5_CHARSET, "CHINESEBIG5_CHARSET"},
    {GREEK_CHARSET, "GREEK_CHARSET"},
    {TURKISH_CHARSET, "TURKISH_CHARSET"},
    {VIETNAMESE_CHARSET, "VIETNAMESE_CHARSET"},
    {HEBREW_CHARSET, "HEBREW_CHARSET"},
    {ARABIC_CHARSET, "ARABIC_CHARSET"},
    {BALTIC_CHARSET, "BALTIC_CHARSET"},
    {RUSSIAN_CHARSET, "RUSSIAN_CHARSET"},
    {THAI_CHARSET, "THAI_CHARSET"},
    {EASTEUROPE_CHARSET, "EASTEUROPE_CHARSET"},
    {OEM_CHARSET, "OEM_CHARSET"},
    // Read only: another spelling of 129.
    {HANGUL_CHARSET, "HANGUL_CHARSET"},
};

// Picks the nearest palette role for a system colour index; several indexes share a role. An index
// without a case, such as 25 or 31, sets ok to false, and the role returned then is only a filler,
// so callers must test ok first.
QPalette::ColorRole RoleOf(unsigned index, bool& ok)
{
  ok = true;
  switch (index) {
  case 0: return QPalette::Mid;             // scroll bar
  case 1: return QPalette::Dark;            // desktop
  case 2: return QPalette::Highlight;       // active caption
  case 3: return QPalette::Mid;             // inactive caption
  case 4: return QPalette::Window;          // menu
  case 5: return QPalette::Base;            // window
  case 6: return QPalette::Shadow;          // window frame
  case 7: return QPalette::WindowText;      // menu text
  case 8: return QPalette::WindowText;      // window text
  case 9: return QPalette::HighlightedText; // caption text
  case 10: return QPalette::Window;         // active border
  case 11: return QPalette::Window;         // inactive border
  case 12: return QPalette::Dark;           // application work space
  case 13: return QPalette::Highlight;
  case 14: return QPalette::HighlightedText;
  case 15: return QPalette::Button;          // button face
  case 16: return QPalette::Dark;            // button shadow
  case 17: return QPalette::PlaceholderText; // grey text
  case 18: return QPalette::ButtonText;
  case 19: return QPalette::WindowText; // inactive caption text
  case 20: return QPalette::Light;      // button highlight
  case 21: return QPalette::Shadow;
  case 22: return QPalette::Midlight;
  case 23: return QPalette::ToolTipText;
  case 24: return QPalette::ToolTipBase;
  case 26: return QPalette::Link;      // hot-tracked item
  case 27: return QPalette::Highlight; // gradient of the active caption
  case 28: return QPalette::Mid;       // gradient of an inactive caption
  case 29: return QPalette::Highlight; // highlighted menu item
  case 30: return QPalette::Window;    // menu bar
  default: ok = false; return QPalette::Window;
  }
}

// Looks at the top byte only, which must be exactly 0x80. clNone (0x1FFFFFFF) and clDefault
// (0x20000000) therefore do not count.
bool IsSystemIndex(TColor Color) { return (static_cast<std::uint32_t>(Color) & 0xFF000000u) == 0x80000000u; }

// Of an RGB value, as the accessibility guidelines define it: 0 black, 1 white.
double RelativeLuminance(TColor Rgb)
{
  // Undoes the sRGB gamma curve, giving 0 to 1: channel 255 gives 1, and 128 gives about 0.216
  // rather than 0.5.
  const auto linear = [](int Channel) {
    const double c = Channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  // Red is the low byte of a TColor, so the weights go red, green, blue from the lowest byte up.
  // The weights add up to 1; clLime alone gives 0.7152.
  return 0.2126 * linear(Rgb & 0xFF) + 0.7152 * linear((Rgb >> 8) & 0xFF) + 0.0722 * linear((Rgb >> 16) & 0xFF);
}

} // namespace

// Resolves in three steps: a system colour through the palette, clDefault as clWindow (one level
// of recursion, since clWindow is a system colour), and anything else by its low 24 bits. For
// example, clBtnFace is 0x8000000F, so index 15 gives the Button role. A system index without a
// role comes out black.
TColor ColorToRGB(TColor Color)
{
  const auto u = static_cast<std::uint32_t>(Color);
  if (IsSystemIndex(Color)) {
    bool ok = false;
    const QPalette::ColorRole role = RoleOf(u & 0xFFu, ok);
    if (!ok) return clBlack;
    // With no application object, or one that is not a QApplication, the cast gives null and a
    // default-constructed palette is used instead.
    const QPalette pal =
        qobject_cast<QApplication*>(QCoreApplication::instance()) ? QApplication::palette() : QPalette();
    // The Active group is named so that the result does not depend on which window has the focus.
    return FromQColor(pal.color(QPalette::Active, role));
  }
  // The default colour of a control is a window's background here.
  if (Color == clDefault) return ColorToRGB(clWindow);
  // Drops the top byte, so clNone comes out as 0xFFFFFF, white. Callers that treat it as
  // transparent must test for it before converting.
  return static_cast<TColor>(u & 0x00FFFFFFu);
}

bool IsSystemColor(TColor Color) { return IsSystemIndex(Color) || Color == clDefault; }

double ContrastRatio(TColor A, TColor B)
{
  const double a = RelativeLuminance(ColorToRGB(A)), b = RelativeLuminance(ColorToRGB(B));
  // Taking the larger luminance as the numerator makes the order of the arguments irrelevant, and
  // the 0.05 keeps the divisor above zero for black.
  return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// For example, with a theme whose window text is white, clWindowText on clYellow has a contrast of
// 1.05 / 0.9778, about 1.07. Black on yellow gives about 19.6, so the result is clBlack on
// clYellow.
TTextColors ReadableTextColors(TColor FontColor, TColor BackColor)
{
  const bool systemFont = IsSystemColor(FontColor);
  // Equal flags mean two system or two fixed colours, which are returned without working out a
  // contrast. Past this point exactly one of the two is a system colour.
  if (systemFont == IsSystemColor(BackColor) || ContrastRatio(FontColor, BackColor) >= MinTextContrast)
    return {FontColor, BackColor};
  const TColor fixed = systemFont ? BackColor : FontColor;
  // For a luminance L, the contrast with black is (L + 0.05) / 0.05 and with white 1.05 / (L +
  // 0.05). Their product is 21, so the larger is at least the square root of 21, about 4.58, just
  // above MinTextContrast. Raising that constant past 4.58 would break this guarantee.
  const TColor plain = ContrastRatio(clBlack, fixed) >= ContrastRatio(clWhite, fixed) ? clBlack : clWhite;
  return systemFont ? TTextColors{plain, BackColor} : TTextColors{FontColor, plain};
}

String ColorToIdent(TColor Color)
{
  for (const auto& c : kColorNames)
    if (c.Value == Color) return c.Name;
  return {};
}

std::optional<TColor> IdentToColor(const String& Ident)
{
  // Goes through the whole table, second names included, so clLtGray is read as the value of
  // clSilver although it is never written back under that name.
  for (const auto& c : kColorNames)
    if (SameText(Ident, c.Name)) return c.Value;
  return std::nullopt;
}

String CharsetToIdent(int Charset)
{
  for (const auto& c : kCharsetNames)
    if (c.Value == Charset) return c.Name;
  return {};
}

std::optional<int> IdentToCharset(const String& Ident)
{
  for (const auto& c : kCharsetNames)
    if (SameText(Ident, c.Name)) return c.Value;
  return std::nullopt;
}

void GetColorValues(const std::function<void(const String& Name)>& Proc)
{
  // A second name of a colour (one that reads but is not written) is no entry of its own.
  for (const auto& c : kColorNames)
    if (ColorToIdent(c.Value) == c.Name) Proc(c.Name);
}

QColor ToQColor(TColor Color)
{
  const TColor rgb = ColorToRGB(Color);
  // TColor keeps red in the low byte, the reverse of the usual 0xRRGGBB: clSkyBlue, 0xF0CAA6,
  // becomes red 166, green 202, blue 240.
  return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

// Gives Widget its own palette only when needed. Once it has one (WA_SetPalette), the colour is
// written every time, even if it matches, because the early return is only for colours the widget
// shows by inheritance. Widget must not be null.
void SetRoleColor(QWidget* Widget, QPalette::ColorRole Role, const QColor& Color)
{
  QPalette pal = Widget->palette();
  // The disabled look stays the style's as long as the widget keeps no palette.
  if (!Widget->testAttribute(Qt::WA_SetPalette) && pal.color(QPalette::Active, Role) == Color &&
      pal.color(QPalette::Inactive, Role) == Color)
    return;
  // Without a colour group, setColor changes the active, inactive and disabled groups alike.
  pal.setColor(Role, Color);
  Widget->setPalette(pal);
}

// Any alpha in the QColor is dropped, since a TColor has no place for it.
TColor FromQColor(const QColor& Color) { return RGB(Color.red(), Color.green(), Color.blue()); }

// Carries over the name, height and style; the colour and character set of Font are not part of
// the result.
QFont ToQFont(const TFont& Font)
{
  QFont f(QString::fromStdString(Font.GetName()));
  const int h = Font.GetHeight();
  // A positive height includes the internal leading, about a fifth of the cell.
  f.setPixelSize(h < 0 ? -h : (h > 0 ? std::max(1, h * 4 / 5) : 11));
  // Each style is the bit at its enum position, so fsBold is 1 and fsUnderline is 4.
  f.setBold(Font.GetStyle() & (1u << fsBold));
  f.setItalic(Font.GetStyle() & (1u << fsItalic));
  f.setUnderline(Font.GetStyle() & (1u << fsUnderline));
  f.setStrikeOut(Font.GetStyle() & (1u << fsStrikeOut));
  return f;
}

// ---- TFont ------------------------------------------------------------------------

namespace {
const TEnumNames kFontStyleNames{
    {{fsBold, "fsBold"}, {fsItalic, "fsItalic"}, {fsUnderline, "fsUnderline"}, {fsStrikeOut, "fsStrikeOut"}}};

// By name when it has one, as design environments write it; a number otherwise.
TValue CharsetGet(const TPersistent& o)
{
  const int c = static_cast<const TFont&>(o).GetCharset();
  const String ident = CharsetToIdent(c);
  return ident.empty() ? TValue::Integer(c) : TValue::Ident(ident);
}

// Accepts either a known name or a number from 0 to 255 and raises an error for anything else. The
// range is checked here because SetCharset stores whatever it is given.
void CharsetSet(std::string_view, TPersistent& o, const TValue& v)
{
  if (v.Type == TValue::Kind::Ident) {
    const auto c = IdentToCharset(v.Str());
    if (!c) throw EPropertyError("Invalid value " + v.Str() + " for property Charset");
    static_cast<TFont&>(o).SetCharset(*c);
  } else if (v.Type == TValue::Kind::Integer) {
    // Checked on the value as read, before the cast to int could cut it down.
    if (v.Int() < 0 || v.Int() > 255) typinfo_detail::OutOfRange("Charset", v.Int(), 0, 255);
    static_cast<TFont&>(o).SetCharset(static_cast<int>(v.Int()));
  } else {
    typinfo_detail::WrongType("Charset", "a character set", v);
  }
}

// Built by hand instead of with IntProp because the value is read and written by name as well as
// by number. It is constexpr so that it can stand in TFont's constexpr property table.
constexpr TPropInfo CharsetProp()
{
  TPropInfo p;
  p.Name = "Charset";
  p.Kind = TPropKind::Integer;
  p.Min = 0;
  p.Max = 255;
  p.Get = &CharsetGet;
  p.Set = {&CharsetSet, "Charset"};
  return p;
}
} // namespace

const TClassInfo& TFont::StaticClassInfo()
{
  static constexpr TPropInfo props[] = {
      CharsetProp(),
      ColorProp<&TFont::GetColor, &TFont::SetColor>("Color"),
      IntProp<&TFont::GetHeight, &TFont::SetHeight>("Height"),
      StrProp<&TFont::GetName, &TFont::SetName>("Name"),
      SetProp<&TFont::GetStyle, &TFont::SetStyle, kFontStyleNames>("Style"),
  };
  static const TClassInfo info("TFont", &TPersistent::StaticClassInfo(), {}, props);
  return info;
}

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

// Integer division truncates: height -11 gives 792 / 96 = 8. A positive (cell) height gives a
// negative size.
int TFont::GetSize() const { return -FHeight * 72 / 96; }

// Adding 36, half the divisor, rounds to the nearest pixel: size 8 gives 804 / 72 = 11, stored as
// -11. SetHeight then does the comparison and the notification.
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
  // The downcast below is valid only for a TFont, so any other source is left to the base class.
  if (!Source.InheritsFrom(TFont::StaticClassInfo())) {
    TPersistent::Assign(Source);
    return;
  }
  // The cast also selects the TFont overload; passing Source as it is would call this method again
  // without end.
  Assign(static_cast<const TFont&>(Source));
}

// Copies the fields directly rather than through the setters, so OnChange runs once for the whole
// font and not once per field. The target keeps its own OnChange. Assigning a font to itself ends
// at the comparison.
void TFont::Assign(const TFont& f)
{
  if (*this == f) return;
  FName = f.FName;
  FHeight = f.FHeight;
  FColor = f.FColor;
  FStyle = f.FStyle;
  FCharset = f.FCharset;
  Changed();
}

// OnChange is left out, as it is not part of the font's look. A new field must be added both here
// and in Assign: if it is missing here, Assign skips fonts that differ only in that field.
bool TFont::operator==(const TFont& o) const
{
  return FName == o.FName && FHeight == o.FHeight && FColor == o.FColor && FStyle == o.FStyle && FCharset == o.FCharset;
}

// Called after the new values are stored, so a handler that reads the font sees them.
void TFont::Changed()
{
  if (OnChange) OnChange(this);
}
