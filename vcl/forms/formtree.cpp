// Values and trees of form files, and what the two formats' readers and writers share.
#include "formtree.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "formfile_p.h"

// ---- TValue -----------------------------------------------------------------------

namespace {

// Looks up one alternative of the variant without throwing. When Data holds another type, the
// result refers to a shared static empty value, so the accessors below can be called on a value of
// any kind: Int() on a string value gives 0, Elements() on an integer an empty vector.
template <class T, class V>
const T& Held(const V& Data)
{
  static const T none{};
  const T* v = std::get_if<T>(&Data);
  return v ? *v : none;
}

} // namespace

// Serves Currency as well as Integer, since both store an int64; for Currency the number is in
// ten-thousandths.
std::int64_t TValue::Int() const { return Held<std::int64_t>(FData); }
long double TValue::Real() const { return Held<long double>(FData); }
const String& TValue::Str() const { return Held<String>(FData); }
// Holds the identifiers of a set only. A list keeps its contents in Elements(), even when they are
// all strings.
const std::vector<String>& TValue::Items() const { return Held<std::vector<String>>(FData); }
const std::vector<TValue>& TValue::Elements() const { return Held<std::vector<TValue>>(FData); }
const std::vector<TFormCollectionItem>& TValue::Collection() const
{
  return Held<std::vector<TFormCollectionItem>>(FData);
}
const std::vector<std::uint8_t>& TValue::Bytes() const { return Held<std::vector<std::uint8_t>>(FData); }

// Like the other factories, sets Type and FData together. Type has to be set because several kinds
// share a storage type: Ident and String both store a String.
TValue TValue::Integer(std::int64_t v)
{
  TValue r;
  r.Type = Kind::Integer;
  r.FData = v;
  return r;
}

TValue TValue::Ident(String v)
{
  TValue r;
  r.Type = Kind::Ident;
  r.FData = std::move(v);
  return r;
}

TValue TValue::Text(String v)
{
  TValue r;
  r.Type = Kind::String;
  r.FData = std::move(v);
  return r;
}

TValue TValue::SetOf(std::vector<String> v)
{
  TValue r;
  r.Type = Kind::Set;
  r.FData = std::move(v);
  return r;
}

TValue TValue::List(const std::vector<String>& v)
{
  std::vector<TValue> elements;
  elements.reserve(v.size());
  for (const String& s : v) elements.push_back(Text(s));
  return ListOf(std::move(elements));
}

TValue TValue::ListOf(std::vector<TValue> v)
{
  TValue r;
  r.Type = Kind::List;
  r.FData = std::move(v);
  return r;
}

TValue TValue::Binary(std::vector<std::uint8_t> v)
{
  TValue r;
  r.Type = Kind::Binary;
  r.FData = std::move(v);
  return r;
}

// Rounds v to the precision of its kind at once, so that values compare as their stored form
// would: 0.1 as Single becomes the float nearest to 0.1, not the long double.
TValue TValue::Float(Kind Type, long double v)
{
  TValue r;
  r.Type = Type;
  switch (Type) {
  case Kind::Single: r.FData = static_cast<long double>(static_cast<float>(v)); break;
  case Kind::Double:
  case Kind::Date: r.FData = static_cast<long double>(static_cast<double>(v)); break;
  // Any kind not handled above, Currency included, ends up as Extended.
  default:
    r.Type = Kind::Extended;
    r.FData = formfile_detail::RoundToExtended(v);
    break;
  }
  return r;
}

TValue TValue::Currency(std::int64_t TenThousandths)
{
  TValue r;
  r.Type = Kind::Currency;
  r.FData = TenThousandths;
  return r;
}

TValue TValue::CollectionOf(std::vector<TFormCollectionItem> v)
{
  TValue r;
  r.Type = Kind::Collection;
  r.FData = std::move(v);
  return r;
}

// True for an empty list too, as no element contradicts it.
bool TValue::IsStringList() const
{
  if (Type != Kind::List) return false;
  for (const TValue& e : Elements())
    if (e.Type != Kind::String) return false;
  return true;
}

// Keeps one entry per element: an element that holds no String gives an empty one, so check
// IsStringList first where that matters. A value that is not a list gives an empty vector.
std::vector<String> TValue::Strings() const
{
  std::vector<String> out;
  out.reserve(Elements().size());
  for (const TValue& e : Elements()) out.push_back(e.Str());
  return out;
}

bool TValue::operator==(const TValue& o) const
{
  if (Type != o.Type) return false;
  // Real compares as numbers: the format keeps -0 apart only by its sign, which the
  // formats write, so compare that too.
  if (const auto* r = std::get_if<long double>(&FData)) {
    const auto* s = std::get_if<long double>(&o.FData);
    return s && *r == *s && std::signbit(*r) == std::signbit(*s);
  }
  // The variant compares the held alternative, then its contents; lists and collections come back
  // to this operator for their nested values.
  return FData == o.FData;
}

bool TFormCollectionItem::operator==(const TFormCollectionItem& o) const
{
  return Index == o.Index && Properties == o.Properties;
}

// Order counts: the same properties or children in another sequence make unequal trees.
bool TFormObject::operator==(const TFormObject& o) const
{
  return Kind == o.Kind && Name == o.Name && ClassName == o.ClassName && ChildPos == o.ChildPos &&
         Properties == o.Properties && Children == o.Children;
}

// ---- Formats ------------------------------------------------------------------------

TFormFormat FormFormatOf(const String& Data)
{
  // The count of 3 is needed because the header constant ends in a 0 byte; taken as a C string it
  // would be two bytes long and never equal three bytes of Data. Data shorter than a prefix simply
  // compares unequal and counts as text.
  return Data.compare(0, 4, kBinaryFormSignature) == 0 || Data.compare(0, 3, kResourceHeaderStart, 3) == 0
             ? TFormFormat::Binary
             : TFormFormat::Text;
}

namespace {

// "it starts with 4D 5A 90 00 03 00 00 00 ...".
String FirstBytes(const String& Data)
{
  if (Data.empty()) return "it is empty";
  static const char kHex[] = "0123456789ABCDEF";
  String s = "it starts with";
  const std::size_t n = std::min<std::size_t>(Data.size(), 8);
  for (std::size_t i = 0; i < n; ++i) {
    // Through unsigned char, since a byte such as FF could otherwise be negative and index outside
    // kHex.
    const auto b = static_cast<unsigned char>(Data[i]);
    s += ' ';
    s += kHex[b >> 4];
    s += kHex[b & 0xF];
  }
  if (Data.size() > n) s += " ...";
  return s;
}

[[noreturn]] void NotAFormFile(const String& Data, const String& SourceName)
{
  throw EReadError((SourceName.empty() ? String() : SourceName + ": ") + "not a form file (" + FirstBytes(Data) + ")");
}

// Whether text data starts (after a byte-order mark and blanks) as a form does, with
// "object", "inherited" or "inline".
bool StartsAsFormText(const String& Data)
{
  std::size_t i = Data.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  while (i < Data.size() && (Data[i] == ' ' || Data[i] == '\t' || Data[i] == '\r' || Data[i] == '\n')) ++i;
  // Takes the whole word, so that "objects" does not pass for "object".
  std::size_t j = i;
  while (j < Data.size() && IsIdentChar(Data[j])) ++j;
  const std::string_view word(Data.data() + i, j - i);
  return SameText(word, "object") || SameText(word, "inherited") || SameText(word, "inline");
}

} // namespace

TFormObject ParseForm(const String& Data, const String& SourceName, int CodePage, TFormFileInfo* Info)
{
  // Checked before the data is looked at, so a bad code page fails even for a UTF-8 file that
  // would not use it.
  if (!IsSingleByteCodePage(CodePage))
    throw EReadError((SourceName.empty() ? String() : SourceName + ": ") + "code page " + IntToStr(CodePage) +
                     " is not a single-byte code page this system knows");
  TFormFileInfo info;
  TFormObject root;
  if (Data.compare(0, 3, kResourceHeaderStart, 3) == 0) {
    info.Format = TFormFormat::Binary;
    // FF 0A 00, the name up to a 0 byte, two flag bytes, the length of the data.
    const std::size_t nul = Data.find('\0', 3);
    // The 7 bytes are the 0 byte, two flags and the length. With the name TFORM1 the 0 byte is at
    // 9, the length at 12 to 15 and the signature at 16. The size test comes first because compare
    // throws for a start beyond the end of the data.
    if (nul == String::npos || nul + 7 > Data.size() || Data.compare(nul + 7, 4, kBinaryFormSignature) != 0)
      NotAFormFile(Data, SourceName);
    std::uint32_t length = 0;
    // Little-endian: 2C 01 00 00 gives 300.
    for (int i = 0; i < 4; ++i) length |= static_cast<std::uint32_t>(static_cast<unsigned char>(Data[nul + 3 + i])) << (8 * i);
    // At most Data.size() after the test above, so the subtraction in the next check cannot wrap
    // around, as adding a huge length might.
    info.ResourceHeader = nul + 7;
    // The data it counts starts with the signature, which the reader takes as read.
    if (length < 4 || length > Data.size() - info.ResourceHeader)
      formfile_detail::ThrowReadError(SourceName, TFormFormat::Binary, static_cast<int>(nul + 3),
                                      "The resource header gives the form data a length of " + IntToStr(length) +
                                          (length < 4 ? " bytes, less than its signature"
                                                      : " bytes, more than the file holds"));
    // The end comes from the header's length, so bytes after the counted data are outside the
    // range given to the parser.
    root = formfile_detail::ParseFormBinary(Data, SourceName, CodePage, info.ResourceHeader, info.ResourceHeader + length);
  } else if (FormFormatOf(Data) == TFormFormat::Binary) {
    info.Format = TFormFormat::Binary;
    root = formfile_detail::ParseFormBinary(Data, SourceName, CodePage, 0, Data.size());
  } else {
    if (!StartsAsFormText(Data)) NotAFormFile(Data, SourceName);
    // Stays 0 for UTF-8, plain ASCII included. A single invalid sequence switches the whole file
    // to CodePage.
    if (!IsUtf8(Data)) info.CodePage = CodePage;
    root = formfile_detail::ParseFormText(Data, SourceName, info.CodePage);
  }
  // Reached only after a successful parse; on an error the caller's Info is left as it was.
  if (Info) *Info = info;
  return root;
}

// Goes straight to the text parser, without ParseForm's format detection or its fallback to a code
// page.
std::vector<TFormObject> ParseFormObjects(const String& Text, const String& SourceName)
{
  return formfile_detail::ParseFormTextObjects(Text, SourceName);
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

} // namespace formfile_detail
