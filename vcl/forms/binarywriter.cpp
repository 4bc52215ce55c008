// The binary format's writer: tree to bytes.
#include <cmath>
#include <cstring>

#include "formfile_p.h"

using namespace formfile_detail;

namespace {

using T = TBinaryValueType;

[[noreturn]] void CannotWrite(const String& What)
{
  throw Exception("Cannot write the form in the binary format: " + What);
}

// Appends to FOut in the layout TBinaryReader reads. It applies the same depth, identifier and
// finite number rules, throwing where the reader would refuse the result.
class TBinaryWriter {
public:
  // Moves the bytes out, so the writer is not to be used afterwards.
  String Take() { return std::move(FOut); }

  void Signature() { FOut.append(kBinaryFormSignature, 4); }

  void Object(const TFormObject& O, int Depth)
  {
    if (Depth > kMaxObjectDepth)
      CannotWrite("objects nested too deeply (more than " + IntToStr(kMaxObjectDepth) + " levels)");
    const unsigned flags = (O.Kind == TFormObjectKind::Inherited ? 1u : 0u) | (O.ChildPos ? 2u : 0u) |
                           (O.Kind == TFormObjectKind::Inline ? 4u : 0u);
    // A class name of 240 bytes or more would start like a flags byte: it gets one.
    if (flags || O.ClassName.size() >= 0xF0) Type(static_cast<std::uint8_t>(0xF0 | flags));
    // Tests whether a position is present, not its value, so a position of 0 is still written. The
    // flag 2 above must agree with this, or the reader would take the integer for the class name.
    if (O.ChildPos) Integer(*O.ChildPos);
    Identifier(O.ClassName, false, false, "class name");
    Identifier(O.Name, false, true, "component name");
    for (const TFormProperty& p : O.Properties) Property(p, 0);
    // Each list is closed even when empty, so an object without properties or children still ends
    // in two 0 bytes. BinaryObjectHeader relies on that.
    FOut += '\0';
    for (const TFormObject& c : O.Children) Object(c, Depth + 1);
    FOut += '\0';
  }

private:
  void Type(std::uint8_t t) { FOut += static_cast<char>(t); }
  void Type(T t) { Type(static_cast<std::uint8_t>(t)); }

  // Writes the low n bytes of v, lowest first. A negative number arrives in two's complement, so
  // -2 in 2 bytes is FE FF, and the reader's signed cast brings it back.
  void Bytes(std::uint64_t v, int n)
  {
    for (int i = 0; i < n; ++i) FOut += static_cast<char>(v >> (8 * i));
  }

  void Length(std::size_t n, const char* What)
  {
    if (n > 0xFFFFFFFFu) CannotWrite(String(What) + " longer than 4 GiB");
    Bytes(n, 4);
  }

  void ShortString(const String& s, const String& What)
  {
    // The length goes into one byte, so a longer name would have its length cut off and the rest
    // read as something else.
    if (s.size() > kMaxIdentLength) CannotWrite(What + " '" + s.substr(0, 32) + "...' is longer than 255 bytes");
    FOut += static_cast<char>(s.size());
    FOut += s;
  }

  void Identifier(const String& s, bool Dotted, bool MayBeEmpty, const String& What)
  {
    // An empty name is let through only for a component. Elsewhere its 0 length byte would read as
    // the end of a list.
    if (!(MayBeEmpty && s.empty()) && !IsValidIdent(s, Dotted))
      CannotWrite("the " + What + " '" + s + "' is not an identifier");
    ShortString(s, "the " + What);
  }

  // In the smallest type that holds it.
  void Integer(std::int64_t v)
  {
    // For example, 127 takes one byte, while 200 is past INT8_MAX and is written as Int16 with the
    // bytes C8 00.
    if (v >= INT8_MIN && v <= INT8_MAX) {
      Type(T::Int8);
      Bytes(static_cast<std::uint64_t>(v), 1);
    } else if (v >= INT16_MIN && v <= INT16_MAX) {
      Type(T::Int16);
      Bytes(static_cast<std::uint64_t>(v), 2);
    } else if (v >= INT32_MIN && v <= INT32_MAX) {
      Type(T::Int32);
      Bytes(static_cast<std::uint64_t>(v), 4);
    } else {
      Type(T::Int64);
      Bytes(static_cast<std::uint64_t>(v), 8);
    }
  }

public:
  void Property(const TFormProperty& P, int Depth)
  {
    Identifier(P.Name, true, false, "property name");
    Value(P.Value, Depth);
  }

private:
  static void CheckFinite(const TValue& v)
  {
    // The reader refuses infinities and NaN, so they are stopped before their type byte is
    // written.
    if (!std::isfinite(v.Real())) CannotWrite("a float that is not a finite number");
  }

  // Plain ASCII in the one-byte types, so that it means the same whatever code page a
  // reader assumes; anything else as UTF-8.
  void Text(const String& s)
  {
    bool ascii = true;
    for (char c : s) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    // 255 ASCII characters still fit the one-byte length; 256 need an LString. A string with any
    // other character becomes a Utf8String however short it is.
    if (ascii && s.size() <= 255) {
      Type(T::String);
      FOut += static_cast<char>(s.size());
    } else {
      Type(ascii ? T::LString : T::Utf8String);
      Length(s.size(), "a string");
    }
    FOut += s;
  }

  void Value(const TValue& V, int Depth)
  {
    // The same limit as in the reader, and nested values and item properties count towards it in
    // the same way.
    if (Depth > kMaxValueDepth) CannotWrite("values nested too deeply");
    switch (V.Type) {
    case TValue::Kind::Integer: Integer(V.Int()); break;
    case TValue::Kind::Ident:
      // These three have types of their own and take a single byte. The comparison is exact; the
      // reader brings other spellings to these when it reads an identifier.
      if (V.Str() == "True") {
        Type(T::True);
      } else if (V.Str() == "False") {
        Type(T::False);
      } else if (V.Str() == "nil") {
        Type(T::Nil);
      } else {
        Type(T::Ident);
        Identifier(V.Str(), true, false, "identifier");
      }
      break;
    case TValue::Kind::String: Text(V.Str()); break;
    case TValue::Kind::Set:
      Type(T::Set);
      for (const String& item : V.Items()) Identifier(item, false, false, "set element");
      FOut += '\0';
      break;
    case TValue::Kind::List:
      Type(T::List);
      for (const TValue& e : V.Elements()) Value(e, Depth + 1);
      FOut += '\0';
      break;
    case TValue::Kind::Collection:
      Type(T::Collection);
      for (const TFormCollectionItem& item : V.Collection()) {
        // Written only if the item has one; the reader tells it from the list type that follows by
        // its integer type.
        if (item.Index) Integer(*item.Index);
        Type(T::List);
        for (const TFormProperty& p : item.Properties) Property(p, Depth + 1);
        FOut += '\0';
      }
      FOut += '\0';
      break;
    case TValue::Kind::Binary:
      Type(T::Binary);
      Length(V.Bytes().size(), "binary data");
      FOut.append(reinterpret_cast<const char*>(V.Bytes().data()), V.Bytes().size());
      break;
    case TValue::Kind::Extended: {
      CheckFinite(V);
      Type(T::Extended);
      std::uint8_t b[10];
      EncodeExtended(V.Real(), b);
      FOut.append(reinterpret_cast<const char*>(b), sizeof b);
      break;
    }
    case TValue::Kind::Single: {
      CheckFinite(V);
      Type(T::Single);
      const auto f = static_cast<float>(V.Real());
      std::uint32_t bits = 0;
      // Copies the bits of the float so that Bytes can write them in a fixed byte order, whatever
      // that of the machine.
      std::memcpy(&bits, &f, sizeof f);
      Bytes(bits, 4);
      break;
    }
    case TValue::Kind::Double:
    case TValue::Kind::Date: {
      CheckFinite(V);
      Type(V.Type == TValue::Kind::Date ? T::Date : T::Double);
      const auto d = static_cast<double>(V.Real());
      std::uint64_t bits = 0;
      std::memcpy(&bits, &d, sizeof d);
      Bytes(bits, 8);
      break;
    }
    case TValue::Kind::Currency:
      Type(T::Currency);
      // The integer is written as it is held, with no conversion through a float.
      Bytes(static_cast<std::uint64_t>(V.Int()), 8);
      break;
    }
  }

  String FOut;
};

} // namespace

String FormToBinary(const TFormObject& Root, bool ResourceHeader)
{
  TBinaryWriter w;
  w.Signature();
  w.Object(Root, 1);
  String data = w.Take();
  if (!ResourceHeader) return data;
  // The form is written first because the header holds its length, which does not include the
  // header itself.
  return ResourceHeaderFor(Root.ClassName, data.size()) + data;
}

namespace formfile_detail {

String ResourceHeaderFor(const String& ClassName, std::size_t Length)
{
  if (Length > 0xFFFFFFFFu) CannotWrite("form data longer than 4 GiB");
  String h(kResourceHeaderStart, 3);
  h += UpperCase(ClassName);
  h += '\0';
  h += "\x30\x10";
  // The length in 4 bytes, lowest first: 300 becomes 2C 01 00 00.
  for (int i = 0; i < 4; ++i) h += static_cast<char>(Length >> (8 * i));
  return h;
}

// The bare bytes of one property, without a signature. Depth 0 is where the properties of an
// object start.
String BinaryProperty(const TFormProperty& P)
{
  TBinaryWriter w;
  w.Property(P, 0);
  return w.Take();
}

// Depth is the level at which the object sits in its form, so that the nesting limit holds for the
// whole form and not just for this piece.
String BinaryObject(const TFormObject& O, int Depth)
{
  TBinaryWriter w;
  w.Object(O, Depth);
  return w.Take();
}

String BinaryObjectHeader(const TFormObject& O)
{
  // Only the header fields are copied, so the properties and children are neither copied nor
  // written.
  TFormObject head;
  head.Kind = O.Kind;
  head.Name = O.Name;
  head.ClassName = O.ClassName;
  head.ChildPos = O.ChildPos;
  String s = BinaryObject(head, 1);
  return s.substr(0, s.size() - 2); // without the two 0 bytes of its empty lists
}

} // namespace formfile_detail
