// The binary format's reader: bytes to tree. Every length is checked against what is
// left of the data before anything is taken, and names are identifiers as in the text
// format, so that whatever this reads, the text writer can write.
#include <cmath>
#include <cstring>
#include <string_view>

#include "formfile_p.h"

namespace formfile_detail {

namespace {

using T = TBinaryValueType;

// What is being read, for an error message: put together only when one is raised,
// not for every byte read. It refers to the strings it is made of, which outlive it.
class TOf {
public:
  explicit TOf(const char* Text) : FHead(Text) {}
  explicit TOf(const String& Text) : FHead(Text) {}
  TOf(std::string_view Head, const String& Name) : FHead(Head), FName(&Name) {}
  TOf(std::string_view Head, const TOf& Tail) : FHead(Head), FTail(&Tail) {}

  String Text() const
  {
    String s(FHead);
    if (FName) s += *FName;
    // The tail adds its own text in turn, so "the value of " in front of a TOf for Caption gives
    // "the value of Caption".
    if (FTail) s += FTail->Text();
    return s;
  }

private:
  std::string_view FHead;
  const String* FName = nullptr;
  const TOf* FTail = nullptr;
};

// A cursor over the data: FPos only moves forward and stays at or below FEnd. That rule keeps FEnd
// - FPos from wrapping round, so a step past bytes must come after Need, Length or Peek has shown
// that they are there.
class TBinaryReader {
public:
  TBinaryReader(const String& Data, const String& Source, int CodePage, std::size_t Begin, std::size_t End)
      : FData(Data), FSource(Source), FCodePage(CodePage), FPos(Begin), FEnd(End)
  {}

  TFormObject ReadRoot()
  {
    // Positions are stored in the tree and reported as int, so a larger offset could not be
    // represented.
    if (FData.size() > static_cast<std::size_t>(INT32_MAX)) Fail(0, "Binary form data too large");
    // The order of the two tests matters: the subtraction is unsigned and would wrap if FEnd were
    // below FPos.
    if (FEnd < FPos || FEnd - FPos < 4) Fail(FPos, "The form data is shorter than its signature");
    // The signature is stepped over here, not compared.
    FPos += 4; // the signature
    TFormObject root = ReadObject(1);
    // Form data taken from a resource may be padded to its end with zeros.
    for (std::size_t i = FPos; i < FData.size(); ++i)
      if (FData[i] != '\0') Fail(i, "Unexpected data after the end of the root object");
    return root;
  }

private:
  [[noreturn]] void Fail(std::size_t Pos, const String& What) const
  {
    // For binary data the place in an error is a byte offset, passed where the text format has a
    // line number.
    ThrowReadError(FSource, TFormFormat::Binary, static_cast<int>(Pos), What);
  }

  void Need(std::size_t N, std::size_t Start, const TOf& Of) const
  {
    // Compared with what is left instead of adding N to FPos, which could overflow for a huge N.
    if (N > FEnd - FPos) Fail(Start, "Unexpected end of the data in " + Of.Text());
  }

  std::uint8_t Byte(std::size_t Start, const TOf& Of)
  {
    Need(1, Start, Of);
    return static_cast<std::uint8_t>(FData[FPos++]);
  }

  // Looks without consuming, so a caller can tell a closing 0 byte, a flags byte or an integer
  // type from the start of the next item.
  std::uint8_t Peek(std::size_t Start, const TOf& Of) const
  {
    Need(1, Start, Of);
    return static_cast<std::uint8_t>(FData[FPos]);
  }

  // Little-endian: the bytes 34 12 give $1234. Each byte is widened to 64 bits before the shift,
  // or the upper half of an 8-byte value would be lost.
  std::uint64_t Unsigned(std::size_t Bytes, std::size_t Start, const TOf& Of)
  {
    Need(Bytes, Start, Of);
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < Bytes; ++i)
      v |= static_cast<std::uint64_t>(static_cast<unsigned char>(FData[FPos + i])) << (8 * i);
    FPos += Bytes;
    return v;
  }

  // A 4-byte length and that many units of UnitSize bytes.
  std::size_t Length(std::size_t UnitSize, std::size_t Start, const TOf& Of)
  {
    const std::uint64_t n = Unsigned(4, Start, Of);
    // Dividing what is left avoids an overflow in n * UnitSize: with 10 bytes left and 2-byte
    // units, 5 is accepted and 6 refused. Since this comes before the callers allocate, a false
    // length cannot make them reserve more than the data could fill.
    if (n > (FEnd - FPos) / UnitSize)
      Fail(Start, "The length " + IntToStr(static_cast<std::int64_t>(n)) + " in " + Of.Text() +
                      " runs past the end of the data");
    return static_cast<std::size_t>(n);
  }

  String ShortString(std::size_t Start, const TOf& Of)
  {
    const std::size_t n = Byte(Start, Of);
    Need(n, Start, Of);
    String s = FData.substr(FPos, n);
    FPos += n;
    return s;
  }

  // Names are UTF-8, or in older files bytes of the code page.
  String Name(std::size_t Start, const TOf& Of)
  {
    String s = ShortString(Start, Of);
    if (!IsUtf8(s)) s = FromCodePage(s, FCodePage);
    return s;
  }

  String Identifier(bool Dotted, bool MayBeEmpty, const TOf& What)
  {
    const std::size_t start = FPos;
    String s = Name(start, What);
    // An empty name passes only where MayBeEmpty allows it. Names of properties and classes may
    // not be empty, which is what lets a 0 byte close their lists.
    if (!(MayBeEmpty && s.empty()) && !IsValidIdent(s, Dotted))
      Fail(start, "Invalid " + What.Text() + " '" + s + "': not an identifier");
    return s;
  }

  std::int64_t IntegerValue(const TOf& Of)
  {
    const std::size_t start = FPos;
    TValue v = ReadValue(Of, 0);
    if (v.Type != TValue::Kind::Integer) Fail(start, "Expected an integer for " + Of.Text());
    return v.Int();
  }

  static bool IsIntegerType(std::uint8_t t)
  {
    return t == std::uint8_t(T::Int8) || t == std::uint8_t(T::Int16) || t == std::uint8_t(T::Int32) ||
           t == std::uint8_t(T::Int64);
  }

  // An object is an optional flags byte with an optional child position, the class name, the
  // component name, the properties up to a 0 byte, and the nested objects up to another 0 byte.
  // The offsets stored on the way mark where each part lies in the data.
  TFormObject ReadObject(int Depth)
  {
    TFormObject obj;
    const std::size_t start = FPos;
    obj.Line = static_cast<int>(start);
    if (Depth > kMaxObjectDepth)
      Fail(start, "Objects nested too deeply (more than " + IntToStr(kMaxObjectDepth) + " levels)");
    const std::uint8_t first = Peek(start, TOf("an object"));
    // The first byte is either flags or the length of the class name. $07 starts a name of 7
    // bytes, while $F3 means flags 3: inherited (1), with a child position (2). A class name of
    // 240 bytes or more therefore needs a flags byte before it.
    if ((first & 0xF0) == 0xF0) {
      ++FPos;
      const unsigned flags = first & 0x0F;
      // Only the bits 1, 2 and 4 have a meaning here, so $F8 is refused.
      if (flags & ~7u) Fail(start, "Unknown object flags $" + IntToStr(flags));
      if ((flags & 1) && (flags & 4)) Fail(start, "An object cannot be both inherited and inline");
      obj.Kind = (flags & 1)   ? TFormObjectKind::Inherited
                 : (flags & 4) ? TFormObjectKind::Inline
                               : TFormObjectKind::Object;
      if (flags & 2) obj.ChildPos = IntegerValue(TOf("the child position of an object"));
    }
    obj.ClassName = Identifier(false, false, TOf("class name"));
    obj.Name = Identifier(false, true, TOf("component name"));
    obj.Begin = start;
    obj.HeaderEnd = FPos;
    const String& title = obj.Name.empty() ? obj.ClassName : obj.Name;
    while (Peek(start, TOf("the properties of ", title)) != 0) obj.Properties.push_back(ReadProperty(TOf(title), 0));
    // PropertiesEnd is the offset of the closing 0 byte itself, not of the byte after it;
    // ChildrenEnd below is set in the same way, while End is one past the last byte of the object.
    obj.PropertiesEnd = FPos++;
    while (Peek(start, TOf("the objects nested in ", title)) != 0) obj.Children.push_back(ReadObject(Depth + 1));
    obj.ChildrenEnd = FPos++;
    obj.End = FPos;
    return obj;
  }

  TFormProperty ReadProperty(const TOf& Of, int Depth)
  {
    TFormProperty p;
    p.Line = static_cast<int>(FPos);
    p.Begin = FPos;
    // Dots are allowed, as a name may lead through an object property, such as Font.Name.
    p.Name = Identifier(true, false, TOf("property name in ", Of));
    p.Value = ReadValue(TOf(p.Name), Depth);
    p.End = FPos;
    return p;
  }

  TValue ReadValue(const TOf& Prop, int Depth)
  {
    const std::size_t start = FPos;
    const TOf of("the value of ", Prop);
    // Lists and collections recurse through here, so the limit keeps nested data from using up the
    // stack.
    if (Depth > kMaxValueDepth)
      Fail(start,
           "Values of " + Prop.Text() + " nested too deeply (more than " + IntToStr(kMaxValueDepth) + " levels)");
    const std::uint8_t type = Byte(start, of);
    switch (static_cast<T>(type)) {
    // The narrowing cast restores the sign: the byte $FF is read as 255 and becomes -1. The next
    // two cases do the same at their own widths.
    case T::Int8: return TValue::Integer(static_cast<std::int8_t>(Unsigned(1, start, of)));
    case T::Int16: return TValue::Integer(static_cast<std::int16_t>(Unsigned(2, start, of)));
    case T::Int32: return TValue::Integer(static_cast<std::int32_t>(Unsigned(4, start, of)));
    case T::Int64: return TValue::Integer(static_cast<std::int64_t>(Unsigned(8, start, of)));
    case T::Extended: {
      // DecodeExtended gets a bare pointer with no length, so the 10 bytes must be known to be
      // there first.
      Need(10, start, of);
      long double v = 0;
      const bool finite = DecodeExtended(reinterpret_cast<const std::uint8_t*>(FData.data() + FPos), v);
      FPos += 10;
      if (!finite) Fail(start, "The value of " + Prop.Text() + " is not a finite number");
      return TValue::Float(TValue::Kind::Extended, v);
    }
    case T::Single: {
      const auto bits = static_cast<std::uint32_t>(Unsigned(4, start, of));
      float f = 0;
      // Copies the bit pattern; a cast would convert the integer's numeric value instead.
      std::memcpy(&f, &bits, sizeof f);
      if (!std::isfinite(f)) Fail(start, "The value of " + Prop.Text() + " is not a finite number");
      return TValue::Float(TValue::Kind::Single, f);
    }
    case T::Double:
    // A date is stored as the same 8-byte float; only the kind differs, so that it can be written
    // back as a date.
    case T::Date: {
      const std::uint64_t bits = Unsigned(8, start, of);
      double d = 0;
      std::memcpy(&d, &bits, sizeof d);
      if (!std::isfinite(d)) Fail(start, "The value of " + Prop.Text() + " is not a finite number");
      return TValue::Float(type == std::uint8_t(T::Date) ? TValue::Kind::Date : TValue::Kind::Double, d);
    }
    // Kept as the raw 64-bit integer, without going through a float, so no digits are lost.
    case T::Currency: return TValue::Currency(static_cast<std::int64_t>(Unsigned(8, start, of)));
    case T::False: return TValue::Ident("False");
    case T::True: return TValue::Ident("True");
    case T::Nil: return TValue::Ident("nil");
    case T::Ident: {
      String s = Identifier(true, false, TOf("identifier in ", of));
      // Spelt as the text format's reader spells them.
      if (SameText(s, "True")) s = "True";
      if (SameText(s, "False")) s = "False";
      if (SameText(s, "nil")) s = "nil";
      return TValue::Ident(std::move(s));
    }
    case T::String: {
      const std::size_t n = Byte(start, of);
      Need(n, start, of);
      // The position moves first, so the text starts at FPos - n. The bytes are in the form's code
      // page and are converted, unlike those of a Utf8String, which are taken as they stand.
      FPos += n;
      return TValue::Text(FromCodePage(std::string_view(FData.data() + FPos - n, n), FCodePage));
    }
    case T::LString: {
      const std::size_t n = Length(1, start, of);
      FPos += n;
      return TValue::Text(FromCodePage(std::string_view(FData.data() + FPos - n, n), FCodePage));
    }
    case T::Utf8String: {
      const std::size_t n = Length(1, start, of);
      FPos += n;
      return TValue::Text(FData.substr(FPos - n, n));
    }
    case T::WString: return TValue::Text(WideString(start, Prop));
    case T::Binary: {
      const std::size_t n = Length(1, start, of);
      const auto* p = reinterpret_cast<const std::uint8_t*>(FData.data() + FPos);
      FPos += n;
      return TValue::Binary(std::vector<std::uint8_t>(p, p + n));
    }
    case T::Set: {
      std::vector<String> items;
      for (;;) {
        const std::size_t at = FPos;
        String s = Name(start, of);
        // A set has no count: it ends at an empty name, which is a single 0 length byte.
        if (s.empty()) break;
        if (!IsValidIdent(s, false))
          Fail(at, "Invalid element '" + s + "' in the set of " + Prop.Text() + ": not an identifier");
        items.push_back(std::move(s));
      }
      return TValue::SetOf(std::move(items));
    }
    case T::List: {
      std::vector<TValue> items;
      while (Peek(start, of) != 0) items.push_back(ReadValue(Prop, Depth + 1));
      // Steps over the closing 0 byte that stopped the loop; without this it would be taken for
      // the end of whatever holds the list.
      ++FPos;
      return TValue::ListOf(std::move(items));
    }
    case T::Collection: {
      std::vector<TFormCollectionItem> items;
      while (Peek(start, of) != 0) {
        TFormCollectionItem item;
        item.Line = static_cast<int>(FPos);
        const String title = "item " + IntToStr(static_cast<std::int64_t>(items.size())) + " of " + Prop.Text();
        // The position is optional, and an integer type here can only be that, since the item's
        // properties start with the list type.
        if (IsIntegerType(Peek(start, of))) item.Index = IntegerValue(TOf("the position of ", title));
        const std::size_t at = FPos;
        if (Byte(start, of) != std::uint8_t(T::List)) Fail(at, "Expected the start of the " + title);
        while (Peek(at, TOf("the ", title)) != 0) item.Properties.push_back(ReadProperty(TOf(title), Depth + 1));
        // This 0 byte ends the item's properties; the one stepped over after the loop ends the
        // collection.
        ++FPos;
        items.push_back(std::move(item));
      }
      ++FPos;
      return TValue::CollectionOf(std::move(items));
    }
    // The loops for lists and collections stop before their closing byte, so this is reached where
    // a value was required, as after a property name.
    case T::Null: Fail(start, "Expected a value for " + Prop.Text() + " but found the end of a list");
    }
    // A byte that matches no enumerator falls out of the switch to here.
    Fail(start, "Unknown value type " + IntToStr(type) + " for " + Prop.Text());
  }

  // Turns UTF-16 units into UTF-8. The length counts units, not characters, so a character outside
  // the basic plane takes two of them.
  String WideString(std::size_t Start, const TOf& Prop)
  {
    const TOf of("the value of ", Prop);
    const std::size_t n = Length(2, Start, of);
    String s;
    s.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
      const auto u = static_cast<std::uint32_t>(Unsigned(2, Start, of));
      // The test on i keeps the second half within this string. Length has already checked the
      // bytes of all n units, so they can be looked at directly.
      if (u >= 0xD800 && u <= 0xDBFF && i + 1 < n) {
        const auto lo = static_cast<std::uint32_t>(static_cast<unsigned char>(FData[FPos]) |
                                                   static_cast<unsigned char>(FData[FPos + 1]) << 8);
        if (lo >= 0xDC00 && lo <= 0xDFFF) {
          FPos += 2;
          // The second unit of the pair is used up too, and must count towards n.
          ++i;
          // For example, $D83D $DE00 gives $10000 + ($3D << 10) + $200 = $1F600.
          Utf8Append(s, 0x10000 + ((u - 0xD800) << 10) + (lo - 0xDC00));
          continue;
        }
      }
      // A half without its partner is no character and has no valid UTF-8 form, so it is an error.
      if (u >= 0xD800 && u <= 0xDFFF)
        Fail(Start, "Unpaired surrogate " + IntToStr(u) + " in the value of " + Prop.Text());
      Utf8Append(s, u);
    }
    return s;
  }

  // References, not copies: the data and the source name must outlive the reader, which
  // ParseFormBinary ensures by using it within one expression.
  const String& FData;
  const String& FSource;
  int FCodePage;
  std::size_t FPos;
  std::size_t FEnd; // the end of the form data, before any padding
};

} // namespace

// Begin is the offset of the signature and End the end of the form data. Positions in the tree and
// in errors count from the start of Data, not from Begin.
TFormObject ParseFormBinary(const String& Data, const String& SourceName, int CodePage, std::size_t Begin,
                            std::size_t End)
{
  return TBinaryReader(Data, SourceName, CodePage, Begin, End).ReadRoot();
}

} // namespace formfile_detail
