#pragma once
// Ordered lists of strings.

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

#include "classes.h"
#include "vclexport.h"

// How LoadFromFile turns a file's bytes into lines.
struct TTextRules {
  // A Ctrl-Z character (26) ends the text.
  bool CtrlZEndsText = false;
  // A line keeps at most this many characters; 0 for no limit.
  std::size_t MaxLineLength = 0;
};

namespace textfile_detail {
class TTextLines;
}

// A list filled from a text file (LoadFromFile, SetTextBytes) keeps the text as it
// came, in one block, and makes a line into a String the first time it is asked for;
// any change turns all of them into Strings of the list's own. A reference Strings
// returns stays valid until the list changes. Like the rest of the layer, a list is
// for one thread at a time, reading included.
class VCL_API TStrings : public TPersistent {
  VCL_CLASS_INFO
public:
  TStrings();
  ~TStrings() override;

  int Count() const;
  // 0-based; raises EListError outside 0..Count-1.
  const String& Strings(int Index) const;
  const String& operator[](int Index) const { return Strings(Index); }
  void Put(int Index, const String& S);
  int Add(const String& S);
  void Insert(int Index, const String& S);
  void Delete(int Index);
  void Clear();
  int IndexOf(const String& S) const;
  // Lines joined, each followed by a line break.
  String GetText() const;

  // Copies the lines of another list; the two lists stay independent.
  void Assign(const TPersistent& Source) override;
  void Assign(const std::vector<String>& Lines);
  void Assign(std::vector<String>&& Lines);
  // Every line as a String (for a loaded list, all of them are made here).
  const std::vector<String>& Lines() const;

  // Replaces all lines with the lines of a text file. CR LF, a lone LF and a lone CR
  // each end a line; a last line without an end is a line; an end at the very end
  // of the file adds no empty line. Text that is valid UTF-8 is read as UTF-8 (a
  // leading byte-order mark is dropped), anything else as Windows-1252. When the
  // file cannot be opened or read, raises EFOpenError "Cannot open file <name>" and
  // leaves the list as it was; a directory, device or pipe counts as such a file.
  void LoadFromFile(const String& FileName);
  // The same rules for text already in memory.
  void SetTextBytes(const char* Data, std::size_t Size);
  const TTextRules& GetTextRules() const { return FTextRules; }
  void SetTextRules(const TTextRules& Value) { FTextRules = Value; }

  // Called after every change of the lines.
  TNotifyEvent OnChange;

protected:
  void Changed();
  // Before a change: every line a String in FItems.
  void Own();
  // Replaces the lines with those of a loaded text.
  void AssignText(std::shared_ptr<const textfile_detail::TTextLines> Text);
  // The lines, unless FText holds them.
  mutable std::vector<String> FItems;
  TTextRules FTextRules;

private:
  void MakeAll() const;
  // A loaded text, shared by lists assigned from one another (it never changes), and
  // those of its lines made into Strings so far.
  mutable std::shared_ptr<const textfile_detail::TTextLines> FText;
  mutable std::unordered_map<int, String> FMade;
};

class VCL_API TStringList : public TStrings {
  VCL_CLASS_INFO
public:
  TStringList() = default;
};
