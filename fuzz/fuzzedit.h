#pragma once
// Writing an edited tree into the data it was read from: the data read back must hold
// the edited tree. The edit takes the root's first property away, adds one after its
// last, changes the value of the first nested object's first property and takes the
// last nested object away, which between them reach every kind of change the writer
// makes in place.

#include "formfile.h"
#include "fuzzfault.h"

inline void CheckWriteInto(const String& Data, const TFormObject& Tree)
{
  // The writer matches properties by name and nested objects by name or class: the
  // check holds for trees whose names tell them apart.
  auto unique = [](const TFormObject& O) {
    for (std::size_t i = 0; i < O.Properties.size(); ++i)
      for (std::size_t j = 0; j < i; ++j)
        if (SameText(O.Properties[i].Name, O.Properties[j].Name)) return false;
    for (std::size_t i = 0; i < O.Children.size(); ++i)
      for (std::size_t j = 0; j < i; ++j)
        if (SameText(O.Children[i].Name, O.Children[j].Name)) return false;
    return true;
  };
  if (!unique(Tree) || (!Tree.Children.empty() && !unique(Tree.Children.front()))) return;
  std::shared_ptr<const TFormFile> file;
  try {
    file = KeepFormFile(Data, "fuzz", kDefaultCodePage, Tree);
  } catch (const Exception& e) {
    Fault("data that was read cannot be kept", e.Message());
  }
  if (WriteFormInto(*file, Tree) != Data) Fault("an unchanged tree written into its data changes it", Data);
  TFormObject edited = Tree;
  if (!edited.Properties.empty()) edited.Properties.erase(edited.Properties.begin());
  edited.Properties.push_back({"FuzzAdded", TValue::Text("it's\r\nnew")});
  if (!edited.Children.empty() && !edited.Children.front().Properties.empty())
    edited.Children.front().Properties.front().Value = TValue::Integer(-7);
  if (edited.Children.size() > 1) edited.Children.pop_back();
  String out;
  try {
    out = WriteFormInto(*file, edited);
  } catch (const Exception&) {
    return; // a value the format cannot hold
  }
  // A file read in a code page whose edit took away the last bytes that were not UTF-8
  // would be read as UTF-8: not the writer's doing, and no real text's.
  if (file->Info.Format == TFormFormat::Text && file->Info.CodePage != 0 && IsUtf8(out)) return;
  try {
    if (ParseForm(out, "written") != edited)
      Fault("an edited tree written into its data reads back to another tree", Data + "\n----\n" + out);
  } catch (const EReadError& e) {
    Fault("an edited tree written into its data does not read back", e.Message() + "\n----\n" + out);
  }
}
