/*
 * Turns form file text into a tree of TFormObject in two layers. TLexer cuts the text into tokens
 * on demand, and TParser descends recursively, deciding each step from the one current token,
 * FTok. Each parsing method expects the first token of its construct to be current and leaves the
 * token after the construct current. An error is thrown at once as EReadError with source name and
 * line, so the caller gets a whole tree or none.
 */
#include <cctype>
#include "formparser_p.h"

#include <cstdint>
#include <utility>

namespace formfile_detail {

String ErrorText(const String& SourceName, int Line, const String& What)
{
  String s = SourceName;
  if (!s.empty()) s += ' ';
  s += "line " + IntToStr(Line) + ": " + What;
  return s;
}

void ThrowReadError(const String& SourceName, int Line, const String& What)
{
  throw EReadError(ErrorText(SourceName, Line, What));
}

// Folds only the ASCII letters, whatever the locale; other bytes must be equal. The parser
// compares its keywords this way, so "OBJECT" and "End" are accepted.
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

String JoinPath(const std::vector<String>& Path)
{
  String s;
  for (const auto& p : Path) {
    if (!s.empty()) s += '.';
    s += p;
  }
  return s;
}

namespace {

// Plain ASCII ranges keep the result independent of the locale. A byte of 0x80 or above, as in
// UTF-8 text, is neither letter nor digit, so outside strings it ends up as an invalid character.
bool IsIdentStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsIdentChar(char c) { return IsIdentStart(c) || (c >= '0' && c <= '9'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Gives -1 for anything that is not a hex digit, which ReadBinary turns into an error.
int HexValue(char c)
{
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The caller must already have excluded surrogates and values above 0x10FFFF; nothing is checked
// here. Each trailing byte carries six bits: 0x20AC becomes E2 82 AC.
void AppendUtf8(String& s, std::uint32_t cp)
{
  if (cp < 0x80) {
    s += static_cast<char>(cp);
  } else if (cp < 0x800) {
    s += static_cast<char>(0xC0 | (cp >> 6));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    s += static_cast<char>(0xE0 | (cp >> 12));
    s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    s += static_cast<char>(0xF0 | (cp >> 18));
    s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Keeps messages printable: a control or non-ASCII byte is shown by its code. Going through
// unsigned char makes 0xE9 appear as #233 and not as a negative number.
String CharText(char c)
{
  const auto u = static_cast<unsigned char>(c);
  if (u >= 0x20 && u < 0x7F) return String("'") + c + "'";
  return "#" + IntToStr(u);
}

enum class TTok { Eof, Ident, Integer, String, Binary, Symbol };

// One token object is refilled again and again. Text and Bytes are emptied each time, but Symbol
// and Int keep old values, so Kind must be checked before either is used.
struct TToken {
  TTok Kind = TTok::Eof;
  int Line = 1;
  char Symbol = 0;
  std::int64_t Int = 0;
  String Text;                      // Ident and String
  std::vector<std::uint8_t> Bytes;  // Binary
};

// Line breaks are counted in SkipBlanks alone. That suffices because no token but binary data can
// span lines, and ReadBinary skips its blanks through the same method.
class TLexer {
public:
  TLexer(const String& Text, const String& Source) : FText(Text), FSource(Source)
  {
    // A byte-order mark is noise that some editors add in front of UTF-8 text.
    if (FText.compare(0, 3, "\xEF\xBB\xBF") == 0) FPos = 3;
  }

  // The first character decides the kind of token. A '-' starts a number only with a digit right
  // behind it; otherwise it is reported as an invalid character.
  void Next(TToken& t)
  {
    SkipBlanks();
    t.Line = FLine;
    t.Text.clear();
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
      t.Text.assign(FText, start, FPos - start);
    } else if (IsDigit(c) || (c == '-' && FPos + 1 < FText.size() && IsDigit(FText[FPos + 1]))) {
      ReadNumber(t);
    } else if (c == '$') {
      ReadHexNumber(t);
    } else if (c == '\'' || c == '#') {
      ReadString(t);
    } else if (c == '{') {
      ReadBinary(t);
    } else if (c == '=' || c == ':' || c == '.' || c == ',' || c == '[' || c == ']' || c == '(' || c == ')' ||
               c == '+') {
      t.Kind = TTok::Symbol;
      t.Symbol = c;
      ++FPos;
    } else {
      Fail(FLine, "Invalid character " + CharText(c));
    }
  }

  [[noreturn]] void Fail(int Line, const String& What) const { ThrowReadError(FSource, Line, What); }

private:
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

  void ReadNumber(TToken& t)
  {
    const std::size_t start = FPos;
    const bool negative = FText[FPos] == '-';
    if (negative) ++FPos;
    // The magnitude of INT64_MIN is one more than INT64_MAX; accumulate unsigned and
    // stop before the multiplication could wrap.
    const std::uint64_t limit = negative ? std::uint64_t(1) << 63 : (std::uint64_t(1) << 63) - 1;
    std::uint64_t v = 0;
    bool tooLarge = false;
    while (FPos < FText.size() && IsDigit(FText[FPos])) {
      const auto d = static_cast<std::uint64_t>(FText[FPos] - '0');
      // Tests whether v * 10 + d would pass the limit without computing it. For a positive number
      // with v = 922337203685477580, a 7 still fits and an 8 is too large. Later digits are still
      // consumed so that the message can show the whole number.
      if (v > (limit - d) / 10) tooLarge = true;
      if (!tooLarge) v = v * 10 + d;
      ++FPos;
    }
    // A number that runs into a letter, '_' or '.' is rejected as a whole, so "12abc" and "1.5" do
    // not fall apart into several tokens.
    if (FPos < FText.size() && (IsIdentChar(FText[FPos]) || FText[FPos] == '.')) {
      while (FPos < FText.size() && (IsIdentChar(FText[FPos]) || FText[FPos] == '.')) ++FPos;
      Fail(FLine, "Invalid number '" + FText.substr(start, FPos - start) + "'");
    }
    if (tooLarge) Fail(FLine, "Number too large: " + FText.substr(start, FPos - start));
    t.Kind = TTok::Integer;
    // The negation is done unsigned, where it wraps by definition; a magnitude of 2^63 thus gives
    // INT64_MIN without signed overflow.
    t.Int = negative ? static_cast<std::int64_t>(0 - v) : static_cast<std::int64_t>(v);
  }

  // $hex: an unsigned 32-bit pattern (colours are often written so), read as its
  // signed value, as the platform stores them.
  void ReadHexNumber(TToken& t)
  {
    const std::size_t start = FPos++;
    std::uint64_t v = 0;
    std::size_t digits = 0;
    while (FPos < FText.size() && std::isxdigit(static_cast<unsigned char>(FText[FPos]))) {
      const char h = FText[FPos];
      // A very long literal may wrap v, but its value is never used, since more than 8 digits are
      // refused below. Leading zeros count as digits too.
      v = v * 16 + static_cast<std::uint64_t>(IsDigit(h) ? h - '0' : (std::tolower(static_cast<unsigned char>(h)) - 'a' + 10));
      ++digits;
      ++FPos;
    }
    if (digits == 0 || (FPos < FText.size() && IsIdentChar(FText[FPos]))) {
      while (FPos < FText.size() && IsIdentChar(FText[FPos])) ++FPos;
      Fail(FLine, "Invalid number '" + FText.substr(start, FPos - start) + "'");
    }
    if (digits > 8) Fail(FLine, "Number too large: " + FText.substr(start, FPos - start));
    t.Kind = TTok::Integer;
    // The narrowing reinterprets the 32 bits: $FFFFFFFF becomes -1 and $80000005 becomes
    // -2147483643.
    t.Int = static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
  }

  // Quoted pieces and #nnn codes that touch each other form one string: 'a'#13#10'b'.
  // Whitespace ends it, which is what separates the items of a string list.
  void ReadString(TToken& t)
  {
    t.Kind = TTok::String;
    while (FPos < FText.size() && (FText[FPos] == '\'' || FText[FPos] == '#')) {
      if (FText[FPos] == '\'') {
        ++FPos;
        for (;;) {
          // A quoted piece must close on its own line; a line break inside a string has to be
          // written as a character code.
          if (FPos >= FText.size() || FText[FPos] == '\n' || FText[FPos] == '\r') Fail(FLine, "Unterminated string");
          const std::size_t start = FPos;
          while (FPos < FText.size() && FText[FPos] != '\'' && FText[FPos] != '\n' && FText[FPos] != '\r') ++FPos;
          t.Text.append(FText, start, FPos - start);
          if (FPos < FText.size() && FText[FPos] == '\'') {
            // Two quotes in a row stand for one and the piece goes on; a single one closes it.
            // 'It''s' gives It's.
            if (FPos + 1 < FText.size() && FText[FPos + 1] == '\'') {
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
        std::uint32_t cp = 0;
        bool valid = FPos < FText.size() && IsDigit(FText[FPos]);
        if (!valid) Fail(FLine, "Character code expected after '#'");
        while (FPos < FText.size() && IsDigit(FText[FPos])) {
          // Accumulation stops once the code is past the Unicode range, so cp never exceeds
          // 11141119 and cannot overflow, however many digits follow.
          if (cp <= 0x10FFFF) cp = cp * 10 + static_cast<std::uint32_t>(FText[FPos] - '0');
          ++FPos;
        }
        // Surrogates are not characters and have no UTF-8 form, so a character above 0xFFFF must
        // be written as one code, not as a pair.
        if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
          Fail(FLine, "Invalid character code " + FText.substr(start, FPos - start));
        AppendUtf8(t.Text, cp);
      }
    }
  }

  // Collects two hex digits per byte, high half first. The pending half survives blanks and line
  // breaks, so "{0A0 0}" gives the bytes 0A 00, and "{}" gives none.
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
    // The data may have ended lines below its start; an end of file right after it is reported at
    // the closing brace.
    FLastLine = FLine;
  }

  // Both are references to the caller's strings, which must outlive the lexer.
  const String& FText;
  const String& FSource;
  std::size_t FPos = 0;
  int FLine = 1;
  int FLastLine = 1;
};

// Errors about a construct that never closes (object, list, set) name the line where it
// opened: that is where the reader of the message has to look.
class TParser {
public:
  // Reads the first token so that FTok is valid from the start; this can already throw on a bad
  // character.
  TParser(const String& Text, const String& Source) : FLex(Text, Source) { Advance(); }

  TFormObject ParseRoot()
  {
    TFormObject root = ParseObject(1);
    // Only blanks may follow the root's 'end', so a second top-level object is an error.
    if (FTok.Kind != TTok::Eof) Fail("Unexpected " + Describe() + " after the end of the root object");
    return root;
  }

private:
  void Advance() { FLex.Next(FTok); }
  [[noreturn]] void Fail(const String& What) const { FLex.Fail(FTok.Line, What); }
  [[noreturn]] void Fail(int Line, const String& What) const { FLex.Fail(Line, What); }

  bool IsSymbol(char c) const { return FTok.Kind == TTok::Symbol && FTok.Symbol == c; }
  // The lexer has no keyword tokens. 'object' and 'end' are ordinary identifiers that gain their
  // meaning only where ParseObject asks for them.
  bool IsKeyword(const char* k) const { return FTok.Kind == TTok::Ident && SameText(FTok.Text, k); }

  String Describe() const
  {
    switch (FTok.Kind) {
    case TTok::Eof: return "end of file";
    case TTok::Ident: return "'" + FTok.Text + "'";
    case TTok::Integer: return "number " + IntToStr(FTok.Int);
    case TTok::String: return "a string";
    case TTok::Binary: return "binary data";
    case TTok::Symbol: return String("'") + FTok.Symbol + "'";
    }
    return {};
  }

  // Takes any identifier, even one spelled like a keyword. The text is moved out before Advance,
  // which clears it for the next token.
  String ExpectIdent(const char* What)
  {
    if (FTok.Kind != TTok::Ident) Fail(String("Expected ") + What + " but found " + Describe());
    String s = std::move(FTok.Text);
    Advance();
    return s;
  }

  TFormObject ParseObject(int Depth)
  {
    if (!IsKeyword("object")) Fail("Expected 'object' but found " + Describe());
    // The root has depth 1, so 128 levels pass and the 129th fails. The test comes before the
    // recursion goes deeper, and the current token is still 'object', so the message names its
    // line.
    if (Depth > kMaxObjectDepth)
      Fail("Objects nested too deeply (more than " + IntToStr(kMaxObjectDepth) + " levels)");
    TFormObject obj;
    obj.Line = FTok.Line;
    Advance();
    String first = ExpectIdent("a component name");
    // Whether the first identifier was a name or a class is known only now: "object Form1: TForm1"
    // has both, "object TForm1" just a class.
    if (IsSymbol(':')) {
      Advance();
      obj.Name = std::move(first);
      obj.ClassName = ExpectIdent("a class name");
    } else {
      obj.ClassName = std::move(first);
    }
    for (;;) {
      // Tested before properties, so a property path cannot begin with 'end' or 'object'.
      if (IsKeyword("end")) {
        Advance();
        return obj;
      }
      if (IsKeyword("object")) {
        obj.Children.push_back(ParseObject(Depth + 1));
      } else if (FTok.Kind == TTok::Eof) {
        Fail(obj.Line, "Object " + (obj.Name.empty() ? obj.ClassName : obj.Name) +
                           " has no 'end' (unexpected end of file)");
      } else if (FTok.Kind != TTok::Ident) {
        Fail("Expected a property, 'object' or 'end' but found " + Describe());
      } else if (!obj.Children.empty()) {
        // Properties come first so that a component has its values before its children are read.
        Fail("Expected 'object' or 'end' but found " + Describe() + " (properties go before nested objects)");
      } else {
        obj.Properties.push_back(ParseProperty());
      }
    }
  }

  // "Font.Height = -13" becomes the path {"Font", "Height"} with the integer -13. The line kept is
  // that of the name, even if the value runs over several lines.
  TFormProperty ParseProperty()
  {
    TFormProperty p;
    p.Line = FTok.Line;
    p.Path.push_back(ExpectIdent("a property name"));
    while (IsSymbol('.')) {
      Advance();
      p.Path.push_back(ExpectIdent("a property name after '.'"));
    }
    if (!IsSymbol('=')) Fail("Expected '=' after " + JoinPath(p.Path) + " but found " + Describe());
    Advance();
    p.Value = ParseValue(p.Path);
    return p;
  }

  // Chooses by the token's kind alone, without knowing the property's type; whether the value
  // suits the property is left to whoever applies the tree. Path serves only the messages. Token
  // contents are taken out before Advance overwrites them.
  TValue ParseValue(const std::vector<String>& Path)
  {
    switch (FTok.Kind) {
    case TTok::Integer: {
      const std::int64_t v = FTok.Int;
      Advance();
      return TValue::Integer(v);
    }
    case TTok::Ident: {
      TValue v = TValue::Ident(std::move(FTok.Text));
      Advance();
      return v;
    }
    case TTok::String: return TValue::Text(ParseString());
    case TTok::Binary: {
      TValue v = TValue::Binary(std::move(FTok.Bytes));
      Advance();
      return v;
    }
    case TTok::Eof: Fail("Unexpected end of file: value of " + JoinPath(Path) + " expected");
    case TTok::Symbol:
      if (FTok.Symbol == '[') return ParseSet();
      if (FTok.Symbol == '(') return ParseList();
      break;
    }
    Fail("Expected a value for " + JoinPath(Path) + " but found " + Describe());
  }

  // 'abc' + 'def' + #13#10, possibly across lines.
  String ParseString()
  {
    String s = std::move(FTok.Text);
    Advance();
    // Only '+' joins strings across blanks. In a list, 'a' 'b' are therefore two items, while 'a'
    // + 'b' is one.
    while (IsSymbol('+')) {
      Advance();
      if (FTok.Kind != TTok::String) Fail("Expected a string after '+' but found " + Describe());
      s += FTok.Text;
      Advance();
    }
    return s;
  }

  TValue ParseSet()
  {
    const int line = FTok.Line;
    Advance();
    std::vector<String> items;
    // The empty set needs its own case because the loop below demands an identifier first. For the
    // same reason "[a,]" is an error.
    if (IsSymbol(']')) {
      Advance();
      return TValue::SetOf(std::move(items));
    }
    for (;;) {
      // Covers a text that ends after '[' or ','; the second test below covers an end after an
      // identifier. Both name the line of the opening bracket.
      if (FTok.Kind == TTok::Eof) Fail(line, "Unterminated set");
      items.push_back(ExpectIdent("an identifier in set"));
      if (IsSymbol(']')) break;
      if (FTok.Kind == TTok::Eof) Fail(line, "Unterminated set");
      if (!IsSymbol(',')) Fail("Expected ',' or ']' in set but found " + Describe());
      Advance();
    }
    Advance();
    return TValue::SetOf(std::move(items));
  }

  // Items follow each other without commas, and "()" gives an empty list. ParseString has already
  // moved past each item, so every round sees a fresh token and the loop ends at ')' or with an
  // error.
  TValue ParseList()
  {
    const int line = FTok.Line;
    Advance();
    std::vector<String> items;
    for (;;) {
      if (IsSymbol(')')) break;
      if (FTok.Kind == TTok::Eof) Fail(line, "Unterminated string list");
      if (FTok.Kind != TTok::String) Fail("Expected a string or ')' in string list but found " + Describe());
      items.push_back(ParseString());
    }
    Advance();
    return TValue::List(std::move(items));
  }

  TLexer FLex;
  TToken FTok;
};

} // namespace

// The tree holds its own copies of all strings and bytes, so it stays valid after Text is gone.
TFormObject ParseFormText(const String& Text, const String& SourceName)
{
  TParser parser(Text, SourceName);
  return parser.ParseRoot();
}

} // namespace formfile_detail
