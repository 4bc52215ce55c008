#include "formfile.h"

#include <cstdint>

#include "formparser_p.h"
#include "typinfo.h"

using namespace formfile_detail;

namespace {

constexpr std::size_t kHexDigitsPerLine = 64;

// Decodes one UTF-8 sequence at s[i]; a byte that does not start a well-formed one
// stands for itself, so text that is not UTF-8 is still written (as Latin-1 codes).
std::uint32_t NextCodePoint(const String& s, std::size_t& i)
{
  const auto b0 = static_cast<unsigned char>(s[i]);
  auto cont = [&](std::size_t k) {
    return i + k < s.size() && (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80;
  };
  auto at = [&](std::size_t k) { return static_cast<std::uint32_t>(static_cast<unsigned char>(s[i + k]) & 0x3F); };
  std::uint32_t cp = b0;
  std::size_t len = 1;
  if (b0 >= 0xC2 && b0 <= 0xDF && cont(1)) {
    cp = (b0 & 0x1Fu) << 6 | at(1);
    len = 2;
  } else if (b0 >= 0xE0 && b0 <= 0xEF && cont(1) && cont(2)) {
    const std::uint32_t v = (b0 & 0x0Fu) << 12 | at(1) << 6 | at(2);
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
  i += len;
  return cp;
}

// Printable ASCII goes in quotes; everything else as #code so that the file stays
// plain ASCII and line breaks inside values cannot break its lines.
void AppendString(String& out, const String& s)
{
  if (s.empty()) {
    out += "''";
    return;
  }
  bool quoted = false;
  for (std::size_t i = 0; i < s.size();) {
    const std::uint32_t cp = NextCodePoint(s, i);
    if (cp >= 0x20 && cp < 0x7F) {
      if (!quoted) out += '\'';
      quoted = true;
      out += static_cast<char>(cp);
      if (cp == '\'') out += '\'';
    } else {
      if (quoted) out += '\'';
      quoted = false;
      out += '#';
      out += IntToStr(cp);
    }
  }
  if (quoted) out += '\'';
}

class TFormWriter {
public:
  explicit TFormWriter(const TComponent& Root) : FRoot(Root) {}

  String Write()
  {
    WriteObject(FRoot, 0);
    return std::move(FOut);
  }

private:
  void Indent(int Level) { FOut.append(static_cast<std::size_t>(Level) * 2, ' '); }

  [[noreturn]] static void TooDeep()
  {
    throw Exception("Components nested too deeply to write (more than " + IntToStr(kMaxObjectDepth) + " levels)");
  }

  void WriteObject(const TComponent& C, int Level)
  {
    // Anything deeper could not be read back; a GetChildren that lists an ancestor would
    // otherwise recurse until the stack ends.
    if (Level >= kMaxObjectDepth) TooDeep();
    Indent(Level);
    FOut += "object ";
    if (!C.GetName().empty()) {
      FOut += C.GetName();
      FOut += ": ";
    }
    FOut += C.ClassName();
    FOut += '\n';
    // Properties only read through the table; the accessors take non-const objects.
    WriteProperties(const_cast<TComponent&>(C), String(), Level + 1, 0);
    C.GetChildren([&](TComponent* Child) { WriteObject(*Child, Level + 1); }, const_cast<TComponent*>(&FRoot));
    Indent(Level);
    FOut += "end\n";
  }

  void WriteProperties(TPersistent& Obj, const String& Prefix, int Level, int Depth)
  {
    if (Depth >= kMaxObjectDepth) TooDeep();
    for (const TPropInfo& p : Obj.ClassInfo().Properties()) {
      if (!p.IsStored(Obj)) continue;
      if (p.Kind == TPropKind::Object) {
        if (TPersistent* sub = p.GetObject ? p.GetObject(Obj) : nullptr)
          WriteProperties(*sub, Prefix + p.Name + ".", Level, Depth + 1);
        continue;
      }
      if (!p.Get) continue;
      const TValue v = p.Get(Obj);
      // An enumeration value without a name has nothing a reader could take back.
      if (v.Type == TValue::Kind::Ident && v.Str.empty()) continue;
      Indent(Level);
      FOut += Prefix;
      FOut += p.Name;
      FOut += " = ";
      WriteValue(v, Level);
      FOut += '\n';
    }
  }

  void WriteValue(const TValue& V, int Level)
  {
    switch (V.Type) {
    case TValue::Kind::Integer: FOut += IntToStr(V.Int); break;
    case TValue::Kind::Ident: FOut += V.Str; break;
    case TValue::Kind::String: AppendString(FOut, V.Str); break;
    case TValue::Kind::Set:
      FOut += '[';
      for (std::size_t i = 0; i < V.Items.size(); ++i) {
        if (i) FOut += ", ";
        FOut += V.Items[i];
      }
      FOut += ']';
      break;
    case TValue::Kind::List:
      FOut += '(';
      for (const String& item : V.Items) {
        FOut += '\n';
        Indent(Level + 1);
        AppendString(FOut, item);
      }
      FOut += ')';
      break;
    case TValue::Kind::Binary: {
      static const char kHex[] = "0123456789ABCDEF";
      FOut += '{';
      for (std::size_t i = 0; i < V.Bytes.size(); ++i) {
        if (i % (kHexDigitsPerLine / 2) == 0) {
          FOut += '\n';
          Indent(Level + 1);
        }
        FOut += kHex[V.Bytes[i] >> 4];
        FOut += kHex[V.Bytes[i] & 0xF];
      }
      FOut += '}';
      break;
    }
    }
  }

  const TComponent& FRoot;
  String FOut;
};

} // namespace

String WriteComponentText(const TComponent& Root) { return TFormWriter(Root).Write(); }
