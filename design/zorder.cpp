/*
 * Gives the form's text with some objects reordered, leaving the form itself as it is: the change
 * is made to a tree written from it. Names link the components to the tree's objects.
 */
#include "zorder.h"

#include <algorithm>

#include "formfile.h"
#include "forms.h"

namespace {

bool IsOneOf(const TFormObject& Object, const std::vector<String>& Names)
{
  return !Object.Name.empty() &&
         std::any_of(Names.begin(), Names.end(), [&](const String& n) { return SameText(n, Object.Name); });
}

// Moves the children of Tree (at any depth) named in Names to the end or the start of
// their siblings.
void Reorder(TFormObject& Tree, const std::vector<String>& Names, bool ToFront)
{
  auto& kids = Tree.Children;
  const auto named = [&](const TFormObject& o) { return IsOneOf(o, Names); };
  // The partition is stable, so both groups keep their order: A B C D with B and D named becomes A
  // C B D to front and B D A C to back.
  if (ToFront)
    std::stable_partition(kids.begin(), kids.end(), [&](const TFormObject& o) { return !named(o); });
  else
    std::stable_partition(kids.begin(), kids.end(), named);
  for (TFormObject& child : kids) Reorder(child, Names, ToFront);
}

} // namespace

String ReorderedFormText(const TForm& Form, const std::vector<TComponent*>& Components, bool ToFront)
{
  std::vector<String> names;
  for (const TComponent* c : Components)
    if (c && c != &Form && !c->GetName().empty()) names.push_back(c->GetName());
  TFormObject tree = WriteComponentTree(Form);
  Reorder(tree, names, ToFront);
  return FormToText(tree);
}
