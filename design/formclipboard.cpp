/*
 * Turns components into form text and merges form text back into a form's text, with the system
 * clipboard as plain string transport. Both directions work on a TFormObject tree written from the
 * live form, which is itself never changed: pasting returns the whole new form text for the caller
 * to load. Names are the only link between a live component and its object in the tree.
 */
#include "formclipboard.h"

#include <QClipboard>
#include <QGuiApplication>

#include <functional>
#include <set>

#include "formfile.h"
#include "forms.h"
#include "typinfo.h"

namespace {

// The source name the reader's errors give for pasted text.
constexpr const char* kClipboardSource = "Clipboard";

String Upper(String S)
{
  for (char& c : S)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return S;
}

// Searches depth first, ignoring case. The result points into Tree, so it holds only while the
// Children list containing it is not resized.
TFormObject* FindObject(TFormObject& Tree, const String& Name)
{
  if (SameText(Tree.Name, Name)) return &Tree;
  for (TFormObject& child : Tree.Children)
    if (TFormObject* found = FindObject(child, Name)) return found;
  return nullptr;
}

void CollectNames(const TFormObject& Tree, std::set<String>& Names)
{
  // Names are stored in upper case, so a lookup must go through Upper too.
  if (!Tree.Name.empty()) Names.insert(Upper(Tree.Name));
  for (const TFormObject& child : Tree.Children) CollectNames(child, Names);
}

// Gives Object and what it holds names Taken does not have yet, and takes them.
void MakeNamesUnique(TFormObject& Object, std::set<String>& Taken)
{
  if (!Object.Name.empty() && Taken.count(Upper(Object.Name))) {
    // "Button12" -> "Button" 13, 14, ...; a name without digits starts at 1.
    std::size_t digits = Object.Name.size();
    while (digits > 0 && Object.Name[digits - 1] >= '0' && Object.Name[digits - 1] <= '9') --digits;
    const String base = Object.Name.substr(0, digits);
    // Counting starts at 1 whatever number was stripped: Button12, when taken, becomes Button2 if
    // only Button1 is also in use.
    int n = 1;
    while (Taken.count(Upper(base + IntToStr(n)))) ++n;
    Object.Name = base + IntToStr(n);
  }
  // Taken before the children are visited, so neither they nor later objects can get the same
  // name.
  if (!Object.Name.empty()) Taken.insert(Upper(Object.Name));
  for (TFormObject& child : Object.Children) MakeNamesUnique(child, Taken);
}

} // namespace

String CopyComponentsText(const TForm& Form, const std::vector<TComponent*>& Components)
{
  TFormObject tree = WriteComponentTree(Form);
  String text;
  for (const TComponent* c : Components) {
    if (!c || c == &Form || c->GetName().empty()) continue;
    if (const TFormObject* object = FindObject(tree, c->GetName()); object && object != &tree)
      text += FormToText(*object);
  }
  return text;
}

String PasteIntoFormText(const TForm& Form, const TComponent& Container, const String& Pasted,
                         std::vector<String>& Names)
{
  std::vector<TFormObject> objects = ParseFormObjects(Pasted, kClipboardSource);
  // Checked before Names is touched, so a refused paste leaves the caller's list as it was.
  for (const TFormObject& o : objects)
    if (const TClassInfo* cls = FindClass(o.ClassName); cls && cls->InheritsFrom(TForm::StaticClassInfo()))
      throw EComponentError("Cannot paste " + (o.Name.empty() ? o.ClassName : o.Name) +
                            ": a form does not go on a form");
  TFormObject tree = WriteComponentTree(Form);
  TFormObject* target = &Container == &Form ? &tree : FindObject(tree, Container.GetName());
  if (!target) throw EComponentError("Cannot paste on " + Container.GetName() + ": it is not on the form");
  std::set<String> taken;
  CollectNames(tree, taken);
  Names.clear();
  for (TFormObject& o : objects) {
    MakeNamesUnique(o, taken);
    Names.push_back(o.Name);
    // Growing the target's Children does not move the target itself, so the pointer stays good
    // through the loop. The name is saved first because the object is moved away here.
    target->Children.push_back(std::move(o));
  }
  return FormToText(tree);
}

String ClipboardText()
{
  const QClipboard* clipboard = QGuiApplication::clipboard();
  return clipboard ? clipboard->text().toStdString() : String();
}

void SetClipboardText(const String& Text)
{
  if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setText(QString::fromStdString(Text));
}
