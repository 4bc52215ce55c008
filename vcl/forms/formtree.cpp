// Values and trees of form files, and what the two formats' readers and writers share.
#include "formtree.h"

#include <cmath>
#include <cstring>

#include "formfile_p.h"

// ---- TValue -----------------------------------------------------------------------

TValue TValue::Integer(std::int64_t v)
{
  TValue r;
  r.Type = Kind::Integer;
  r.Int = v;
  return r;
}

TValue TValue::Ident(String v)
{
  TValue r;
  r.Type = Kind::Ident;
  r.Str = std::move(v);
  return r;
}

TValue TValue::Text(String v)
{
  TValue r;
  r.Type = Kind::String;
  r.Str = std::move(v);
  return r;
}

TValue TValue::SetOf(std::vector<String> v)
{
  TValue r;
  r.Type = Kind::Set;
  r.Items = std::move(v);
  return r;
}

TValue TValue::List(const std::vector<String>& v)
{
  TValue r;
  r.Type = Kind::List;
  r.Elements.reserve(v.size());
  for (const String& s : v) r.Elements.push_back(Text(s));
  return r;
}

TValue TValue::ListOf(std::vector<TValue> v)
{
  TValue r;
  r.Type = Kind::List;
  r.Elements = std::move(v);
  return r;
}

TValue TValue::Binary(std::vector<std::uint8_t> v)
{
  TValue r;
  r.Type = Kind::Binary;
  r.Bytes = std::move(v);
  return r;
}

TValue TValue::Float(Kind Type, long double v)
{
  TValue r;
  r.Type = Type;
  switch (Type) {
  case Kind::Single: r.Real = static_cast<float>(v); break;
  case Kind::Double:
  case Kind::Date: r.Real = static_cast<double>(v); break;
  default:
    r.Type = Kind::Extended;
    r.Real = formfile_detail::RoundToExtended(v);
    break;
  }
  return r;
}

TValue TValue::Currency(std::int64_t TenThousandths)
{
  TValue r;
  r.Type = Kind::Currency;
  r.Int = TenThousandths;
  return r;
}

TValue TValue::CollectionOf(std::vector<TFormCollectionItem> v)
{
  TValue r;
  r.Type = Kind::Collection;
  r.Collection = std::move(v);
  return r;
}

bool TValue::IsStringList() const
{
  if (Type != Kind::List) return false;
  for (const TValue& e : Elements)
    if (e.Type != Kind::String) return false;
  return true;
}

std::vector<String> TValue::Strings() const
{
  std::vector<String> out;
  out.reserve(Elements.size());
  for (const TValue& e : Elements) out.push_back(e.Str);
  return out;
}

bool TValue::operator==(const TValue& o) const
{
  // Real compares as numbers: the format keeps -0 apart only by its sign, which the
  // formats write, so compare that too.
  return Type == o.Type && Int == o.Int && Real == o.Real && std::signbit(Real) == std::signbit(o.Real) &&
         Str == o.Str && Items == o.Items && Elements == o.Elements && Collection == o.Collection && Bytes == o.Bytes;
}

bool TFormCollectionItem::operator==(const TFormCollectionItem& o) const
{
  return Index == o.Index && Properties == o.Properties;
}

bool TFormObject::operator==(const TFormObject& o) const
{
  return Kind == o.Kind && Name == o.Name && ClassName == o.ClassName && ChildPos == o.ChildPos &&
         Properties == o.Properties && Children == o.Children;
}

// ---- Formats ------------------------------------------------------------------------

TFormFormat FormFormatOf(const String& Data)
{
  return Data.compare(0, 4, kBinaryFormSignature) == 0 ? TFormFormat::Binary : TFormFormat::Text;
}

TFormObject ParseForm(const String& Data, const String& SourceName)
{
  if (FormFormatOf(Data) == TFormFormat::Binary) return formfile_detail::ParseFormBinary(Data, SourceName);
  return formfile_detail::ParseFormText(Data, SourceName);
}

// ---- Shared helpers -----------------------------------------------------------------

namespace formfile_detail {

String ErrorText(const String& SourceName, TFormFormat Format, int Pos, const String& What)
{
  String s = SourceName;
  if (!s.empty()) s += ' ';
  s += (Format == TFormFormat::Binary ? "offset " : "line ") + IntToStr(Pos) + ": " + What;
  return s;
}

void ThrowReadError(const String& SourceName, TFormFormat Format, int Pos, const String& What)
{
  throw EReadError(ErrorText(SourceName, Format, Pos, What));
}

bool IsIdentStart(char c)
{
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || static_cast<unsigned char>(c) >= 0x80;
}

bool IsIdentChar(char c) { return IsIdentStart(c) || (c >= '0' && c <= '9'); }

} // namespace formfile_detail
