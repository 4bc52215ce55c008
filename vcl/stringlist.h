#pragma once
// Ordered lists of strings.

#include <vector>

#include "classes.h"

class TStrings : public TPersistent {
  VCL_CLASS_INFO
public:
  TStrings() = default;
  ~TStrings() override;

  int Count() const { return static_cast<int>(FItems.size()); }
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
  const std::vector<String>& Lines() const { return FItems; }

  // Called after every change of the lines.
  TNotifyEvent OnChange;

protected:
  void Changed();
  std::vector<String> FItems;
};

class TStringList : public TStrings {
  VCL_CLASS_INFO
public:
  TStringList() = default;
};
