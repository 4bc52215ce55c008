#pragma once
// Form file text as a tree, before any component is touched. Private to vcl/.
//
// Parsing the whole text first means a syntax error anywhere in the file is reported
// before the reader has created or changed anything.

#include <vector>

#include "typinfo.h"

namespace formfile_detail {

// Deepest nesting of objects the reader accepts and the writer produces. The parser,
// the reader and the writer recurse once per level, so this bounds their stack use
// whatever a file holds.
constexpr int kMaxObjectDepth = 128;

struct TFormProperty {
  std::vector<String> Path; // "Font.Color" as {"Font", "Color"}
  TValue Value;
  int Line = 0;
};

struct TFormObject {
  String Name; // empty for an unnamed object ("object TClass")
  String ClassName;
  int Line = 0;
  std::vector<TFormProperty> Properties;
  std::vector<TFormObject> Children;
};

// Parses a whole form file; raises EReadError naming SourceName and the line.
TFormObject ParseFormText(const String& Text, const String& SourceName);

// "main.form line 12: What", or "line 12: What" without a source name.
String ErrorText(const String& SourceName, int Line, const String& What);
[[noreturn]] void ThrowReadError(const String& SourceName, int Line, const String& What);

bool SameText(const String& A, const String& B);
String JoinPath(const std::vector<String>& Path);

} // namespace formfile_detail
