// The text format's reader: text to tree, before any component is touched, so that a
// syntax error anywhere in a file is reported before anything was created or changed.
#include <cstdint>
#include <utility>

#include "formfile_p.h"

namespace formfile_detail {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexValue(char c)
{
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

String CharText(char c)
{
  const auto u = static_cast<unsigned char>(c);
  if (u >= 0x20 && u < 0x7F) return String("'") + c + "'";
  return "#" + IntToStr(u);
}

bool IsKeywordText(const String& s, const char* k) { return SameText(s, k); }

enum class TTok { Eof, Ident, Integer, Float, String, Binary, Symbol };

struct TToken {
  TTok Kind = TTok::Eof;
  int Line = 1;
  std::size_t Begin = 0, End = 0; // its bytes
  bool AfterBlank = false; // blanks or a line end came before it
  char Symbol = 0;
  std::int64_t Int = 0;
  TValue Float;                    // Float
  String Text;                     // Ident and String
  std::vector<std::size_t> Halves; // String: offsets in Text of surrogate codes (#55357)
  std::vector<std::uint8_t> Bytes; // Binary
};

class TLexer {
public:
  TLexer(const String& Text, const String& Source, int CodePage) : FText(Text), FSource(Source), FCodePage(CodePage)
  {
    // A byte-order mark is noise that some editors add in front of UTF-8 text.
    if (FText.compare(0, 3, "\xEF\xBB\xBF") == 0) FPos = 3;
  }

  void Next(TToken& t)
  {
    const std::size_t before = FPos;
    SkipBlanks();
    t.AfterBlank = FPos != before;
    t.Line = FLine;
    t.Begin = t.End = FPos;
    t.Text.clear();
    t.Halves.clear();
    t.Bytes.clear();
    if (FPos >= FText.size()) {
      // Reported where the text visibly ends, not on the empty line after a final line break.
      t.Kind = TTok::Eof;
      t.Line = FLastLine;
      return;
    }
    FLastLine = FLine;
    const char c = FText[FPos];
    if (IsIdentStart(c)) {
      const std::size_t start = FPos;
      while (FPos < FText.size() && IsIdentChar(FText[FPos])) ++FPos;
      t.Kind = TTok::Ident;
      Take(t.Text, start, FPos - start);
      if (t.Text.size() > kMaxIdentLength)
        Fail(FLine, "Identifier too long (more than " + IntToStr(kMaxIdentLength) +
                        " characters): " + t.Text.substr(0, 32) + "...");
    } else if (IsDigit(c) || (c == '-' && FPos + 1 < FText.size() && IsDigit(FText[FPos + 1]))) {
      ReadNumber(t);
    } else if (c == '$') {
      ReadHexNumber(t);
    } else if (c == '\'' || c == '#') {
      ReadString(t);
    } else if (c == '{') {
      ReadBinary(t);
    } else if (c == '=' || c == ':' || c == '.' || c == ',' || c == '[' || c == ']' || c == '(' || c == ')' ||
               c == '+' || c == '<' || c == '>') {
      t.Kind = TTok::Symbol;
      t.Symbol = c;
      ++FPos;
    } else {
      Fail(FLine, "Invalid character " + CharText(c));
    }
    t.End = FPos;
  }

  [[noreturn]] void Fail(int Line, const String& What) const
  {
    ThrowReadError(FSource, TFormFormat::Text, Line, FContext.empty() ? What : What + " (value of " + FContext + ")");
  }

  // The property whose value is being read, for the errors of its tokens.
  void SetContext(const String& Property) { FContext = Property; }
  // An error the parser found, which says itself what it is in.
  [[noreturn]] void FailPlain(int Line, const String& What) const
  {
    ThrowReadError(FSource, TFormFormat::Text, Line, What);
  }

private:
  char At(std::size_t i) const { return i < FText.size() ? FText[i] : '\0'; }

  // Appends Count bytes of the text from Start, in UTF-8: a text that is not UTF-8 is in
  // the code page, all of it.
  void Take(String& Into, std::size_t Start, std::size_t Count) const
  {
    if (FCodePage == 0)
      Into.append(FText, Start, Count);
    else
      Into += FromCodePage(std::string_view(FText.data() + Start, Count), FCodePage);
  }

  void SkipBlanks()
  {
    while (FPos < FText.size()) {
      const char c = FText[FPos];
      if (c == '\n')
        ++FLine;
      else if (c != ' ' && c != '\t' && c != '\r' && c != '\f' && c != '\v')
        break;
      ++FPos;
    }
  }

  // [-]digits[.digits][E[+-]digits][s|c|d]: an integer, or a float of the kind the
  // suffix names (none: extended).
  void ReadNumber(TToken& t)
  {
    const std::size_t start = FPos;
    if (FText[FPos] == '-') ++FPos;
    while (IsDigit(At(FPos))) ++FPos;
    bool isFloat = false;
    if (At(FPos) == '.' && IsDigit(At(FPos + 1))) {
      isFloat = true;
      for (++FPos; IsDigit(At(FPos));) ++FPos;
    }
    if ((At(FPos) == 'e' || At(FPos) == 'E') &&
        (IsDigit(At(FPos + 1)) || ((At(FPos + 1) == '-' || At(FPos + 1) == '+') && IsDigit(At(FPos + 2))))) {
      isFloat = true;
      FPos += 2;
      while (IsDigit(At(FPos))) ++FPos;
    }
    const std::size_t end = FPos;
    TValue::Kind kind = TValue::Kind::Extended;
    const char suffix = At(FPos);
    if ((suffix == 's' || suffix == 'S' || suffix == 'c' || suffix == 'C' || suffix == 'd' || suffix == 'D') &&
        !IsIdentChar(At(FPos + 1)) && At(FPos + 1) != '.') {
      isFloat = true;
      kind = (suffix == 's' || suffix == 'S')   ? TValue::Kind::Single
             : (suffix == 'c' || suffix == 'C') ? TValue::Kind::Currency
                                                : TValue::Kind::Date;
      ++FPos;
    }
    if (IsIdentChar(At(FPos)) || At(FPos) == '.') {
      while (FPos < FText.size() && (IsIdentChar(FText[FPos]) || FText[FPos] == '.')) ++FPos;
      Fail(FLine, "Invalid number '" + FText.substr(start, FPos - start) + "'");
    }
    const String digits = FText.substr(start, end - start);
    if (isFloat) {
      String what;
      if (!ParseFloat(digits, kind, t.Float, what)) Fail(FLine, what);
      t.Kind = TTok::Float;
      return;
    }
    if (ParseInteger(digits, INT64_MIN, INT64_MAX, t.Int) != TIntParse::Ok) Fail(FLine, "Number too large: " + digits);
    t.Kind = TTok::Integer;
  }

  // $hex: up to 8 digits an unsigned 32-bit pattern (colours are often written so),
  // read as its signed value, as the platform stores them; up to 16 a 64-bit one.
  void ReadHexNumber(TToken& t)
  {
    const std::size_t start = FPos++;
    std::uint64_t v = 0;
    std::size_t digits = 0;
    while (HexValue(At(FPos)) >= 0) {
      v = v * 16 + static_cast<std::uint64_t>(HexValue(FText[FPos]));
      ++digits;
      ++FPos;
      if (digits > 16) break;
    }
    if (digits == 0 || IsIdentChar(At(FPos))) {
      while (FPos < FText.size() && IsIdentChar(FText[FPos])) ++FPos;
      if (digits <= 16) Fail(FLine, "Invalid number '" + FText.substr(start, FPos - start) + "'");
    }
    if (digits > 16) Fail(FLine, "Number too large: " + FText.substr(start, FPos - start));
    t.Kind = TTok::Integer;
    t.Int = digits <= 8 ? static_cast<std::int32_t>(static_cast<std::uint32_t>(v)) : static_cast<std::int64_t>(v);
  }

  // Quoted pieces and #nnn codes that touch each other form one string: 'a'#13#10'b'.
  // Whitespace ends it, which is what separates the items of a list.
  void ReadString(TToken& t)
  {
    t.Kind = TTok::String;
    while (FPos < FText.size() && (FText[FPos] == '\'' || FText[FPos] == '#')) {
      if (FText[FPos] == '\'') {
        ++FPos;
        for (;;) {
          if (FPos >= FText.size() || FText[FPos] == '\n' || FText[FPos] == '\r') Fail(FLine, "Unterminated string");
          const std::size_t start = FPos;
          while (FPos < FText.size() && FText[FPos] != '\'' && FText[FPos] != '\n' && FText[FPos] != '\r') ++FPos;
          Take(t.Text, start, FPos - start);
          if (FPos < FText.size() && FText[FPos] == '\'') {
            if (At(FPos + 1) == '\'') {
              t.Text += '\'';
              FPos += 2;
            } else {
              ++FPos;
              break;
            }
          }
        }
      } else {
        const std::size_t start = FPos++;
        const bool hex = At(FPos) == '$';
        if (hex) ++FPos;
        std::uint32_t cp = 0;
        std::size_t digits = 0;
        for (;; ++FPos, ++digits) {
          const int d = hex ? HexValue(At(FPos)) : (IsDigit(At(FPos)) ? At(FPos) - '0' : -1);
          if (d < 0) break;
          if (cp <= 0x10FFFF) cp = cp * (hex ? 16 : 10) + static_cast<std::uint32_t>(d);
        }
        if (digits == 0) Fail(FLine, "Character code expected after '#'");
        if (cp > 0x10FFFF) Fail(FLine, "Invalid character code " + FText.substr(start, FPos - start));
        // Halves of a pair are joined once the whole string is known: they may stand
        // on either side of a '+'.
        if (cp >= 0xD800 && cp <= 0xDFFF) t.Halves.push_back(t.Text.size());
        Utf8Append(t.Text, cp);
      }
    }
  }

  void ReadBinary(TToken& t)
  {
    const int startLine = FLine;
    ++FPos;
    t.Kind = TTok::Binary;
    int high = -1;
    for (;;) {
      SkipBlanks();
      if (FPos >= FText.size()) Fail(startLine, "Unterminated binary data");
      const char c = FText[FPos];
      if (c == '}') {
        ++FPos;
        break;
      }
      const int h = HexValue(c);
      if (h < 0) Fail(FLine, "Invalid character " + CharText(c) + " in binary data");
      if (high < 0) {
        high = h;
      } else {
        t.Bytes.push_back(static_cast<std::uint8_t>(high << 4 | h));
        high = -1;
      }
      ++FPos;
    }
    if (high >= 0) Fail(startLine, "Binary data has an odd number of hex digits");
    FLastLine = FLine;
  }

  const String& FText;
  const String& FSource;
  int FCodePage; // 0: UTF-8
  String FContext;
  std::size_t FPos = 0;
  int FLine = 1;
  int FLastLine = 1;
};

// The surrogate codes of a string, each three bytes at an offset in Halves, joined
// pairwise into the characters they make.
bool JoinHalves(String& s, const std::vector<std::size_t>& Halves, String& What)
{
  if (Halves.empty()) return true;
  auto unit = [&](std::size_t at) {
    return static_cast<std::uint32_t>((s[at] & 0x0F) << 12 | (s[at + 1] & 0x3F) << 6 | (s[at + 2] & 0x3F));
  };
  String out;
  std::size_t from = 0;
  for (std::size_t i = 0; i < Halves.size(); i += 2) {
    const std::size_t at = Halves[i];
    const std::uint32_t hi = unit(at);
    const bool paired = hi < 0xDC00 && i + 1 < Halves.size() && Halves[i + 1] == at + 3 && unit(at + 3) >= 0xDC00;
    if (!paired) {
      What = "Unpaired surrogate #" + IntToStr(hi) +
             " in a string (a character outside the basic plane is a pair of "
             "codes, #55296..#56319 then #56320..#57343)";
      return false;
    }
    out.append(s, from, at - from);
    Utf8Append(out, 0x10000 + ((hi - 0xD800) << 10) + (unit(at + 3) - 0xDC00));
    from = at + 6;
  }
  out.append(s, from, String::npos);
  s = std::move(out);
  return true;
}

// Errors about a construct that never closes (object, list, set) name the line where it
// opened: that is where the reader of the message has to look.
class TParser {
public:
  TParser(const String& Text, const String& Source, int CodePage) : FLex(Text, Source, CodePage) {}

  TFormObject ParseRoot()
  {
    TFormObject root = ParseObject(1);
    if (Tok().Kind != TTok::Eof) Fail("Unexpected " + Describe() + " after the end of the root object");
    return root;
  }

  std::vector<TFormObject> ParseObjects()
  {
    std::vector<TFormObject> objects;
    do
      objects.push_back(ParseObject(1));
    while (Tok().Kind != TTok::Eof);
    return objects;
  }

private:
  // The next token is read when it is first looked at, so that an error in it is
  // reported with what it belongs to (the value of a property, or the property after it).
  TToken& Tok()
  {
    if (FPending) {
      FLex.Next(FToken);
      FPending = false;
    }
    return FToken;
  }
  void Advance()
  {
    FLastEnd = Tok().End;
    FPending = true;
  }
  [[noreturn]] void Fail(const String& What) { FLex.FailPlain(Tok().Line, What); }
  [[noreturn]] void Fail(int Line, const String& What) const { FLex.FailPlain(Line, What); }

  bool IsSymbol(char c) { return Tok().Kind == TTok::Symbol && Tok().Symbol == c; }
  bool IsKeyword(const char* k) { return Tok().Kind == TTok::Ident && IsKeywordText(Tok().Text, k); }
  bool IsObjectKeyword() { return IsKeyword("object") || IsKeyword("inherited") || IsKeyword("inline"); }

  String Describe()
  {
    switch (Tok().Kind) {
    case TTok::Eof: return "end of file";
    case TTok::Ident: return "'" + Tok().Text + "'";
    case TTok::Integer: return "number " + IntToStr(Tok().Int);
    case TTok::Float: return "number " + FloatText(Tok().Float);
    case TTok::String: return "a string";
    case TTok::Binary: return "binary data";
    case TTok::Symbol: return String("'") + Tok().Symbol + "'";
    }
    return {};
  }

  String ExpectIdent(const String& What)
  {
    if (Tok().Kind != TTok::Ident) Fail("Expected " + What + " but found " + Describe());
    String s = std::move(Tok().Text);
    Advance();
    return s;
  }

  // "[3]" after an object header or an item.
  std::int64_t ParseIndex(const String& Of)
  {
    Advance();
    if (Tok().Kind != TTok::Integer)
      Fail("Expected a number in the position [n] of " + Of + " but found " + Describe());
    const std::int64_t v = Tok().Int;
    Advance();
    if (!IsSymbol(']')) Fail("Expected ']' after the position of " + Of + " but found " + Describe());
    Advance();
    return v;
  }

  TFormObject ParseObject(int Depth)
  {
    if (!IsObjectKeyword()) Fail("Expected 'object' but found " + Describe());
    if (Depth > kMaxObjectDepth) Fail("Objects nested too deeply (more than " + IntToStr(kMaxObjectDepth) + " levels)");
    TFormObject obj;
    obj.Line = Tok().Line;
    obj.Begin = Tok().Begin;
    obj.Kind = IsKeyword("inherited") ? TFormObjectKind::Inherited
               : IsKeyword("inline")  ? TFormObjectKind::Inline
                                      : TFormObjectKind::Object;
    const String keyword = Tok().Text;
    Advance();
    String first = ExpectIdent("a component name after '" + keyword + "'");
    if (IsSymbol(':')) {
      Advance();
      obj.Name = std::move(first);
      obj.ClassName = ExpectIdent("a class name after '" + obj.Name + ":'");
    } else {
      obj.ClassName = std::move(first);
    }
    const String title = obj.Name.empty() ? obj.ClassName : obj.Name;
    if (IsSymbol('[')) obj.ChildPos = ParseIndex(title);
    obj.HeaderEnd = obj.PropertiesEnd = FLastEnd;
    for (;;) {
      if (IsKeyword("end")) {
        obj.ChildrenEnd = Tok().Begin;
        Advance();
        obj.End = FLastEnd;
        return obj;
      }
      if (IsObjectKeyword()) {
        obj.Children.push_back(ParseObject(Depth + 1));
      } else if (Tok().Kind == TTok::Eof) {
        Fail(obj.Line, "Object " + title + " has no 'end' (unexpected end of file)");
      } else if (Tok().Kind != TTok::Ident) {
        Fail("Expected a property, 'object' or 'end' in " + title + " but found " + Describe());
      } else {
        // Some environments write properties after the nested objects; they belong
        // to the object all the same.
        obj.Properties.push_back(ParseProperty(0));
        obj.PropertiesEnd = obj.Properties.back().End;
      }
    }
  }

  TFormProperty ParseProperty(int Depth)
  {
    TFormProperty p;
    p.Line = Tok().Line;
    p.Begin = Tok().Begin;
    p.Name = ExpectIdent("a property name");
    while (IsSymbol('.')) {
      Advance();
      p.Name += '.' + ExpectIdent("a property name after '" + p.Name + ".'");
    }
    if (p.Name.size() > kMaxIdentLength) Fail(p.Line, "Property name too long: " + p.Name.substr(0, 32) + "...");
    if (!IsSymbol('=')) Fail("Expected '=' after " + p.Name + " but found " + Describe());
    Advance();
    const String outer = FContext;
    FLex.SetContext(p.Name);
    FContext = p.Name;
    p.Value = ParseValue(p.Name, Depth);
    p.End = FLastEnd;
    FLex.SetContext(outer);
    FContext = outer;
    return p;
  }

  TValue ParseValue(const String& Prop, int Depth)
  {
    if (Depth > kMaxValueDepth)
      Fail("Values of " + Prop + " nested too deeply (more than " + IntToStr(kMaxValueDepth) + " levels)");
    switch (Tok().Kind) {
    case TTok::Integer: {
      const std::int64_t v = Tok().Int;
      Advance();
      return TValue::Integer(v);
    }
    case TTok::Float: {
      TValue v = std::move(Tok().Float);
      Advance();
      return v;
    }
    case TTok::Ident: return ParseIdent(Prop);
    case TTok::String: return TValue::Text(ParseString(Prop));
    case TTok::Binary: {
      TValue v = TValue::Binary(std::move(Tok().Bytes));
      Advance();
      return v;
    }
    case TTok::Eof: Fail("Unexpected end of file: value of " + Prop + " expected");
    case TTok::Symbol:
      if (Tok().Symbol == '[') return ParseSet(Prop);
      if (Tok().Symbol == '(') return ParseList(Prop, Depth);
      if (Tok().Symbol == '<') return ParseCollection(Prop, Depth);
      break;
    }
    Fail("Expected a value for " + Prop + " but found " + Describe());
  }

  // An identifier, or a dotted reference to another module's component
  // (DataModule1.Table1). True, False and nil are keywords in any letter case; they
  // are kept in one spelling, as the binary format has them as types of their own.
  TValue ParseIdent(const String& Prop)
  {
    const int line = Tok().Line;
    String s = std::move(Tok().Text);
    Advance();
    // The parts of a reference touch their dots: an identifier after a line break is
    // the next property's name.
    while (IsSymbol('.') && !Tok().AfterBlank) {
      const int dot = Tok().Line;
      Advance();
      if (Tok().Kind != TTok::Ident || Tok().AfterBlank)
        Fail(dot, "Expected an identifier after '" + s + ".' in the value of " + Prop + " but found " + Describe());
      s += '.' + Tok().Text;
      Advance();
    }
    if (s.size() > kMaxIdentLength) Fail(line, "Identifier too long in the value of " + Prop);
    if (SameText(s, "True")) s = "True";
    if (SameText(s, "False")) s = "False";
    if (SameText(s, "nil")) s = "nil";
    return TValue::Ident(std::move(s));
  }

  // 'abc' + 'def' + #13#10, possibly across lines.
  String ParseString(const String& Prop)
  {
    const int line = Tok().Line;
    String s = std::move(Tok().Text);
    std::vector<std::size_t> halves = std::move(Tok().Halves);
    Advance();
    while (IsSymbol('+')) {
      Advance();
      if (Tok().Kind != TTok::String)
        Fail("Expected a string after '+' in the value of " + Prop + " but found " + Describe());
      for (std::size_t h : Tok().Halves) halves.push_back(s.size() + h);
      s += Tok().Text;
      Advance();
    }
    String what;
    if (!JoinHalves(s, halves, what)) Fail(line, what + " (value of " + Prop + ")");
    return s;
  }

  TValue ParseSet(const String& Prop)
  {
    const int line = Tok().Line;
    Advance();
    std::vector<String> items;
    if (IsSymbol(']')) {
      Advance();
      return TValue::SetOf(std::move(items));
    }
    for (;;) {
      if (Tok().Kind == TTok::Eof) Fail(line, "Unterminated set (value of " + Prop + ")");
      items.push_back(ExpectIdent("an identifier in the set of " + Prop));
      if (IsSymbol(']')) break;
      if (Tok().Kind == TTok::Eof) Fail(line, "Unterminated set (value of " + Prop + ")");
      if (!IsSymbol(',')) Fail("Expected ',' or ']' in the set of " + Prop + " but found " + Describe());
      Advance();
    }
    Advance();
    return TValue::SetOf(std::move(items));
  }

  TValue ParseList(const String& Prop, int Depth)
  {
    const int line = Tok().Line;
    Advance();
    std::vector<TValue> items;
    for (;;) {
      if (IsSymbol(')')) break;
      if (Tok().Kind == TTok::Eof) Fail(line, "Unterminated list (value of " + Prop + ")");
      if (Tok().Kind == TTok::Symbol && Tok().Symbol != '[' && Tok().Symbol != '(' && Tok().Symbol != '<')
        Fail("Expected a value or ')' in the list of " + Prop + " but found " + Describe());
      items.push_back(ParseValue(Prop, Depth + 1));
    }
    Advance();
    return TValue::ListOf(std::move(items));
  }

  TValue ParseCollection(const String& Prop, int Depth)
  {
    const int line = Tok().Line;
    Advance();
    std::vector<TFormCollectionItem> items;
    for (;;) {
      if (IsSymbol('>')) break;
      if (Tok().Kind == TTok::Eof) Fail(line, "Unterminated collection (value of " + Prop + ")");
      if (!IsKeyword("item")) Fail("Expected 'item' or '>' in the collection " + Prop + " but found " + Describe());
      TFormCollectionItem item;
      item.Line = Tok().Line;
      Advance();
      const String title = "item " + IntToStr(static_cast<std::int64_t>(items.size())) + " of " + Prop;
      if (IsSymbol('[')) item.Index = ParseIndex(title);
      for (;;) {
        if (IsKeyword("end")) break;
        if (Tok().Kind == TTok::Eof) Fail(item.Line, "The " + title + " has no 'end' (unexpected end of file)");
        if (Tok().Kind != TTok::Ident)
          Fail("Expected a property or 'end' in the " + title + " but found " + Describe());
        item.Properties.push_back(ParseProperty(Depth + 1));
      }
      Advance();
      items.push_back(std::move(item));
    }
    Advance();
    return TValue::CollectionOf(std::move(items));
  }

  TLexer FLex;
  TToken FToken;
  bool FPending = true;
  std::size_t FLastEnd = 0; // the end of the last token taken
  String FContext; // the property whose value is being read (the item's, in a collection)
};

} // namespace

TFormObject ParseFormText(const String& Text, const String& SourceName, int CodePage)
{
  TParser parser(Text, SourceName, CodePage);
  return parser.ParseRoot();
}

std::vector<TFormObject> ParseFormTextObjects(const String& Text, const String& SourceName)
{
  TParser parser(Text, SourceName, 0);
  return parser.ParseObjects();
}

} // namespace formfile_detail
