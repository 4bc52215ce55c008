// The text format's writer: tree to text, laid out as design environments lay it out,
// so that their files read and write back unchanged.
#include <cmath>

#include "formfile_p.h"

using namespace formfile_detail;

namespace {

constexpr std::size_t kHexDigitsPerLine = 64;
// Strings longer than this many UTF-16 units go in pieces joined with + over lines.
constexpr std::size_t kStringPieceLength = 64;

[[noreturn]] void CannotWrite(const String& What) { throw Exception("Cannot write the form as text: " + What); }

// A string's text in pieces of at most kStringPieceLength UTF-16 units (a pair is never
// split). Printable ASCII goes in quotes; everything else as #code so that the file
// stays plain ASCII and line breaks inside values cannot break its lines.
std::vector<String> StringPieces(const String& s)
{
  std::vector<String> pieces;
  String piece;
  std::size_t units = 0;
  bool quoted = false;
  auto close = [&] {
    if (quoted) piece += '\'';
    quoted = false;
  };
  for (std::size_t i = 0; i < s.size();) {
    const std::uint32_t cp = Utf8Next(s, i);
    const std::size_t n = cp >= 0x10000 ? 2 : 1;
    if (units + n > kStringPieceLength) {
      close();
      pieces.push_back(std::move(piece));
      piece.clear();
      units = 0;
    }
    units += n;
    if (cp >= 0x20 && cp < 0x7F) {
      if (!quoted) piece += '\'';
      quoted = true;
      piece += static_cast<char>(cp);
      if (cp == '\'') piece += '\'';
    } else {
      close();
      if (cp >= 0x10000) {
        piece += '#' + IntToStr(0xD800 + ((cp - 0x10000) >> 10));
        piece += '#' + IntToStr(0xDC00 + ((cp - 0x10000) & 0x3FF));
      } else {
        piece += '#' + IntToStr(cp);
      }
    }
  }
  close();
  if (piece.empty()) piece = "''";
  pieces.push_back(std::move(piece));
  return pieces;
}

void CheckIdent(const String& s, bool Dotted, const char* What)
{
  if (!IsValidIdent(s, Dotted)) CannotWrite(String(What) + " '" + s + "' is not an identifier");
}

void CheckFinite(const TValue& v)
{
  if (!std::isfinite(v.Real())) CannotWrite("a float that is not a finite number");
}

class TTextWriter {
public:
  // OneLine: every value on one line, for showing it (FormValueText).
  explicit TTextWriter(bool OneLine = false) : FOneLine(OneLine) {}

  String Take() { return std::move(FOut); }

  void WriteObject(const TFormObject& O, int Level)
  {
    if (Level >= kMaxObjectDepth)
      CannotWrite("objects nested too deeply (more than " + IntToStr(kMaxObjectDepth) + " levels)");
    Indent(Level);
    WriteHeader(O);
    FOut += '\n';
    for (const TFormProperty& p : O.Properties) WriteProperty(p, Level + 1, 0);
    for (const TFormObject& c : O.Children) WriteObject(c, Level + 1);
    Indent(Level);
    FOut += "end\n";
  }

  void WriteHeader(const TFormObject& O)
  {
    FOut += O.Kind == TFormObjectKind::Inherited ? "inherited "
            : O.Kind == TFormObjectKind::Inline  ? "inline "
                                                 : "object ";
    if (!O.Name.empty()) {
      CheckIdent(O.Name, false, "the component name");
      FOut += O.Name;
      FOut += ": ";
    }
    CheckIdent(O.ClassName, false, "the class name");
    FOut += O.ClassName;
    if (O.ChildPos) FOut += " [" + IntToStr(*O.ChildPos) + "]";
  }

  void WriteProperty(const TFormProperty& P, int Level, int Depth)
  {
    CheckIdent(P.Name, true, "the property name");
    Indent(Level);
    FOut += P.Name;
    FOut += " = ";
    if (P.Value.Type == TValue::Kind::String)
      WriteString(P.Value.Str(), Level, false);
    else
      WriteValue(P.Value, Level, Depth);
    FOut += FOneLine ? " " : "\n";
  }

  void WriteValue(const TValue& V, int Level, int Depth)
  {
    if (Depth > kMaxValueDepth) CannotWrite("values nested too deeply");
    switch (V.Type) {
    case TValue::Kind::Integer: FOut += IntToStr(V.Int()); break;
    case TValue::Kind::Extended:
    case TValue::Kind::Single:
    case TValue::Kind::Double:
    case TValue::Kind::Date:
      CheckFinite(V);
      FOut += FloatText(V);
      break;
    case TValue::Kind::Currency: FOut += FloatText(V); break;
    case TValue::Kind::Ident:
      CheckIdent(V.Str(), true, "the identifier");
      FOut += V.Str();
      break;
    case TValue::Kind::String: WriteString(V.Str(), Level, false); break;
    case TValue::Kind::Set:
      FOut += '[';
      for (std::size_t i = 0; i < V.Items().size(); ++i) {
        CheckIdent(V.Items()[i], false, "the set element");
        if (i) FOut += ", ";
        FOut += V.Items()[i];
      }
      FOut += ']';
      break;
    case TValue::Kind::List:
      FOut += '(';
      for (const TValue& e : V.Elements()) {
        Break(Level + 1);
        if (e.Type == TValue::Kind::String)
          WriteString(e.Str(), Level + 1, true);
        else
          WriteValue(e, Level + 1, Depth + 1);
      }
      FOut += ')';
      break;
    case TValue::Kind::Collection:
      FOut += '<';
      for (const TFormCollectionItem& item : V.Collection()) {
        Break(Level + 1);
        FOut += "item";
        if (item.Index) FOut += " [" + IntToStr(*item.Index) + "]";
        FOut += FOneLine ? " " : "\n";
        for (const TFormProperty& p : item.Properties) WriteProperty(p, Level + 2, Depth + 1);
        Indent(Level + 1);
        FOut += "end";
      }
      FOut += '>';
      break;
    case TValue::Kind::Binary: {
      static const char kHex[] = "0123456789ABCDEF";
      FOut += '{';
      for (std::size_t i = 0; i < V.Bytes().size(); ++i) {
        if (i % (kHexDigitsPerLine / 2) == 0 && !FOneLine) Break(Level + 1);
        FOut += kHex[V.Bytes()[i] >> 4];
        FOut += kHex[V.Bytes()[i] & 0xF];
      }
      FOut += '}';
      break;
    }
    }
  }

private:
  void Indent(int Level)
  {
    if (!FOneLine) FOut.append(static_cast<std::size_t>(Level) * 2, ' ');
  }

  // A new line at Level, or a blank between the parts of a one-line value.
  void Break(int Level)
  {
    if (FOneLine) {
      if (!FOut.empty() && FOut.back() != '(' && FOut.back() != '<' && FOut.back() != '{') FOut += ' ';
      return;
    }
    FOut += '\n';
    Indent(Level);
  }

  // A string in pieces; as a property's value a string of several pieces starts on the
  // next line ("Hint = " then the pieces one level deeper), in a list each piece is on
  // a line of its own at the list's level.
  void WriteString(const String& S, int Level, bool InList)
  {
    const std::vector<String> pieces = StringPieces(S);
    if (pieces.size() == 1 || FOneLine) {
      for (std::size_t i = 0; i < pieces.size(); ++i) FOut += (i ? " + " : "") + pieces[i];
      return;
    }
    const int level = InList ? Level : Level + 1;
    if (!InList) Break(level);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      if (i) {
        FOut += " +";
        Break(level);
      }
      FOut += pieces[i];
    }
  }

  bool FOneLine;
  String FOut;
};

} // namespace

String FormToText(const TFormObject& Root)
{
  TTextWriter w;
  w.WriteObject(Root, 0);
  return w.Take();
}

String FormValueText(const TValue& Value)
{
  TTextWriter w(true);
  w.WriteValue(Value, 0, 0);
  return w.Take();
}

namespace formfile_detail {

String TextProperty(const TFormProperty& P)
{
  TTextWriter w;
  w.WriteProperty(P, 0, 0);
  return w.Take();
}

String TextObject(const TFormObject& O)
{
  TTextWriter w;
  w.WriteObject(O, 0);
  return w.Take();
}

String TextObjectHeader(const TFormObject& O)
{
  TTextWriter w;
  w.WriteHeader(O);
  return w.Take();
}

} // namespace formfile_detail
