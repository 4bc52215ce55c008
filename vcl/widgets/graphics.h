#pragma once
// Colours and fonts.

#include <cstdint>
#include <functional>
#include <optional>

#include "classes.h"
#include "typinfo.h"
#include "vclexport.h"

// An RGB value 0x00BBGGRR, or a system colour 0x800000nn that follows the desktop's
// palette (see ColorToRGB).
using TColor = std::int32_t;

constexpr TColor SystemColor(unsigned Index) { return static_cast<TColor>(0x80000000u | Index); }

constexpr TColor clScrollBar = SystemColor(0);
constexpr TColor clBackground = SystemColor(1);
constexpr TColor clActiveCaption = SystemColor(2);
constexpr TColor clInactiveCaption = SystemColor(3);
constexpr TColor clMenu = SystemColor(4);
constexpr TColor clWindow = SystemColor(5);
constexpr TColor clWindowFrame = SystemColor(6);
constexpr TColor clMenuText = SystemColor(7);
constexpr TColor clWindowText = SystemColor(8);
constexpr TColor clCaptionText = SystemColor(9);
constexpr TColor clActiveBorder = SystemColor(10);
constexpr TColor clInactiveBorder = SystemColor(11);
constexpr TColor clAppWorkSpace = SystemColor(12);
constexpr TColor clHighlight = SystemColor(13);
constexpr TColor clHighlightText = SystemColor(14);
constexpr TColor clBtnFace = SystemColor(15);
constexpr TColor clBtnShadow = SystemColor(16);
constexpr TColor clGrayText = SystemColor(17);
constexpr TColor clBtnText = SystemColor(18);
constexpr TColor clInactiveCaptionText = SystemColor(19);
constexpr TColor clBtnHighlight = SystemColor(20);
constexpr TColor cl3DDkShadow = SystemColor(21);
constexpr TColor cl3DLight = SystemColor(22);
constexpr TColor clInfoText = SystemColor(23);
constexpr TColor clInfoBk = SystemColor(24);
constexpr TColor clHotLight = SystemColor(26);
constexpr TColor clGradientActiveCaption = SystemColor(27);
constexpr TColor clGradientInactiveCaption = SystemColor(28);
constexpr TColor clMenuHighlight = SystemColor(29);
constexpr TColor clMenuBar = SystemColor(30);

constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clOlive = 0x008080;
constexpr TColor clNavy = 0x800000;
constexpr TColor clPurple = 0x800080;
constexpr TColor clTeal = 0x808000;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clFuchsia = 0xFF00FF;
constexpr TColor clAqua = 0xFFFF00;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clLtGray = clSilver;
constexpr TColor clDkGray = clGray;
constexpr TColor clMoneyGreen = 0xC0DCC0;
constexpr TColor clSkyBlue = 0xF0CAA6;
constexpr TColor clCream = 0xF0FBFF;
constexpr TColor clMedGray = 0xA4A0A0;
// No colour at all (a transparent one), and the control's own default colour.
constexpr TColor clNone = 0x1FFFFFFF;
constexpr TColor clDefault = 0x20000000;

constexpr TColor RGB(int R, int G, int B) { return static_cast<TColor>((B << 16) | (G << 8) | R); }

// The RGB value a colour shows as now (system colours through the desktop palette).
VCL_API TColor ColorToRGB(TColor Color);
// Whether Color follows the desktop's palette: a system colour (clWindowText,
// clBtnFace, ...) or clDefault. Every other colour is fixed, the same in every theme.
VCL_API bool IsSystemColor(TColor Color);

// The WCAG 2 contrast ratio of two colours: of the relative luminances L1 >= L2 of
// their RGB values (system colours as they show now), (L1 + 0.05) / (L2 + 0.05), from
// 1 (alike) to 21 (black and white).
VCL_API double ContrastRatio(TColor A, TColor B);
// The least contrast of text on its background that reads well (level AA).
constexpr double MinTextContrast = 4.5;

// A text colour and its background.
struct TTextColors {
  TColor Font;
  TColor Back;
  bool operator==(const TTextColors& o) const { return Font == o.Font && Back == o.Back; }
};
// The colours to draw FontColor on BackColor in so that the text reads in every theme.
// When exactly one of them is a system colour and their contrast under the palette of
// now is below MinTextContrast, that one becomes clBlack or clWhite, whichever
// contrasts more with the fixed one (clBlack when both do alike); either then reaches
// MinTextContrast. The other colour, and a pair of two fixed or two system colours (the
// program's and the theme's own choice), come back as given.
VCL_API TTextColors ReadableTextColors(TColor FontColor, TColor BackColor);

// "clRed" for clRed; empty for a colour without a name. clLtGray and clDkGray are
// other names of clSilver and clGray, which are the ones given.
VCL_API String ColorToIdent(TColor Color);
VCL_API std::optional<TColor> IdentToColor(const String& Ident);
// Calls Proc with the name of every colour that has one, in the order of the palette:
// the named colours, then the system colours, then clNone and the other special ones.
VCL_API void GetColorValues(const std::function<void(const String& Name)>& Proc);

namespace typinfo_detail {
// By name when it has one, as design environments write it; a number otherwise.
inline TValue ColorValue(TColor c)
{
  const String ident = ColorToIdent(c);
  return ident.empty() ? TValue::Integer(c) : TValue::Ident(ident);
}
// Raises EPropertyError for what is not a colour.
inline TColor ColorOf(std::string_view Prop, const TValue& v)
{
  if (v.Type == TValue::Kind::Ident) {
    const auto c = IdentToColor(v.Str());
    if (!c) InvalidName(Prop, v.Str());
    return *c;
  }
  if (v.Type == TValue::Kind::Integer) {
    if (v.Int() < INT32_MIN || v.Int() > INT32_MAX) OutOfRange(Prop, v.Int(), INT32_MIN, INT32_MAX);
    return static_cast<TColor>(v.Int());
  }
  WrongType(Prop, "a colour", v);
}
inline TValue ColorDefault(const TPropDefault& d) { return ColorValue(static_cast<TColor>(d.Int)); }
template <auto Get>
TValue ColorGet(const TPersistent& o)
{
  return ColorValue(Call<Get>(o));
}
template <auto Set>
void ColorSet(std::string_view n, TPersistent& o, const TValue& v)
{
  Call<Set>(o, ColorOf(n, v));
}
} // namespace typinfo_detail

template <auto Get, auto Set>
constexpr TPropInfo ColorProp(std::string_view Name, std::optional<TColor> Default = {})
{
  typinfo_detail::CheckPair<Get, Set>();
  TPropInfo p;
  p.Name = Name;
  p.Kind = TPropKind::Color;
  p.Get = &typinfo_detail::ColorGet<Get>;
  p.Set = {&typinfo_detail::ColorSet<Set>, Name};
  if (Default) p.Default = {&typinfo_detail::ColorDefault, *Default};
  return p;
}

enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using TFontStyles = unsigned; // bit i set = TFontStyle i

// Character sets of fonts, as form files name them (Font.Charset = DEFAULT_CHARSET).
constexpr int ANSI_CHARSET = 0;
constexpr int DEFAULT_CHARSET = 1;
constexpr int SYMBOL_CHARSET = 2;
constexpr int MAC_CHARSET = 77;
constexpr int SHIFTJIS_CHARSET = 128;
constexpr int HANGEUL_CHARSET = 129;
constexpr int HANGUL_CHARSET = 129;
constexpr int JOHAB_CHARSET = 130;
constexpr int GB2312_CHARSET = 134;
constexpr int CHINESEBIG5_CHARSET = 136;
constexpr int GREEK_CHARSET = 161;
constexpr int TURKISH_CHARSET = 162;
constexpr int VIETNAMESE_CHARSET = 163;
constexpr int HEBREW_CHARSET = 177;
constexpr int ARABIC_CHARSET = 178;
constexpr int BALTIC_CHARSET = 186;
constexpr int RUSSIAN_CHARSET = 204;
constexpr int THAI_CHARSET = 222;
constexpr int EASTEUROPE_CHARSET = 238;
constexpr int OEM_CHARSET = 255;

// "DEFAULT_CHARSET" for 1; empty for a number without a name (HANGEUL_CHARSET is the
// name given to 129, HANGUL_CHARSET is read as well).
VCL_API String CharsetToIdent(int Charset);
VCL_API std::optional<int> IdentToCharset(const String& Ident);

// Font of a control. Height < 0 is the character height in pixels (without internal
// leading), Height > 0 the cell height. OnChange runs after every change.
class VCL_API TFont : public TPersistent {
  VCL_CLASS_INFO
public:
  TFont() = default;

  String GetName() const { return FName; }
  void SetName(const String& Value);
  int GetHeight() const { return FHeight; }
  void SetHeight(int Value);
  // Points at 96 pixels per inch.
  int GetSize() const;
  void SetSize(int Value);
  TColor GetColor() const { return FColor; }
  void SetColor(TColor Value);
  TFontStyles GetStyle() const { return FStyle; }
  void SetStyle(TFontStyles Value);
  int GetCharset() const { return FCharset; }
  void SetCharset(int Value);

  void Assign(const TPersistent& Source) override;
  void Assign(const TFont& Source);
  bool operator==(const TFont& o) const;

  TNotifyEvent OnChange;

private:
  void Changed();
  String FName = "MS Sans Serif";
  int FHeight = -11;
  TColor FColor = clWindowText;
  TFontStyles FStyle = 0;
  int FCharset = DEFAULT_CHARSET;
};
