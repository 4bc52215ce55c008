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

// Each string becomes a Kind::String element in the same order, so the result passes IsStringList
// and Strings gives the same vector back. An empty vector makes an empty list.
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

// The value is narrowed to the precision of its kind at once, so a value built here already equals
// what that width can hold. As Single, 0.1 becomes the nearest float, about 0.10000000149, and
// compares unequal to 0.1 as Double.
TValue TValue::Float(Kind Type, long double v)
{
  TValue r;
  r.Type = Type;
  switch (Type) {
  case Kind::Single: r.Real = static_cast<float>(v); break;
  case Kind::Double:
  case Kind::Date: r.Real = static_cast<double>(v); break;
  // Any other kind passed in, even Integer, ends up as Extended; Type is set again here because
  // the line above the switch has already copied the argument.
  default:
    r.Type = Kind::Extended;
    r.Real = formfile_detail::RoundToExtended(v);
    break;
  }
  return r;
}

// The amount stays an exact integer in Int, not in Real: 12.5 is passed as 125000.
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

// An empty list counts as a string list, since no element contradicts it.
bool TValue::IsStringList() const
{
  if (Type != Kind::List) return false;
  for (const TValue& e : Elements)
    if (e.Type != Kind::String) return false;
  return true;
}

// Kinds are not checked here: an Ident element gives its name as if it were a string. Callers that
// need real strings ask IsStringList first.
std::vector<String> TValue::Strings() const
{
  std::vector<String> out;
  out.reserve(Elements.size());
  for (const TValue& e : Elements) out.push_back(e.Str);
  return out;
}

// All payload fields are compared whatever the Type, which relies on the unused ones keeping their
// defaults. Type counts too, so Integer 1 differs from Currency 1. A NaN in Real makes a value
// unequal even to itself.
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

// Order matters for both properties and children, and the comparison descends through the whole
// subtree. Names must match in case, unlike with SameText.
bool TFormObject::operator==(const TFormObject& o) const
{
  return Kind == o.Kind && Name == o.Name && ClassName == o.ClassName && ChildPos == o.ChildPos &&
         Properties == o.Properties && Children == o.Children;
}

// ---- Formats ------------------------------------------------------------------------

TFormFormat FormFormatOf(const String& Data)
{
  // Input shorter than the signature, even empty, compares unequal and is taken as text; position
  // 0 is valid in an empty string, so compare does not throw.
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

// Only ASCII letters are folded, independent of locale; bytes of UTF-8 sequences must match
// exactly. Folding keeps the length, so sizes can be compared first.
bool SameText(const String& A, const String& B)
{
  if (A.size() != B.size()) return false;
  for (std::size_t i = 0; i < A.size(); ++i) {
    char a = A[i], b = B[i];
    if (a >= 'A' && a <= 'Z') a = static_cast<char>(a - 'A' + 'a');
    if (b >= 'A' && b <= 'Z') b = static_cast<char>(b - 'A' + 'a');
    if (a != b) return false;
  }
  return true;
}

// Every byte from 0x80 up is accepted, so non-ASCII names pass without being decoded. The cast is
// needed because char may be signed, and such bytes would then be negative.
bool IsIdentStart(char c)
{
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || static_cast<unsigned char>(c) >= 0x80;
}

bool IsIdentChar(char c) { return IsIdentStart(c) || (c >= '0' && c <= '9'); }

bool IsIdent(const String& S, bool Dotted)
{
  // True while the next character must begin a part: at the start and after each accepted dot. In
  // "A..B" the second dot meets start still true, fails IsIdentStart and rejects the name.
  bool start = true;
  for (char c : S) {
    if (Dotted && c == '.' && !start) {
      start = true;
      continue;
    }
    if (start ? !IsIdentStart(c) : !IsIdentChar(c)) return false;
    start = false;
  }
  // A part is still owed if the string was empty or ended in a dot, so "" and "A." are refused.
  return !start;
}

// The code point is not validated, so surrogate pairs have to be joined before the call. U+20AC
// takes the three-byte branch and gives E2 82 AC.
void AppendUtf8(String& S, std::uint32_t CodePoint)
{
  const std::uint32_t cp = CodePoint;
  if (cp < 0x80) {
    S += static_cast<char>(cp);
  } else if (cp < 0x800) {
    S += static_cast<char>(0xC0 | (cp >> 6));
    S += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    S += static_cast<char>(0xE0 | (cp >> 12));
    S += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    S += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    S += static_cast<char>(0xF0 | (cp >> 18));
    S += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    S += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    S += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

std::uint32_t NextCodePoint(const String& S, std::size_t& I)
{
  const auto b0 = static_cast<unsigned char>(S[I]);
  // The bounds test lives in cont, so at(k) may be used only after cont(k) has succeeded.
  auto cont = [&](std::size_t k) { return I + k < S.size() && (static_cast<unsigned char>(S[I + k]) & 0xC0) == 0x80; };
  auto at = [&](std::size_t k) { return static_cast<std::uint32_t>(static_cast<unsigned char>(S[I + k]) & 0x3F); };
  std::uint32_t cp = b0;
  std::size_t len = 1;
  // C0 and C1 are left out because they could only begin overlong forms of ASCII.
  if (b0 >= 0xC2 && b0 <= 0xDF && cont(1)) {
    cp = (b0 & 0x1Fu) << 6 | at(1);
    len = 2;
  } else if (b0 >= 0xE0 && b0 <= 0xEF && cont(1) && cont(2)) {
    const std::uint32_t v = (b0 & 0x0Fu) << 12 | at(1) << 6 | at(2);
    // Overlong forms and surrogates are refused. cp and len then keep their starting values, so
    // just the lead byte is consumed and the bytes after it are decoded on their own.
    if (v >= 0x800 && (v < 0xD800 || v > 0xDFFF)) {
      cp = v;
      len = 3;
    }
  } else if (b0 >= 0xF0 && b0 <= 0xF4 && cont(1) && cont(2) && cont(3)) {
    const std::uint32_t v = (b0 & 0x07u) << 18 | at(1) << 12 | at(2) << 6 | at(3);
    if (v >= 0x10000 && v <= 0x10FFFF) {
      cp = v;
      len = 4;
    }
  }
  I += len;
  return cp;
}

} // namespace formfile_detail
