/*
 * Checks the form reader and writer by running small forms through them and comparing components,
 * messages and output text. Most tests read a text into a root component with ReadKept or
 * CreateKept, inspect what was created, and write it again with WriteComponentText. The test
 * classes publish their properties through static class tables, which the reader uses to look up
 * names and the writer uses to decide what to store. initTestCase has to register those classes
 * before a file can name them. The call log gLog is shared by all tests and cleared before each
 * one.
 */
#include <QtTest>

#include <memory>

#include "bitmap.h"
#include "button.h"
#include "checkbox.h"
#include "dialogs.h"
#include "edit.h"
#include "formfile.h"
#include "forms.h"
#include "graphics.h"
#include "label.h"
#include "memo.h"
#include "package.h"
#include "panel.h"
#include "speedbutton.h"
#include "stringlist.h"
#include "timer.h"
#include "typinfo.h"

// ---- Test classes -----------------------------------------------------------------

namespace {

// What the reader did to the test components, in order; "(loading)" marks calls made
// while the component was flagged as loading.
QStringList gLog;

void Log(const TComponent* C, const String& What)
{
  gLog << QString::fromStdString(C->GetName() + "." + What + (C->IsLoading() ? " (loading)" : ""));
}

enum TTestAlign { taNone, taTop, taBottom };
// EnumProp takes this table as a template argument, so it has to be a named object at namespace
// scope and cannot be built inside the property list. The spelling here is the one written back: a
// file that says TATOP gives taTop on output.
const TEnumNames kAlignNames{{{taNone, "taNone"}, {taTop, "taTop"}, {taBottom, "taBottom"}}};

// The enumerators are bit positions and not masks. A set holding toFirst and toThird is 1u << 0 |
// 1u << 2 = 5, and an empty set is 0. A new enumerator needs an entry in kOptionNames before it
// can be read or written by name.
enum TTestOption { toFirst, toSecond, toThird };
using TTestOptions = unsigned;
const TEnumNames kOptionNames{{{toFirst, "toFirst"}, {toSecond, "toSecond"}, {toThird, "toThird"}}};

// Each default is used twice: as the initial value of a field in TTestItem and as the default in
// its property table. The two must agree, because a value equal to the table's default is left out
// of the file and the next read then relies on what the constructor set.
constexpr int kDefaultCount = 0;
constexpr bool kDefaultEnabled = true;
constexpr TTestAlign kDefaultAlign = taNone;
constexpr TTestOptions kDefaultOptions = 0;
constexpr TColor kDefaultColor = clBtnFace;

} // namespace

// The root: a form whose published methods events can name.
class TTestForm : public TComponent {
  VCL_CLASS_INFO
public:
  explicit TTestForm(TComponent* AOwner) : TComponent(AOwner) {}
  String GetCaption() const { return FCaption; }
  // Logs after storing the value, so nestingAndOrder can tell when the reader applied the property
  // compared with the parent and Loaded calls. A write to the caption from test code is logged
  // too, without the loading mark.
  void SetCaption(const String& Value)
  {
    FCaption = Value;
    Log(this, "Caption");
  }
  void Loaded() override
  {
    // The base call comes first, so the entry below shows the flag as it is once
    // TComponent::Loaded has run. nestingAndOrder expects the Loaded entries without "(loading)".
    TComponent::Loaded();
    Log(this, "Loaded");
  }
  // Both handlers have the signature of a notify event and are published by name in
  // StaticClassInfo, which is what lets a line such as OnClick = ButtonClick find them. They
  // record which of them ran and for which sender, so events can tell a wrong binding from a wrong
  // sender.
  void ButtonClick(TObject* Sender) { Clicks.push_back({"ButtonClick", Sender}); }
  void OtherClick(TObject* Sender) { Clicks.push_back({"OtherClick", Sender}); }

  std::vector<std::pair<String, TObject*>> Clicks;

private:
  String FCaption;
};

// One property of each kind a form file stores. Only panels take children; anything
// else nested in the file shows directly under the form.
class TTestItem : public TComponent {
  VCL_CLASS_INFO
public:
  explicit TTestItem(TComponent* AOwner) : TComponent(AOwner) {}

  int GetCount() const { return FCount; }
  void SetCount(int Value) { FCount = Value; }
  bool GetEnabled() const { return FEnabled; }
  void SetEnabled(bool Value) { FEnabled = Value; }
  String GetCaption() const { return FCaption; }
  void SetCaption(const String& Value)
  {
    FCaption = Value;
    Log(this, "Caption");
  }
  TTestAlign GetAlign() const { return FAlign; }
  void SetAlign(TTestAlign Value) { FAlign = Value; }
  TTestOptions GetOptions() const { return FOptions; }
  void SetOptions(TTestOptions Value) { FOptions = Value; }
  TColor GetColor() const { return FColor; }
  void SetColor(TColor Value) { FColor = Value; }
  // Font, Lines and Glyph are handed out as plain pointers that the item goes on owning. They have
  // no setter: the reader changes the nested object in place through its own properties, as in
  // Font.Height or Lines.Strings.
  TFont* GetFont() const { return FFont.get(); }
  TStrings* GetLines() const { return FLines.get(); }
  TBitmap* GetGlyph() const { return FGlyph.get(); }
  // A bitmap file loaded into Glyph by Loaded.
  String GetLoadFile() const { return FLoadFile; }
  // Only stores the name. The file is opened in Loaded, so a bad path does not fail while the
  // property is being read but after the whole tree has been built, which is the moment
  // loadedErrorPropagates needs.
  void SetLoadFile(const String& Value) { FLoadFile = Value; }
  TNotifyEvent GetOnClick() const { return FOnClick; }
  void SetOnClick(TNotifyEvent Value) { FOnClick = std::move(Value); }

  // Null for an item directly under the form, since SetParentComponent keeps panels only.
  // TTestPanel::GetChildren compares this result with itself to find its children.
  TComponent* GetParentComponent() const override { return FParent.Get(); }
  void SetParentComponent(TComponent* Value) override;
  void Loaded() override
  {
    TComponent::Loaded();
    Log(this, "Loaded");
    // Runs after the log entry, so the log shows that Loaded was reached even when the bitmap
    // cannot be opened. The exception leaves through Loaded into the reader. An empty name means
    // no file is wanted.
    if (!FLoadFile.empty()) FGlyph->LoadFromFile(FLoadFile);
  }

private:
  int FCount = kDefaultCount;
  bool FEnabled = kDefaultEnabled;
  String FCaption;
  TTestAlign FAlign = kDefaultAlign;
  TTestOptions FOptions = kDefaultOptions;
  TColor FColor = kDefaultColor;
  // The three nested objects are made with the item and not replaced later, so their getters give
  // a valid pointer for the whole life of the item. DescribeValues dereferences what an object
  // property returns without testing it and depends on this.
  std::unique_ptr<TFont> FFont = std::make_unique<TFont>();
  std::unique_ptr<TStrings> FLines = std::make_unique<TStringList>();
  std::unique_ptr<TBitmap> FGlyph = std::make_unique<TBitmap>();
  String FLoadFile;
  TNotifyEvent FOnClick;
  // The parent is only where the item shows in the tree. Its owner is the component passed to the
  // constructor, which is the form for panels and nested items alike, so this reference must not
  // take part in ownership.
  TWeakRef<TComponent> FParent;
};

// A component with a few values and nothing nested, for texts of a few lines.
class TTestNote : public TComponent {
  VCL_CLASS_INFO
public:
  explicit TTestNote(TComponent* AOwner) : TComponent(AOwner) {}
  int GetCount() const { return FCount; }
  void SetCount(int Value) { FCount = Value; }
  String GetCaption() const { return FCaption; }
  void SetCaption(const String& Value) { FCaption = Value; }
  TNotifyEvent GetOnClick() const { return FOnClick; }
  void SetOnClick(TNotifyEvent Value) { FOnClick = std::move(Value); }

private:
  // Has to equal the default 0 given for Count in the property table of this class, so that a note
  // whose count was not touched writes no Count line.
  int FCount = 0;
  String FCaption;
  TNotifyEvent FOnClick;
};

// Adds no properties, only the ability to hold children. Its class information names TTestItem's
// as parent, so it is read and written with the full property table of an item.
class TTestPanel : public TTestItem {
  VCL_CLASS_INFO
public:
  using TTestItem::TTestItem;
  // The root owns the components in one flat list, and nesting is worked out from their parents.
  // With Root owning Panel1 and Item1, and Item1's parent being Panel1, this passes on Item1
  // alone. Children come in the order in which the root lists them, and that becomes their order
  // in the written file.
  void GetChildren(const std::function<void(TComponent*)>& Proc, TComponent* Root) const override
  {
    for (int i = 0; i < Root->ComponentCount(); ++i)
      if (Root->Components(i)->GetParentComponent() == this) Proc(Root->Components(i));
  }
};

// Defined here and not in the class because the cast needs TTestPanel to be a complete type.
void TTestItem::SetParentComponent(TComponent* Value)
{
  // The log names the parent the reader offered, before the cast below may turn it down. For an
  // item directly under the form it reads SetParentComponent(Form1) although the stored parent
  // ends up null; a null argument is logged with empty brackets.
  Log(this, "SetParentComponent(" + (Value ? Value->GetName() : String()) + ")");
  FParent = dynamic_cast<TTestPanel*>(Value);
}

// The information is a local static, built at the first call and alive until the program ends.
// That matters because the function returns a reference and RegisterClass is given the same
// object, whose identity class lookups and comparisons depend on.
const TClassInfo& TTestForm::StaticClassInfo()
{
  static constexpr TPropInfo props[] = {StrProp<&TTestForm::GetCaption, &TTestForm::SetCaption>("Caption")};
  // The factory is what allows a file to create the class by name; kAbstractInfo is built without
  // one to get the opposite. The method list makes the two click handlers available to FindMethod
  // and to event lines in a file.
  static const TClassInfo info("TTestForm", &TComponent::StaticClassInfo(), FactoryOf<TTestForm>(), props,
                               {Method<TTestForm>("ButtonClick", &TTestForm::ButtonClick),
                                Method<TTestForm>("OtherClick", &TTestForm::OtherClick)});
  return info;
}

const TClassInfo& TTestItem::StaticClassInfo()
{
  using I = TTestItem;
  // The order of this table is the order of the lines the writer gives a component made in code,
  // and writtenText spells it out. A property listed with a default is omitted while it has that
  // value. Caption has no default and is written even when empty, while LoadFile names the empty
  // string as its default and is then left out.
  static constexpr TPropInfo props[] = {
      IntProp<&I::GetCount, &I::SetCount>("Count", kDefaultCount),
      BoolProp<&I::GetEnabled, &I::SetEnabled>("Enabled", kDefaultEnabled),
      StrProp<&I::GetCaption, &I::SetCaption>("Caption"),
      EnumProp<&I::GetAlign, &I::SetAlign, kAlignNames>("Align", kDefaultAlign),
      SetProp<&I::GetOptions, &I::SetOptions, kOptionNames>("Options", kDefaultOptions),
      ColorProp<&I::GetColor, &I::SetColor>("Color", kDefaultColor),
      ObjectProp<&I::GetFont>("Font"),
      ObjectProp<&I::GetLines>("Lines"),
      ObjectProp<&I::GetGlyph>("Glyph"),
      StrProp<&I::GetLoadFile, &I::SetLoadFile>("LoadFile", ""),
      EventProp<&I::GetOnClick, &I::SetOnClick>("OnClick"),
  };
  static const TClassInfo info("TTestItem", &TComponent::StaticClassInfo(), FactoryOf<TTestItem>(), props);
  return info;
}

const TClassInfo& TTestNote::StaticClassInfo()
{
  using N = TTestNote;
  // Count, Caption, OnClick is the order that writtenInTheOrderOfTheFile and keptInPlace are built
  // on. Moving an entry changes where a value that was not in the file is inserted, and so the
  // texts those tests expect.
  static constexpr TPropInfo props[] = {IntProp<&N::GetCount, &N::SetCount>("Count", 0),
                                        StrProp<&N::GetCaption, &N::SetCaption>("Caption"),
                                        EventProp<&N::GetOnClick, &N::SetOnClick>("OnClick")};
  static const TClassInfo info("TTestNote", &TComponent::StaticClassInfo(), FactoryOf<TTestNote>(), props);
  return info;
}

const TClassInfo& TTestPanel::StaticClassInfo()
{
  static const TClassInfo info("TTestPanel", &TTestItem::StaticClassInfo(), FactoryOf<TTestPanel>());
  return info;
}

namespace {

// Registered, but without a factory: a form file cannot create it.
const TClassInfo kAbstractInfo("TTestAbstract", &TComponent::StaticClassInfo());

// The component tree as the writer walks it, one line per component with every property
// value (stored or not), so that two trees compare property by property.
void DescribeValues(TPersistent& Obj, const String& Prefix, QStringList& Out)
{
  // Goes through the whole table and not only the values that would be stored, so a property
  // wrongly left out of a file shows up as a difference even though both texts look right.
  for (const TPropInfo& p : Obj.ClassInfo().Properties()) {
    // An object property has no value of its own to compare. Its properties are listed instead
    // under a dotted prefix, so the height of a font appears as Font.Height at the indentation of
    // its component.
    if (p.Kind == TPropKind::Object) {
      DescribeValues(*p.GetObject(Obj), Prefix + String(p.Name) + ".", Out);
      continue;
    }
    const TValue v = p.Get(Obj);
    // The value's text is exact: strings outside printable ASCII in codes.
    QString text = v.Type == TValue::Kind::Ident && v.Str().empty() ? QString("(no name)")
                                                                  : QString::fromStdString(FormValueText(v));
    // The number of the value's kind is part of the line. Without it, values of two kinds whose
    // text happens to be the same would compare as equal.
    Out << QString::fromStdString(Prefix + String(p.Name)) + "=" + QString::number(int(v.Type)) + ":" + text;
  }
}

// Follows the same GetChildren calls for nesting as a written form does, and hands the root down
// unchanged because a panel looks for its children in the root's list. The indentation is two
// blanks for each level, so a component under the wrong parent changes its line.
void DescribeTree(TComponent& C, TComponent& Root, int Depth, QStringList& Out)
{
  Out << QString(Depth * 2, ' ') + QString::fromStdString(C.GetName() + ": " + C.ClassName());
  DescribeValues(C, String(std::size_t(Depth) * 2 + 2, ' '), Out);
  C.GetChildren([&](TComponent* Child) { DescribeTree(*Child, Root, Depth + 1, Out); }, &Root);
}

QStringList DescribeTree(TComponent& Root)
{
  QStringList out;
  DescribeTree(Root, Root, 0, out);
  return out;
}

// The header lines of the objects in a form file, with their indentation.
QStringList ObjectLines(const String& Text)
{
  // Keeps the lines untrimmed, as the blanks in front are what shows the nesting. Lines beginning
  // with "inherited" are not collected.
  QStringList out;
  for (const QString& line : QString::fromStdString(Text).split('\n'))
    if (line.trimmed().startsWith("object ")) out << line;
  return out;
}

// Gives null both when no component has the name and when one has it but is of another class, so a
// check for null covers both.
template <class T>
T* Find(TComponent& Root, const char* Name)
{
  return dynamic_cast<T*>(Root.FindComponent(Name));
}

QString Q(const String& s) { return QString::fromStdString(s); }

// The file is read as raw bytes, without text mode, so its line ends reach the reader as they are.
// A file that cannot be opened gives an empty string, which the reader then refuses as "not a form
// file (it is empty)", so a missing fixture fails the test that needs it.
String FormFixture(const char* Name)
{
  QFile f(QStringLiteral(TEST_DATA_DIR "/forms/") + Name);
  if (!f.open(QIODevice::ReadOnly)) return String();
  const QByteArray b = f.readAll();
  return String(b.constData(), std::size_t(b.size()));
}

// Forms of the programs that made them, read as plain forms.
// The reads of these tests keep what the file held, as a design host's do, so that
// what is written back can be checked; keptDataOnlyWhenAsked checks a plain read.
void ReadKept(const String& Data, TComponent* Root, const String& SourceName = String(),
              TFormReadOptions Options = TFormReadOptions())
{
  // Set on this function's own copy of the options, so the other fields, such as a root class or
  // an error handler, still apply and the caller's object stays as it was.
  Options.KeepFormData = true;
  ReadComponent(Data, Root, SourceName, Options);
}

// Unlike ReadKept, which fills a root that already exists, this has the root created from the
// class named in the data, or from RootClass in the options, and placed under Owner. The caller
// gets a pointer to a component that Owner deletes.
TComponent* CreateKept(const String& Data, TComponent* Owner, const String& SourceName = String(),
                       TFormReadOptions Options = TFormReadOptions())
{
  Options.KeepFormData = true;
  return CreateComponentFromText(Data, Owner, SourceName, Options);
}

TFormReadOptions AsForm()
{
  TFormReadOptions o;
  // Lets a file be read whose root is a program's own form class that is not registered here. The
  // object is treated as a TForm, and the name the file gave its class is kept for writing, as
  // foreignRoot checks with TForm1.
  o.RootClass = &TForm::StaticClassInfo();
  return o;
}

// The names of the values kept for a component, in order.
QStringList KeptNames(const TComponent* C)
{
  // An empty list can mean three things: no component, no kept data, or kept data without
  // properties. Tests that expect names therefore also prove that the component exists.
  QStringList out;
  if (const TKeptFormData* k = C ? C->KeptFormData() : nullptr)
    for (const TKeptProperty& p : k->Properties) out << Q(p.Property.Name);
  return out;
}

// The lines of Text that set one of Names.
QStringList LinesOf(const String& Text, const QStringList& Names)
{
  // The result follows the order of the text and not that of Names, so comparing it checks the
  // order of the lines as well. The name must start the trimmed line, so asking for Width does not
  // pick up ClientWidth = 300.
  QStringList out;
  for (const QString& line : Q(Text).split('\n'))
    for (const QString& n : Names)
      if (line.trimmed().startsWith(n + " = ")) out << line.trimmed();
  return out;
}

} // namespace

// ---- Tests --------------------------------------------------------------------------

class tst_FormFile : public QObject {
  Q_OBJECT
private slots:
  void keptDataOnlyWhenAsked();
  void valueOutsideItsTypeKeptInAForgivingRead();
  void objectThatCannotStandThereKeptInAForgivingRead();
  void initTestCase();
  void cleanupTestCase();
  // Qt Test calls this before every test function and before every row of a data-driven one, so
  // the log a test examines holds only the calls of its own run.
  void init() { gLog.clear(); }

  void roundTrip();
  void writtenText();
  void binaryLayout();
  void defaultRule_data();
  void defaultRule();
  void strings_data();
  void strings();
  void events();
  void nestingAndOrder();
  void malformed_data();
  void malformed();
  void loadedErrorPropagates();
  void createFromText();

  void propertiesAfterNestedObjects();
  void classicForm();
  void classicValues_data();
  void classicValues();
  void formSizeAsStored_data();
  void formSizeAsStored();
  void bitmapLengthCountingItself();
  void valueErrors_data();
  void valueErrors();
  void binaryForms();
  void forgivingRead();
  void keptInPlace();
  void writtenInTheOrderOfTheFile();
  void foreignRoot();
  void inheritedObjects();
  void registerComponentsOutsideADesignHost();
  void layerClassesByName_data();
  void layerClassesByName();
};

// The reader finds classes by the name in the file, so nested test components could not be created
// without this. TTestForm is needed as well, for the tests that have the root itself created.
void tst_FormFile::initTestCase()
{
  RegisterClass(TTestForm::StaticClassInfo());
  RegisterClass(TTestItem::StaticClassInfo());
  RegisterClass(TTestPanel::StaticClassInfo());
  RegisterClass(TTestNote::StaticClassInfo());
  // Registered although it cannot be created, so that the lookup succeeds and the read fails at
  // the next step. That gives the message "cannot be created" in place of the one for an unknown
  // class.
  RegisterClass(kAbstractInfo);
}

void tst_FormFile::cleanupTestCase()
{
  UnRegisterClass(kAbstractInfo);
  UnRegisterClass(TTestNote::StaticClassInfo());
  UnRegisterClass(TTestPanel::StaticClassInfo());
  UnRegisterClass(TTestItem::StaticClassInfo());
  UnRegisterClass(TTestForm::StaticClassInfo());
}

// Builds a form with awkward values of every kind, writes it and reads it into an empty root. The
// trees are compared value by value first, because the second comparison, of the two texts, could
// not show a value that was lost in the same way both times.
void tst_FormFile::roundTrip()
{
  TTestForm form(nullptr);
  form.SetName("Form1");
  form.SetCaption("It's \"done\"\r\nGrüße 😀");
  auto* panel = new TTestPanel(&form);
  panel->SetName("Panel1");
  panel->SetAlign(taBottom);
  panel->SetColor(clRed);
  panel->SetOptions(1u << toFirst | 1u << toThird);
  panel->GetFont()->SetName("Liberation Sans");
  panel->GetFont()->SetHeight(-13);
  panel->GetFont()->SetStyle(1u << fsBold | 1u << fsItalic);
  panel->GetFont()->SetColor(RGB(1, 2, 3));
  auto* inner = new TTestItem(&form);
  inner->SetName("Inner");
  inner->SetParentComponent(panel);
  // The lowest int. It is written as a subtraction because 2147483648 does not fit an int, so the
  // negated literal would have a wider type.
  inner->SetCount(-2147483647 - 1);
  inner->SetEnabled(false);
  inner->SetCaption("");
  // The lines cover an empty string between others, a quote that has to be doubled, a control
  // character and a character outside ASCII. An empty line must survive as a line and not shorten
  // the list.
  inner->GetLines()->Assign(std::vector<String>{"first", "", "it's", "tab\there", "µ"});
  inner->GetGlyph()->SetSize(3, 2, clWhite);
  inner->GetGlyph()->SetPixel(1, 0, clBlue);
  // The handler is bound through the class's method table so that it carries a name. A plain
  // function object would have none, and the event would be missing from the written text, as
  // events shows.
  inner->SetOnClick(form.ClassInfo().FindMethod("OtherClick")->Bind(form));
  // An item without a name checks that an object header can do without one and that its properties
  // still reach the right component.
  auto* unnamed = new TTestItem(&form);
  unnamed->SetCount(7);
  unnamed->SetColor(clWindowText);

  const String text = WriteComponentText(form);
  TTestForm copy(nullptr);
  ReadKept(text, &copy, "roundtrip.form");

  QCOMPARE(DescribeTree(copy), DescribeTree(form));
  QCOMPARE(QString::fromStdString(WriteComponentText(copy)), QString::fromStdString(text));
}

// Fixes the exact text for a form made in code, with no file behind it that could influence the
// order or the choice of lines.
void tst_FormFile::writtenText()
{
  TTestForm form(nullptr);
  form.SetName("Form1");
  form.SetCaption("Main");
  auto* panel = new TTestPanel(&form);
  panel->SetName("Panel1");
  panel->SetCount(3);
  panel->SetOptions(1u << toSecond | 1u << toThird);
  panel->GetFont()->SetStyle(1u << fsBold);
  auto* item = new TTestItem(&form);
  item->SetName("Item1");
  item->SetParentComponent(panel);
  item->SetCaption("a'b");
  item->GetLines()->Assign(std::vector<String>{"one", "two"});
  item->SetOnClick(form.ClassInfo().FindMethod("ButtonClick")->Bind(form));

  // Count comes before Caption as in the property table, and Align, Enabled, Color and LoadFile
  // are missing because they are at their defaults. The options 1u << 1 | 1u << 2 = 6 become
  // [toSecond, toThird]. Item1 lists its whole font although nothing in it was changed, so font
  // values are stored regardless of their value. The list's closing bracket stands behind its last
  // string.
  const char* expected = "object Form1: TTestForm\n"
                         "  Caption = 'Main'\n"
                         "  object Panel1: TTestPanel\n"
                         "    Count = 3\n"
                         "    Caption = ''\n"
                         "    Options = [toSecond, toThird]\n"
                         "    Font.Charset = DEFAULT_CHARSET\n"
                         "    Font.Color = clWindowText\n"
                         "    Font.Height = -11\n"
                         "    Font.Name = 'MS Sans Serif'\n"
                         "    Font.Style = [fsBold]\n"
                         "    object Item1: TTestItem\n"
                         "      Caption = 'a''b'\n"
                         "      Font.Charset = DEFAULT_CHARSET\n"
                         "      Font.Color = clWindowText\n"
                         "      Font.Height = -11\n"
                         "      Font.Name = 'MS Sans Serif'\n"
                         "      Font.Style = []\n"
                         "      Lines.Strings = (\n"
                         "        'one'\n"
                         "        'two')\n"
                         "      OnClick = ButtonClick\n"
                         "    end\n"
                         "  end\n"
                         "end\n";
  QCOMPARE(QString::fromStdString(WriteComponentText(form)), QString::fromLatin1(expected));
}

// Checks how binary data is broken into lines. The 154 bytes make 308 hex digits: four full lines
// of 64 and a last one of 52, so both kinds of line occur.
void tst_FormFile::binaryLayout()
{
  // 8x8 in four colours: a 4-bit bitmap of 150 bytes plus the 4-byte length, so the
  // hex runs over several full lines and a partial one.
  TTestForm form(nullptr);
  auto* item = new TTestItem(&form);
  item->SetName("Item1");
  item->GetGlyph()->SetSize(8, 8, clWhite);
  item->GetGlyph()->SetPixel(0, 0, clRed);
  item->GetGlyph()->SetPixel(7, 7, clBlue);
  // Fetched through the property table and not from the bitmap directly, so these are the very
  // bytes the writer stores, with the length in front.
  const TValue data = item->GetGlyph()->ClassInfo().FindProperty("Data")->Get(*item->GetGlyph());
  const QByteArray hex =
      QByteArray(reinterpret_cast<const char*>(data.Bytes().data()), qsizetype(data.Bytes().size())).toHex().toUpper();
  // Makes sure there are more than three full lines to look at. With a shorter value the loop
  // below could pass without having seen a line break between full lines.
  QVERIFY(hex.size() > 3 * 64);

  const QStringList lines = QString::fromStdString(WriteComponentText(form)).split('\n');
  const qsizetype start = lines.indexOf("    Glyph.Data = {");
  QVERIFY(start >= 0);
  QByteArray digits;
  qsizetype i = start + 1;
  for (; i < lines.size(); ++i) {
    const QString& line = lines[i];
    // Exactly six blanks are wanted, two more than the property has. The first test alone would
    // also accept a deeper indentation.
    QVERIFY2(line.startsWith("      ") && line[6] != ' ', qPrintable(line));
    const bool last = line.endsWith('}');
    // Cuts off the indentation and, on the last line, the closing brace, which stands directly
    // behind the final digits and must not be counted among them.
    const QString run = line.mid(6, line.size() - 6 - (last ? 1 : 0));
    QVERIFY2(last ? run.size() <= 64 : run.size() == 64, qPrintable(line));
    digits += run.toLatin1();
    if (last) break;
  }
  // The loop leaves by break at the closing brace. Reaching the end of the text means there was no
  // brace, and the digits gathered so far would then include lines that belong to something else.
  QVERIFY(i < lines.size());
  QCOMPARE(digits, hex);

  TTestForm copy(nullptr);
  ReadKept(WriteComponentText(form), &copy);
  QCOMPARE(Find<TTestItem>(copy, "Item1")->GetGlyph()->GetPixel(7, 7), clBlue);
}

void tst_FormFile::defaultRule_data()
{
  QTest::addColumn<QString>("assignment");
  QTest::addColumn<QString>("written"); // the line written for the property; empty: none

  QTest::newRow("integer at default") << "Count = 0"
                                      << "";
  QTest::newRow("integer changed") << "Count = -5"
                                   << "Count = -5";
  QTest::newRow("Boolean at default") << "Enabled = True"
                                      << "";
  QTest::newRow("Boolean changed") << "Enabled = false"
                                   << "Enabled = False";
  QTest::newRow("enumeration at default") << "Align = taNone"
                                          << "";
  // Names are matched without regard to case but written in the spelling of the table. The row
  // below does the same for a set, whose elements are also put into table order.
  QTest::newRow("enumeration changed") << "Align = TATOP"
                                       << "Align = taTop";
  QTest::newRow("set at default") << "Options = []"
                                  << "";
  QTest::newRow("set changed") << "Options = [toThird, toFirst]"
                               << "Options = [toFirst, toThird]";
  QTest::newRow("colour at default") << "Color = clBtnFace"
                                     << "";
  // A colour has red in its lowest byte, so 255 is pure red and gets its name. The next row's
  // 66051 is 0x010203, which has no name and stays a decimal number.
  QTest::newRow("colour by number") << "Color = 255"
                                    << "Color = clRed";
  QTest::newRow("colour without a name") << "Color = 66051"
                                         << "Color = 66051";
  QTest::newRow("string at its default") << "LoadFile = ''"
                                         << "";
  QTest::newRow("always stored when empty") << "Caption = ''"
                                            << "Caption = ''";
  QTest::newRow("empty string list") << "Lines.Strings = ()"
                                     << "";
  // The value takes several lines in the output, and the test compares the first line found, so
  // only the opening of the list is given here.
  QTest::newRow("string list with lines") << "Lines.Strings = ('x')"
                                          << "Lines.Strings = (";
}

// Reads one assignment on an item and looks for the line that comes back. The item sits one level
// down, so its properties are indented by four blanks and cannot be mixed up with the Caption of
// the form.
void tst_FormFile::defaultRule()
{
  QFETCH(QString, assignment);
  QFETCH(QString, written);
  const String text = "object F: TTestForm\n  object I: TTestItem\n    " + assignment.toStdString() + "\n  end\nend\n";
  TTestForm form(nullptr);
  ReadKept(text, &form);
  const QString out = QString::fromStdString(WriteComponentText(form));

  // Takes what stands before the first blank and then what stands before the first dot:
  // "Lines.Strings = ('x')" gives Lines. The filter below accepts the name followed by a blank or
  // a dot, so a longer name with the same beginning does not match.
  const QString name = assignment.section(' ', 0, 0).section('.', 0, 0);
  QStringList lines;
  for (const QString& line : out.split('\n'))
    if (line.startsWith("    " + name + " ") || line.startsWith("    " + name + ".")) lines << line.trimmed();
  // A row without an expected line demands that nothing at all was written for the property. In
  // the other case value(0) gives an empty string when no line was found, which makes the
  // comparison fail with both texts shown.
  if (written.isEmpty())
    QVERIFY2(lines.isEmpty(), qPrintable(out));
  else
    QCOMPARE(lines.value(0), written);
  QVERIFY(!out.contains("Glyph")); // a nested object without a stored property stays out
}

void tst_FormFile::strings_data()
{
  QTest::addColumn<QString>("literal");
  QTest::addColumn<QString>("value");
  QTest::addColumn<bool>("canonical"); // the writer writes the value as literal

  QTest::newRow("plain") << "'abc'"
                         << "abc" << true;
  QTest::newRow("empty") << "''"
                         << "" << true;
  QTest::newRow("quote") << "'it''s'"
                         << "it's" << true;
  QTest::newRow("only a quote") << "''''"
                                << "'" << true;
  QTest::newRow("line break") << "'a'#13#10'b'"
                              << "a\r\nb" << true;
  QTest::newRow("codes only") << "#13#10"
                              << "\r\n"
                              << true;
  // The nul is added as a separate character because it would end the C string literal it stood
  // in. The value must come out two characters and a nul long.
  QTest::newRow("tab and nul") << "#9'x'#0" << QString("\tx") + QChar(0) << true;
  QTest::newRow("non-ASCII") << "'Gr'#252#223'e'"
                             << "Grüße" << true;
  // Characters above U+FFFF are written as their two UTF-16 halves: U+1F600 becomes 0xD83D and
  // 0xDE00, which are 55357 and 56832. The next row gives the same character as the single code
  // 128512, which is read but is not the form the writer uses.
  QTest::newRow("outside the BMP") << "#55357#56832"
                                   << "😀" << true;
  QTest::newRow("code point outside the BMP") << "#128512"
                                              << "😀" << false;
  // The + may be followed by a line break, so a long string can go on in the next line. The
  // pieces, quoted or coded, become one value.
  QTest::newRow("joined with +") << "'ab' + 'cd' +\n      #65"
                                 << "abcdA" << false;
  QTest::newRow("codes for ASCII") << "#72#105"
                                   << "Hi" << false;
  QTest::newRow("UTF-8 in quotes") << "'Grüße'"
                                   << "Grüße" << false;
  QTest::newRow("leading zeros") << "#0065"
                                 << "A" << false;
}

void tst_FormFile::strings()
{
  QFETCH(QString, literal);
  QFETCH(QString, value);
  QFETCH(bool, canonical);
  const String text = "object F: TTestForm\n  Caption = " + literal.toStdString() + "\nend\n";
  TTestForm form(nullptr);
  ReadKept(text, &form);
  QCOMPARE(QString::fromStdString(form.GetCaption()), value);

  // The first output is read again in every row. For literals that are not the writer's own form,
  // this is what shows that the value survives, since the text itself is not compared with the one
  // read.
  const String out = WriteComponentText(form);
  if (canonical) QCOMPARE(QString::fromStdString(out), QString::fromStdString(text));
  TTestForm copy(nullptr);
  ReadKept(out, &copy);
  QCOMPARE(QString::fromStdString(copy.GetCaption()), value);
}

// The file spells the first handler buttonclick, so this also checks that methods are found
// without regard to case. Each event is fired with its own component as sender, and the recorded
// pairs must match in both name and sender.
void tst_FormFile::events()
{
  TTestForm form(nullptr);
  ReadKept("object F: TTestForm\n"
                    "  object A: TTestItem\n"
                    "    OnClick = buttonclick\n"
                    "  end\n"
                    "  object B: TTestItem\n"
                    "    OnClick = OtherClick\n"
                    "  end\n"
                    "end\n",
                    &form);
  auto* a = Find<TTestItem>(form, "A");
  auto* b = Find<TTestItem>(form, "B");
  a->GetOnClick()(a);
  b->GetOnClick()(b);
  QCOMPARE(form.Clicks.size(), std::size_t(2));
  QCOMPARE(form.Clicks[0].first, String("ButtonClick"));
  QCOMPARE(form.Clicks[0].second, static_cast<TObject*>(a));
  QCOMPARE(form.Clicks[1].first, String("OtherClick"));
  QCOMPARE(form.Clicks[1].second, static_cast<TObject*>(b));

  // A handler assigned in code has no method name to store.
  b->SetOnClick([](TObject*) {});
  const QString out = QString::fromStdString(WriteComponentText(form));
  QVERIFY2(out.contains("    OnClick = ButtonClick\n"), qPrintable(out));
  // B's event was replaced by a function without a name, so just A's line may remain. It is
  // written as ButtonClick, in the spelling of the class and not that of the file.
  QCOMPARE(out.count("OnClick"), 1);
}

// Fixes the order in which the reader calls a component, which setters and Loaded may depend on,
// and then checks that nesting survives a write.
void tst_FormFile::nestingAndOrder()
{
  const String text = "object Form1: TTestForm\n"
                      "  Caption = 'F'\n"
                      "  object Panel1: TTestPanel\n"
                      "    Caption = 'P'\n"
                      "    object Item1: TTestItem\n"
                      "      Caption = 'I'\n"
                      "    end\n"
                      "  end\n"
                      "  object Item2: TTestItem\n"
                      "    Caption = 'J'\n"
                      "  end\n"
                      "end\n";
  TTestForm form(nullptr);
  ReadKept(text, &form);

  // A component has its name and parent before its first property is set. The Loaded calls wait
  // until the entire tree has been read and then go from the root on in the order of creation, so
  // a Loaded method can count on all other components being there.
  const QStringList expected{
      "Form1.Caption (loading)",
      "Panel1.SetParentComponent(Form1) (loading)",
      "Panel1.Caption (loading)",
      "Item1.SetParentComponent(Panel1) (loading)",
      "Item1.Caption (loading)",
      "Item2.SetParentComponent(Form1) (loading)",
      "Item2.Caption (loading)",
      "Form1.Loaded",
      "Panel1.Loaded",
      "Item1.Loaded",
      "Item2.Loaded",
  };
  QCOMPARE(gLog, expected);

  QCOMPARE(form.GetName(), String("Form1"));
  // Three, because Item1 belongs to the form as well even though it shows inside the panel.
  // Ownership is flat, and only the parent differs.
  QCOMPARE(form.ComponentCount(), 3);
  auto* panel = Find<TTestPanel>(form, "Panel1");
  QVERIFY(panel);
  QCOMPARE(Find<TTestItem>(form, "Item1")->GetParentComponent(), static_cast<TComponent*>(panel));
  QCOMPARE(Find<TTestItem>(form, "Item2")->GetParentComponent(), static_cast<TComponent*>(nullptr));
  QCOMPARE(ObjectLines(WriteComponentText(form)),
           QStringList({"object Form1: TTestForm", "  object Panel1: TTestPanel", "    object Item1: TTestItem",
                        "  object Item2: TTestItem"}));
}

// Each row gives a text that must be refused, the line the message has to name and a part of the
// message. For something left open, the line is the one where it began and not the end of the
// file.
void tst_FormFile::malformed_data()
{
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("line");
  QTest::addColumn<QString>("what");

  // Lines 1 and 2 change the root, so each row also shows that a failed read takes that back.
  const QString head = "object F: TTestForm\n  Caption = 'changed'\n";
  const QString item = head + "  object I: TTestItem\n"; // its properties start at line 4
  const QString tail = "\n  end\nend\n";

  // Line 0: data that is no form file at all, named by its first bytes.
  QTest::newRow("empty text") << "" << 0 << "not a form file (it is empty)";
  // The message quotes the first eight bytes in hex and adds dots when there are more. The next
  // row has just three bytes and therefore no dots.
  QTest::newRow("no object keyword") << "obj F: TTestForm\nend\n" << 0
                                     << "not a form file (it starts with 6F 62 6A 20 46 3A 20 54 ...)";
  QTest::newRow("executable") << "MZ\x01" << 0 << "not a form file (it starts with 4D 5A 01)";
  QTest::newRow("root of another class") << "object F: TTestItem\nend\n" << 1 << "TTestItem";
  QTest::newRow("unknown property of the root") << head + "  Bogus = 1\nend\n" << 3 << "Unknown property 'Bogus'";
  QTest::newRow("CRLF line ends") << "object F: TTestForm\r\n  Caption = 'changed'\r\n  Bogus = 1\r\nend\r\n"
                                  << 3 << "Unknown property 'Bogus'";
  QTest::newRow("missing =") << item + "    Count 5" + tail << 4 << "'='";
  QTest::newRow("unknown class") << head + "  object I: TNoSuchClass\n  end\nend\n" << 3 << "TNoSuchClass";
  QTest::newRow("class without factory") << head + "  object I: TTestAbstract\n  end\nend\n"
                                         << 3 << "cannot be created";
  QTest::newRow("unknown property") << item + "    Foo = 1" + tail << 4 << "Unknown property 'Foo' of TTestItem";
  QTest::newRow("unknown sub-property") << item + "    Font.Foo = 1" + tail << 4 << "'Foo' of TFont";
  QTest::newRow("sub-property of a string") << item + "    Caption.Size = 1" + tail << 4 << "no sub-properties";
  QTest::newRow("value for an object") << item + "    Font = 1" + tail << 4 << "is an object";
  QTest::newRow("string for integer") << item + "    Count = 'x'" + tail << 4 << "integer";
  QTest::newRow("integer out of range") << item + "    Count = 3000000000" + tail << 4 << "range";
  QTest::newRow("unknown enumeration value") << item + "    Align = taSideways" + tail << 4 << "taSideways";
  QTest::newRow("unknown set element") << item + "    Options = [toFirst, toTenth]" + tail << 4 << "toTenth";
  QTest::newRow("unknown colour") << item + "    Color = clPlaid" + tail << 4 << "clPlaid";
  QTest::newRow("not a Boolean") << item + "    Enabled = Maybe" + tail << 4 << "True or False";
  QTest::newRow("unknown event method") << item + "    OnClick = NoSuchHandler" + tail << 4 << "NoSuchHandler";
  QTest::newRow("string for an event") << item + "    OnClick = 'ButtonClick'" + tail << 4 << "method";
  QTest::newRow("invalid bitmap data") << item + "    Glyph.Data = {00000000}" + tail << 4 << "Bitmap";
  QTest::newRow("duplicate name") << head + "  object I: TTestItem\n  end\n  object I: TTestItem\n  end\nend\n"
                                  << 5 << "already exists";
  // The name belongs to the item that malformed places on the form before the read. An "object"
  // header always asks for a new component, so the clash is an error, while "inherited" would
  // continue the existing one.
  QTest::newRow("name the form already has") << head + "  object Existing: TTestItem\n  end\nend\n"
                                             << 3 << "already exists";
  QTest::newRow("truncated in an object") << item + "    Count = 1\n" << 3 << "no 'end'";
  QTest::newRow("truncated root") << head << 1 << "no 'end'";
  QTest::newRow("truncated in a value") << item + "    Count =\n" << 4 << "end of file";
  QTest::newRow("trailing text") << head + "end\nend\n" << 4 << "after the end";
  // This number does not fit 64 bits and fails while it is being parsed. In the next row
  // -9223372036854775808 just fits, so it passes the parser and is refused later, by the range of
  // the property.
  QTest::newRow("huge number") << item + "    Count = 99999999999999999999" + tail << 4 << "too large";
  QTest::newRow("smallest 64-bit number") << item + "    Count = -9223372036854775808" + tail << 4 << "range";
  QTest::newRow("below the 64-bit range") << item + "    Count = -9223372036854775809" + tail << 4 << "too large";
  QTest::newRow("number with letters") << item + "    Count = 12ab" + tail << 4 << "Invalid number";
  QTest::newRow("invalid character") << item + "    Count = @" + tail << 4 << "Invalid character '@'";
  QTest::newRow("unterminated string") << item + "    Caption = 'abc" + tail << 4 << "Unterminated string";
  // 1114112 is 0x110000, the first value past the last Unicode character. The 55296 of the next
  // row is 0xD800, the first half of a pair with no second half after it.
  QTest::newRow("bad character code") << item + "    Caption = #1114112" + tail << 4 << "Invalid character code";
  QTest::newRow("surrogate code") << item + "    Caption = #55296" + tail << 4 << "Unpaired surrogate #55296";
  QTest::newRow("# without digits") << item + "    Caption = #x" + tail << 4 << "Character code expected";
  QTest::newRow("+ without string") << item + "    Caption = 'a' + 1" + tail << 4 << "after '+'";
  QTest::newRow("unterminated list") << item + "    Lines.Strings = (\n      'a'\n" << 4 << "Unterminated list";
  QTest::newRow("number in a string list") << item + "    Lines.Strings = ('a' 1)" + tail << 4
                                           << "Invalid property value ('a' 1) for Strings: a list of strings expected";
  // The line is 5 and not 4 because the set simply goes on to the next word, which is the "end" of
  // the item one line further down. That is where a comma or bracket was expected.
  QTest::newRow("set not closed") << item + "    Options = [toFirst" + tail << 5 << "Expected ',' or ']'";
  QTest::newRow("nested set") << item + "    Options = [[toFirst]]" + tail << 4 << "identifier";
  QTest::newRow("unterminated binary") << item + "    Glyph.Data = {\n      0A00\n" << 4 << "Unterminated binary";
  QTest::newRow("odd hex digits") << item + "    Glyph.Data = {ABC}" + tail << 4 << "odd number";
  QTest::newRow("bad hex digit") << item + "    Glyph.Data = {0G}" + tail << 4 << "Invalid character 'G'";

  // Each level of a hostile file costs the reader stack: it stops at a fixed depth.
  QString deep = head;
  for (int i = 3; i <= 10000; ++i) deep += "object P" + QString::number(i) + ": TTestPanel\n";
  QTest::newRow("objects nested too deeply") << deep << 130 << "nested too deeply";
  // A set element has to be an identifier, so the second bracket already ends the read and the
  // other 9998 cost nothing.
  QTest::newRow("sets nested deeply") << item + "    Options = " + QString(10000, '[') + tail << 4 << "identifier";
}

// The form starts with a name, a caption and one component, so there is something to lose. After
// the error it must be exactly as it was, whatever the file had changed before the faulty line.
void tst_FormFile::malformed()
{
  QFETCH(QString, text);
  QFETCH(int, line);
  QFETCH(QString, what);

  TTestForm form(nullptr);
  form.SetName("Original");
  form.SetCaption("orig");
  auto* existing = new TTestItem(&form);
  existing->SetName("Existing");
  try {
    ReadKept(text.toStdString(), &form, "test.form");
    QFAIL("no EReadError");
  } catch (const EReadError& e) {
    const QString message = QString::fromStdString(e.Message());
    const QString where = line ? "test.form line " + QString::number(line) + ": " : QString("test.form: ");
    QVERIFY2(message.startsWith(where), qPrintable(message));
    QVERIFY2(message.contains(what), qPrintable(message));
  }
  QCOMPARE(form.ComponentCount(), 1);
  QCOMPARE(form.Components(0), static_cast<TComponent*>(existing));
  QCOMPARE(form.GetName(), String("Original"));
  QCOMPARE(form.GetCaption(), String("orig"));
  // A root left in the loading state would keep behaving as if a read were in progress. Its Loaded
  // must not have run either, as the tree it would have relied on is gone.
  QVERIFY(!form.IsLoading());
  QVERIFY(!gLog.contains("F.Loaded"));
}

// An error in Loaded comes after the read proper is complete. It must reach the caller as the
// exception it was, without being turned into a read error with a line number, and the components
// created must still be removed.
void tst_FormFile::loadedErrorPropagates()
{
  // Item1's Loaded fails after the form's own Loaded has run.
  const String text = "object F: TTestForm\n"
                      "  object Item1: TTestItem\n"
                      "    LoadFile = '/nonexistent/x.bmp'\n"
                      "  end\n"
                      "end\n";
  TTestForm form(nullptr);
  try {
    ReadKept(text, &form, "test.form");
    QFAIL("no exception");
  } catch (const EFOpenError& e) {
    QCOMPARE(e.Message(), String("Cannot open file /nonexistent/x.bmp"));
  }
  // The form's own Loaded has already run by now, yet the item is taken away again. The check of
  // the log then proves that the failure really came from the item's Loaded.
  QCOMPARE(form.ComponentCount(), 0);
  QVERIFY(gLog.contains("Item1.Loaded"));

  // The same failure with a root the call created itself. Here the root has to disappear too, so
  // the owner ends up empty.
  TComponent owner(nullptr);
  QVERIFY_THROWS_EXCEPTION(EFOpenError, CreateKept(text, &owner));
  QCOMPARE(owner.ComponentCount(), 0);
}

void tst_FormFile::createFromText()
{
  TComponent owner(nullptr);
  TComponent* c = CreateKept("object Form2: TTestForm\n"
                                          "  Caption = 'made'\n"
                                          "  object Item1: TTestItem\n"
                                          "  end\n"
                                          "end\n",
                                          &owner);
  auto* form = dynamic_cast<TTestForm*>(c);
  QVERIFY(form);
  QCOMPARE(form->GetOwner(), &owner);
  QCOMPARE(form->GetName(), String("Form2"));
  QCOMPARE(form->GetCaption(), String("made"));
  QCOMPARE(form->ComponentCount(), 1);
  // The filter is case sensitive, so entries marked "(loading)" are not picked up by "Loaded".
  // What remains is one call for each component, root first.
  QCOMPARE(gLog.filter("Loaded"), QStringList({"Form2.Loaded", "Item1.Loaded"}));

  // Nothing is left under the owner when the read fails, whether for the root's class,
  // its name or anything inside it.
  const char* bad[] = {
      "object Form3: TNoSuchForm\nend\n",
      "object Form3: TTestAbstract\nend\n",
      "object Form2: TTestForm\nend\n",
      "object Form3: TTestForm\n  object Item1: TTestItem\n    Count = 'x'\n  end\nend\n",
  };
  // The texts fail at different stages: finding the class, creating it, giving the root a name
  // that Form2 already has under this owner, and reading a nested value. The count of 1 after each
  // is that first Form2.
  for (const char* text : bad) {
    QVERIFY_THROWS_EXCEPTION(EReadError, CreateKept(text, &owner, "bad.form"));
    QCOMPARE(owner.ComponentCount(), 1);
  }
}

// A property may follow a nested object in the file and must still go to the outer component. When
// written, it moves in front of the objects, and the note gains the Caption line that is stored
// even when empty.
void tst_FormFile::propertiesAfterNestedObjects()
{
  TTestForm form(nullptr);
  ReadKept("object F: TTestForm\n  object I: TTestNote\n    Count = 1\n  end\n  Caption = 'after'\nend\n",
                    &form);
  QCOMPARE(form.GetCaption(), String("after"));
  QCOMPARE(Q(WriteComponentText(form)), QString("object F: TTestForm\n  Caption = 'after'\n  object I: TTestNote\n    "
                                                "Count = 1\n    Caption = ''\n  end\nend\n"));
}

void tst_FormFile::classicForm()
{
  // A form as a classic design environment stores it, of a class this program does not
  // have: every value is one the layer's classes take or keep.
  const String text = FormFixture("classic.dfm");
  TForm form(nullptr);
  // AsForm is needed because the root's class is TMainForm, which is not registered. The name is
  // kept beside the form and not used for the form's own class.
  ReadKept(text, &form, "classic.dfm", AsForm());

  QCOMPARE(form.GetName(), String("MainForm"));
  QCOMPARE(form.KeptFormData()->ClassName, String("TMainForm"));
  QCOMPARE(form.GetFont()->GetCharset(), RUSSIAN_CHARSET);
  QCOMPARE(form.GetPosition(), poMainFormCenter);
  QCOMPARE(form.ClientWidth(), 472);
  QCOMPARE(form.ClientHeight(), 346);
  QCOMPARE(form.GetPixelsPerInch(), 96);
  QCOMPARE(form.GetTextHeight(), 13);
  // Values the class has no property for are kept by name in the order of the file. They have no
  // effect on the form, but the comparison of the whole text below would fail without them.
  QCOMPARE(KeptNames(&form), QStringList({"OldCreateOrder", "DesignSize"}));
  QCOMPARE(form.GetOnCreate().MethodName(), String("FormCreate"));
  // The method FormCreate belongs to a class that does not exist here. The event therefore carries
  // the name for writing but has nothing to call, and Assigned tells the two apart.
  QVERIFY(!Assigned(form.GetOnCreate()));

  auto* label = Find<TLabel>(form, "LabelTitle");
  QCOMPARE(label->GetCaption(), String("Склад"));
  QCOMPARE(label->GetColor(), clInfoBk);
  QCOMPARE(label->GetFont()->GetCharset(), SHIFTJIS_CHARSET);
  QCOMPARE(label->GetFont()->GetColor(), clHotLight);
  QCOMPARE(Find<TEdit>(form, "EditFilter")->GetColor(), clCream);
  QCOMPARE(KeptNames(Find<TEdit>(form, "EditFilter")), QStringList({"ExplicitWidth"}));
  QCOMPARE(Find<TPanel>(form, "PanelButtons")->GetColor(), clGradientInactiveCaption);
  QCOMPARE(KeptNames(Find<TPanel>(form, "PanelButtons")), QStringList({"DesignSize"}));
  QCOMPARE(KeptNames(Find<TButton>(form, "ButtonRefresh")), QStringList({"ExplicitLeft"}));
  QCOMPARE(Find<TMemo>(form, "MemoNotes")->GetColor(), clMoneyGreen);
  QCOMPARE(Find<TColorDialog>(form, "DialogColor")->GetColor(), clSkyBlue);
  QCOMPARE(Find<TSpeedButton>(form, "SpeedAdd")->GetGlyph()->GetPixel(0, 1), clRed);
  // Components that do not show at run time have no Left and Top of their own. The file's values
  // are held as design positions, and they must come back for the text to match.
  for (const auto& [name, left, top] : std::vector<std::tuple<const char*, int, int>>{
           {"TimerRefresh", 216, 152}, {"DialogExport", 248, 152}, {"DialogColor", 280, 152}}) {
    QCOMPARE(form.FindComponent(name)->GetDesignLeft(), left);
    QCOMPARE(form.FindComponent(name)->GetDesignTop(), top);
  }

  QCOMPARE(Q(WriteComponentText(form)), Q(text));
  // The binary form is checked in two ways: parsed on its own it must give the same text, and read
  // into a second form it must give the same components, kept values included. A value dropped by
  // the binary writer fails the first, one misread fails the second.
  const String binary = WriteComponentBinary(form);
  QCOMPARE(Q(FormToText(ParseForm(binary))), Q(text));
  TForm again(nullptr);
  ReadKept(binary, &again, "classic.bin", AsForm());
  QCOMPARE(Q(WriteComponentText(again)), Q(text));

  // What a class keeps must be of the kind that class stores.
  try {
    // A value that is merely kept is still checked for its shape. One integer where two are needed
    // is an error with line and property, so a damaged value is not carried on silently.
    TForm bad(nullptr);
    ReadKept("object F: TForm\n  DesignSize = (1)\nend\n", &bad, "bad.dfm");
    QFAIL("no EReadError");
  } catch (const EReadError& e) {
    QCOMPARE(Q(e.Message()),
             QString("bad.dfm line 2: Invalid property value (1) for DesignSize: a list of two integers expected"));
  }
}

void tst_FormFile::classicValues_data()
{
  QTest::addColumn<QString>("assignment"); // on a form
  QTest::addColumn<QString>("written");    // empty: the assignment itself; "-": nothing

  QTest::newRow("charset by name") << "Font.Charset = OEM_CHARSET"
                                   << "";
  // A number that has a name comes back as the name. The next row's 3 has none and stays a number.
  QTest::newRow("charset by number") << "Font.Charset = 238"
                                     << "Font.Charset = EASTEUROPE_CHARSET";
  QTest::newRow("charset without a name") << "Font.Charset = 3"
                                          << "";
  // 129 has two accepted names, and the writer has to settle on one of them: HANGEUL_CHARSET.
  QTest::newRow("other spelling of 129") << "Font.Charset = HANGUL_CHARSET"
                                         << "Font.Charset = HANGEUL_CHARSET";
  for (const char* c : {"ANSI_CHARSET", "DEFAULT_CHARSET", "SYMBOL_CHARSET", "MAC_CHARSET", "SHIFTJIS_CHARSET",
                        "HANGEUL_CHARSET", "JOHAB_CHARSET", "GB2312_CHARSET", "CHINESEBIG5_CHARSET", "GREEK_CHARSET",
                        "TURKISH_CHARSET", "VIETNAMESE_CHARSET", "HEBREW_CHARSET", "ARABIC_CHARSET", "BALTIC_CHARSET",
                        "RUSSIAN_CHARSET", "THAI_CHARSET", "EASTEUROPE_CHARSET"})
    QTest::newRow(c) << QString("Font.Charset = ") + c << "";
  for (const char* c : {"clBlack",
                        "clMaroon",
                        "clGreen",
                        "clOlive",
                        "clNavy",
                        "clPurple",
                        "clTeal",
                        "clGray",
                        "clSilver",
                        "clRed",
                        "clLime",
                        "clYellow",
                        "clBlue",
                        "clFuchsia",
                        "clAqua",
                        "clWhite",
                        "clMoneyGreen",
                        "clSkyBlue",
                        "clCream",
                        "clMedGray",
                        "clNone",
                        "clDefault",
                        "clScrollBar",
                        "clBackground",
                        "clActiveCaption",
                        "clInactiveCaption",
                        "clMenu",
                        "clWindow",
                        "clWindowFrame",
                        "clMenuText",
                        "clWindowText",
                        "clCaptionText",
                        "clActiveBorder",
                        "clInactiveBorder",
                        "clAppWorkSpace",
                        "clHighlight",
                        "clHighlightText",
                        "clBtnShadow",
                        "clGrayText",
                        "clBtnText",
                        "clInactiveCaptionText",
                        "clBtnHighlight",
                        "cl3DDkShadow",
                        "cl3DLight",
                        "clInfoText",
                        "clInfoBk",
                        "clHotLight",
                        "clGradientActiveCaption",
                        "clGradientInactiveCaption",
                        "clMenuHighlight",
                        "clMenuBar"})
    QTest::newRow(c) << QString("Color = ") + c << "";
  QTest::newRow("clBtnFace, always stored for a form") << "Color = clBtnFace"
                                                       << "";
  // clLtGray and clSilver are names of the same value, as are clDkGray and clGray in the next row.
  // The component holds just the value, so the spelling of the file is lost and the main name is
  // written.
  QTest::newRow("clLtGray") << "Color = clLtGray"
                            << "Color = clSilver";
  QTest::newRow("clDkGray") << "Color = clDkGray"
                            << "Color = clGray";
  // The number is -2147483648 + 30: the top bit marks a system colour and the rest is its index.
  // It must be recognized as such and given the name clMenuBar.
  QTest::newRow("system colour by number") << "Color = -2147483618"
                                           << "Color = clMenuBar";
  for (const char* p : {"poDefault", "poDefaultPosOnly", "poDefaultSizeOnly", "poScreenCenter", "poDesktopCenter",
                        "poMainFormCenter", "poOwnerFormCenter"})
    QTest::newRow(p) << QString("Position = ") + p << "";
  QTest::newRow("poDesigned, the default") << "Position = poDesigned"
                                           << "-";
  QTest::newRow("OldCreateOrder") << "OldCreateOrder = True"
                                  << "";
  QTest::newRow("ExplicitLeft") << "ExplicitLeft = -3"
                                << "";
  QTest::newRow("DesignSize") << "DesignSize = (\n    571\n    384)"
                              << "";
}

void tst_FormFile::classicValues()
{
  QFETCH(QString, assignment);
  QFETCH(QString, written);
  if (written.isEmpty()) written = assignment;
  TForm form(nullptr);
  ReadKept("object F: TForm\n  " + assignment.toStdString() + "\nend\n", &form, "row.dfm");
  const QString out = Q(WriteComponentText(form));
  const QString name = assignment.section(" = ", 0, 0);
  // The line break and the two blanks make sure that a property of the root itself is found and
  // not the end of a longer name. Adding 3 to the position skips them, so the comparison starts at
  // the property name.
  const qsizetype at = out.indexOf("\n  " + name + " = ");
  if (written == "-") {
    QVERIFY2(at < 0, qPrintable(out));
    return;
  }
  QVERIFY2(at >= 0, qPrintable(out));
  // Compares as many characters as were expected, line breaks included. A value over several
  // lines, such as DesignSize, is therefore checked completely.
  QCOMPARE(out.mid(at + 3, written.size()), written);
}

// The rows differ in which sizes the file gives and in what order, and both must come back. The
// last row gives none, and then none may be written although the form has a size.
void tst_FormFile::formSizeAsStored_data()
{
  QTest::addColumn<QStringList>("stored");

  // A form file holds the outer or the client size, or both, and some environments
  // leave PixelsPerInch out: what was read is what is written.
  QTest::newRow("client size") << QStringList{"ClientHeight = 200", "ClientWidth = 300", "TextHeight = 13"};
  QTest::newRow("outer size") << QStringList{"Width = 308", "Height = 227", "PixelsPerInch = 96", "TextHeight = 13"};
  QTest::newRow("both") << QStringList{"Width = 308", "Height = 227", "ClientHeight = 200", "ClientWidth = 300"};
  QTest::newRow("none") << QStringList();
}

void tst_FormFile::formSizeAsStored()
{
  QFETCH(QStringList, stored);
  const QStringList names{"Width", "Height", "ClientHeight", "ClientWidth", "PixelsPerInch", "TextHeight"};
  String text = "object F: TForm\n";
  for (const QString& line : stored) text += "  " + line.toStdString() + "\n";
  text += "end\n";
  TForm form(nullptr);
  ReadKept(text, &form, "size.dfm");
  QCOMPARE(LinesOf(WriteComponentText(form), names), stored);

  // A size changed since is written, whichever way the file had it.
  form.SetClientWidth(400);
  // A change to the client width changes the outer width too, by the same 8 pixels that separate
  // 300 from 308 in the rows above: 400 + 8 = 408. Both lines are now written in every row, even
  // where the file had just one of them or neither.
  QVERIFY(LinesOf(WriteComponentText(form), names).contains("ClientWidth = 400"));
  QVERIFY(LinesOf(WriteComponentText(form), names).contains("Width = 408"));

  // A form made in code stores them all.
  TForm made(nullptr);
  // With no file behind it there is no choice of sizes to respect, so all six names must appear.
  QCOMPARE(LinesOf(WriteComponentText(made), names).size(), names.size());
}

// A bitmap's data begins with its length, and two ways of counting it are in use. The way found in
// the file is remembered as long as the picture is unchanged.
void tst_FormFile::bitmapLengthCountingItself()
{
  // One environment writes the length of bitmap data counting its own four bytes: such
  // a bitmap is written back so, until it changes.
  const String text = FormFixture("crossplatform.dfm");
  TForm form(nullptr);
  ReadKept(text, &form, "crossplatform.dfm", AsForm());
  auto* button = Find<TSpeedButton>(form, "ButtonOpen");
  QCOMPARE(button->GetGlyph()->Width(), 4);
  QCOMPARE(button->GetGlyph()->GetPixel(1, 0), clLime);
  QCOMPARE(Q(WriteComponentText(form)), Q(text));

  // After the change the length is written in the ordinary way, without its own four bytes: 7E 00
  // 00 00 is 126 with the lowest byte first, and the bitmap itself follows with 42 4D.
  button->GetGlyph()->SetPixel(0, 0, clBlue);
  const QString out = Q(WriteComponentText(form));
  QVERIFY2(out.contains("Glyph.Data = {\n      7E000000424D"), qPrintable(out));

  // A length that fits neither way is an error naming both.
  try {
    TForm bad(nullptr);
    // The length says 5 and two bytes follow. Counted without itself it should be 2, counted with
    // itself 6, so neither reading fits.
    ReadKept("object F: TForm\n  object B: TSpeedButton\n    Glyph.Data = {05000000424D}\n  end\nend\n", &bad,
                      "bad.dfm");
    QFAIL("no EReadError");
  } catch (const EReadError& e) {
    QCOMPARE(Q(e.Message()), QString("bad.dfm line 3: Bitmap data length 5 does not match its 2 bytes"));
  }
}

void tst_FormFile::valueErrors_data()
{
  QTest::addColumn<QString>("assignment");
  QTest::addColumn<QString>("message"); // after "test.form line 3: "

  QTest::newRow("string for integer") << "Count = 'x'"
                                      << "Invalid property value 'x' for Count: an integer expected";
  QTest::newRow("float for integer") << "Count = 0.1"
                                     << "Invalid property value 0.100000000000000000 for Count: an integer expected";
  QTest::newRow("integer for string") << "Caption = 12"
                                      << "Invalid property value 12 for Caption: a string expected";
  QTest::newRow("unknown colour") << "Color = clPlaid"
                                  << "Invalid value clPlaid for property Color";
  QTest::newRow("unknown enumeration value") << "Align = taSideways"
                                             << "Invalid value taSideways for property Align";
  QTest::newRow("number for Boolean") << "Enabled = 1"
                                      << "Invalid property value 1 for Enabled: True or False expected";
  // The message quotes the whole list but names the inner property Strings, because that is the
  // one whose value was wrong. Errors about an unknown name give the full path in brackets
  // instead, as in I.Font.Pitch.
  QTest::newRow("numbers for lines") << "Lines.Strings = (1 2)"
                                     << "Invalid property value (1 2) for Strings: a list of strings expected";
  QTest::newRow("charset out of range") << "Font.Charset = 300"
                                        << "300 is not within the valid range 0..255 of property Charset";
  QTest::newRow("string for an event") << "OnClick = 'x'"
                                       << "Event OnClick expects the name of a method of TTestForm, not 'x'";
  QTest::newRow("unknown property") << "Foo = 1.5s"
                                    << "Unknown property 'Foo' of TTestItem (in I.Foo)";
  QTest::newRow("unknown sub-property") << "Font.Pitch = fpFixed"
                                        << "Unknown property 'Pitch' of TFont (in I.Font.Pitch)";
}

// Compares the complete message and not a part of it, so a change of wording in the reader has to
// be followed in the rows. The item was already created when its property failed, and the count of
// 0 shows that it was removed.
void tst_FormFile::valueErrors()
{
  // Errors name the file, the line, the property and the value.
  QFETCH(QString, assignment);
  QFETCH(QString, message);
  TTestForm form(nullptr);
  try {
    ReadKept("object F: TTestForm\n  object I: TTestItem\n    " + assignment.toStdString() + "\n  end\nend\n",
                      &form, "test.form");
    QFAIL("no EReadError");
  } catch (const EReadError& e) {
    QCOMPARE(Q(e.Message()), "test.form line 3: " + message);
  }
  QCOMPARE(form.ComponentCount(), 0);
}

void tst_FormFile::binaryForms()
{
  TTestForm form(nullptr);
  form.SetName("Form1");
  form.SetCaption("Grüße");
  auto* panel = new TTestPanel(&form);
  panel->SetName("Panel1");
  panel->SetColor(clMoneyGreen);
  auto* item = new TTestItem(&form);
  item->SetName("Item1");
  item->SetParentComponent(panel);
  item->GetLines()->Assign(std::vector<String>{"a", "b"});
  item->SetOnClick(form.ClassInfo().FindMethod("ButtonClick")->Bind(form));

  const String binary = WriteComponentBinary(form);
  QCOMPARE(Q(binary.substr(0, 4)), QString("TPF0"));
  TTestForm copy(nullptr);
  // The same read function takes both formats and recognizes the binary one from the data. The
  // tree is compared as well as the text, so a value changed on the way cannot hide behind a
  // matching output.
  ReadKept(binary, &copy, "form.bin");
  QCOMPARE(DescribeTree(copy), DescribeTree(form));
  QCOMPARE(Q(WriteComponentText(copy)), Q(WriteComponentText(form)));

  TComponent owner(nullptr);
  QVERIFY(dynamic_cast<TTestForm*>(CreateKept(binary, &owner, "form.bin")));

  // Errors in a binary file name the byte offset where the property starts.
  const String bad = FormToBinary(ParseForm("object F: TTestForm\n  Count = 1\nend\n"));
  try {
    TTestForm target(nullptr);
    ReadKept(bad, &target, "bad.bin");
    QFAIL("no EReadError");
  } catch (const EReadError& e) {
    // The signature takes 4 bytes, the class name 1 + 9 and the object name 1 + 1, which puts the
    // first property at offset 16.
    QCOMPARE(Q(e.Message()), QString("bad.bin offset 16: Unknown property 'Count' of TTestForm (in F.Count)"));
  }
}

// Reads one file three times: without a handler, with one that accepts some problems, and with one
// that accepts them all. The first two must leave the form untouched, the third must lose nothing
// of the file.
void tst_FormFile::forgivingRead()
{
  const String text = FormFixture("unknown.dfm");

  // Strict by default: the first unknown ends the read and nothing is left of it.
  TForm strict(nullptr);
  strict.SetName("Before");
  try {
    ReadKept(text, &strict, "unknown.dfm", AsForm());
    QFAIL("no EReadError");
  } catch (const EReadError& e) {
    QCOMPARE(Q(e.Message()),
             QString("unknown.dfm line 4: Unknown property 'BorderIcons' of TForm (in OrdersForm.BorderIcons)"));
  }
  QCOMPARE(strict.ComponentCount(), 0);
  QCOMPARE(strict.GetName(), String("Before"));
  QVERIFY(!strict.KeptFormData());

  // A handler that lets some go and not others: the read ends at the first it keeps.
  TFormReadOptions some = AsForm();
  QStringList asked;
  // The reader asks before it gives up, and Handled decides whether it goes on. Unknown properties
  // are let go here, and the first unknown class is not, so TStringGrid is the last name asked
  // about and the read ends with the error.
  some.OnError = [&](const TFormSkip& Skip, bool& Handled) {
    asked << Q(Skip.Name);
    Handled = Skip.Kind == TFormSkipKind::UnknownProperty;
  };
  QVERIFY_THROWS_EXCEPTION(EReadError, ReadKept(text, &strict, "unknown.dfm", some));
  QCOMPARE(asked, QStringList({"BorderIcons", "BorderStyle", "Font.Pitch", "Menu", "TStringGrid"}));
  QCOMPARE(strict.ComponentCount(), 0);

  // Forgiving: each skip is reported, and kept.
  std::vector<TFormSkip> report;
  TForm form(nullptr);
  ReadKept(text, &form, "unknown.dfm", ForgivingRead(report, &TForm::StaticClassInfo()));
  QStringList skipped;
  for (const TFormSkip& s : report) {
    // Indexed by the number of the kind, so the words have to stand in the order of the
    // enumeration.
    const char* kinds[] = {"property", "class", "method"};
    skipped << QString("%1 %2 %3 %4").arg(kinds[int(s.Kind)]).arg(s.Line).arg(Q(s.Object), Q(s.Name));
    QCOMPARE(Q(s.SourceName), QString("unknown.dfm"));
  }
  QCOMPARE(skipped,
           QStringList({"property 4 OrdersForm BorderIcons", "property 5 OrdersForm BorderStyle",
                        "property 14 OrdersForm Font.Pitch", "property 16 OrdersForm Menu", "class 21 Grid TStringGrid",
                        "property 49 ButtonOK Default", "property 50 ButtonOK ModalResult",
                        "class 54 ListCustomers TListView", "property 76 ButtonCancel Cancel",
                        "property 78 ButtonCancel ModalResult", "class 81 MainMenu1 TMainMenu"}));
  QCOMPARE(Q(report[4].Message), QString("unknown.dfm line 21: Class TStringGrid not found"));

  // What it could apply it did; what it could not it writes back where it stood.
  QCOMPARE(form.ComponentCount(), 3);
  QCOMPARE(Find<TButton>(form, "ButtonOK")->GetCaption(), String("OK"));
  QCOMPARE(form.FindComponent("TimerIdle")->GetDesignLeft(), 72);
  // A skipped object is kept as a whole. What is nested in it is neither created nor reported
  // separately, so GridHint is no component here but is still part of the written text.
  QVERIFY(!form.FindComponent("GridHint")); // inside the skipped grid
  QCOMPARE(form.KeptFormData()->Objects.size(), std::size_t(3));
  QCOMPARE(Q(WriteComponentText(form)), Q(text));
  QCOMPARE(Q(FormToText(ParseForm(WriteComponentBinary(form)))), Q(text));
}

// Another environment stores a class's properties in an order of its own: written in
// the table's order, a form read and saved again changed all the same.
void tst_FormFile::writtenInTheOrderOfTheFile()
{
  const String text = "object F: TTestForm\n"
                      "  Caption = ''\n"
                      "  object I: TTestNote\n"
                      "    OnClick = ButtonClick\n"
                      "    Caption = 'c'\n"
                      "  end\n"
                      "end\n";
  TTestForm form(nullptr);
  ReadKept(text, &form, "order.form");
  // The note's table would put Caption before OnClick. The file had them the other way round, and
  // that order wins as long as the values come from it.
  QCOMPARE(Q(WriteComponentText(form)), Q(text));
  // A value the file did not hold follows the one before it in the table.
  Find<TTestNote>(form, "I")->SetCount(5);
  // Count stands first in the note's table, so there is nothing for it to follow and it goes to
  // the top. The two lines from the file keep their own order below it.
  QCOMPARE(Q(WriteComponentText(form)), QString("object F: TTestForm\n"
                                                "  Caption = ''\n"
                                                "  object I: TTestNote\n"
                                                "    Count = 5\n"
                                                "    OnClick = ButtonClick\n"
                                                "    Caption = 'c'\n"
                                                "  end\n"
                                                "end\n"));
}

void tst_FormFile::keptInPlace()
{
  const String text = "object F: TTestForm\n"
                      "  Caption = ''\n"
                      "  object I: TTestNote\n"
                      "    Count = 3\n"
                      "    Foo = 1\n"
                      "    Caption = 'c'\n"
                      "    Bar = 2\n"
                      "  end\n"
                      "  object U1: TUnknown\n"
                      "  end\n"
                      "  object J: TTestNote\n"
                      "    Caption = ''\n"
                      "  end\n"
                      "  object U2: TUnknown\n"
                      "  end\n"
                      "end\n";
  std::vector<TFormSkip> report;
  TTestForm form(nullptr);
  ReadKept(text, &form, "kept.form", ForgivingRead(report));
  // Four entries: the properties Foo and Bar and the objects U1 and U2. The comparison that
  // follows shows that each is written between the same neighbours as before.
  QCOMPARE(report.size(), std::size_t(4));
  QCOMPARE(Q(WriteComponentText(form)), Q(text));

  // Kept values follow the nearest value before them that is still written, kept
  // objects the nearest object before them; new components come last.
  Find<TTestNote>(form, "I")->SetCount(0);
  // J was the object in front of U2. With it gone, U2 has to fall back to the nearest one still
  // there, which is U1.
  delete form.FindComponent("J");
  auto* k = new TTestNote(&form);
  k->SetName("K");
  // Count is now at its default and no longer written, so Foo, which stood behind it, moves to the
  // top of the note. Bar still follows Caption, and K, unknown to the file, comes after the kept
  // objects.
  QCOMPARE(Q(WriteComponentText(form)), QString("object F: TTestForm\n"
                                                "  Caption = ''\n"
                                                "  object I: TTestNote\n"
                                                "    Foo = 1\n"
                                                "    Caption = 'c'\n"
                                                "    Bar = 2\n"
                                                "  end\n"
                                                "  object U1: TUnknown\n"
                                                "  end\n"
                                                "  object U2: TUnknown\n"
                                                "  end\n"
                                                "  object K: TTestNote\n"
                                                "    Caption = ''\n"
                                                "  end\n"
                                                "end\n"));

  // Whoever drops a kept object drops it from the file.
  auto& objects = form.KeptFormData()->Objects;
  // The kept objects are in the order of the file, so the first is U1. The list is all that holds
  // it, and taking it out is enough to remove it from the output.
  objects.erase(objects.begin());
  QVERIFY(!Q(WriteComponentText(form)).contains("U1"));
}

void tst_FormFile::foreignRoot()
{
  // TForm1 is a program's own class, not registered here.
  const String text = "object Form1: TForm1\n"
                      "  Left = 0\n"
                      "  Top = 0\n"
                      "  Caption = 'Form1'\n"
                      "  Color = clBtnFace\n"
                      "  Font.Charset = DEFAULT_CHARSET\n"
                      "  Font.Color = clWindowText\n"
                      "  Font.Height = -11\n"
                      "  Font.Name = 'MS Sans Serif'\n"
                      "  Font.Style = []\n"
                      "  OnCreate = FormCreate\n"
                      "  object Button1: TButton\n"
                      "    Left = 8\n"
                      "    Top = 8\n"
                      "    Width = 75\n"
                      "    Height = 25\n"
                      "    Caption = 'Go'\n"
                      "    TabOrder = 0\n"
                      "    OnClick = Button1Click\n"
                      "  end\n"
                      "end\n";
  // Without a root class in the options the file's class must fit the form given. TForm1 does not,
  // and the message names both classes and the line of the header.
  TForm strict(nullptr);
  try {
    ReadKept(text, &strict, "unit1.dfm");
    QFAIL("no EReadError");
  } catch (const EReadError& e) {
    QCOMPARE(Q(e.Message()), QString("unit1.dfm line 1: Expected an object of class TForm but found TForm1"));
  }

  TForm form(nullptr);
  ReadKept(text, &form, "unit1.dfm", AsForm());
  QCOMPARE(form.ClassName(), String("TForm"));
  QCOMPARE(form.KeptFormData()->ClassName, String("TForm1"));
  auto* button = Find<TButton>(form, "Button1");
  // The event remembers the method name from the file without having code to run. Clicking the
  // button must do nothing, and the name must still be written back.
  QCOMPARE(button->GetOnClick().MethodName(), String("Button1Click"));
  QVERIFY(!Assigned(button->GetOnClick()));
  button->Click(); // bound by name only: nothing runs
  QCOMPARE(Q(WriteComponentText(form)), Q(text));

  TComponent owner(nullptr);
  // The root class also works when the root has to be created: the result is a plain TForm that
  // writes itself as TForm1.
  TComponent* made = CreateKept(text, &owner, "unit1.dfm", AsForm());
  QCOMPARE(made->ClassName(), String("TForm"));
  QCOMPARE(Q(WriteComponentText(*made)), Q(text));
  QVERIFY_THROWS_EXCEPTION(EReadError, CreateKept(text, &owner, "unit1.dfm"));
  QCOMPARE(owner.ComponentCount(), 1);

  // A registered root whose file names a method it lacks: strict, an error; forgiving,
  // the binding is kept by name.
  const String unknownMethod = "object F: TTestForm\n  Caption = ''\n  object I: TTestNote\n    Caption = ''\n"
                               "    OnClick = NoSuchHandler\n  end\nend\n";
  std::vector<TFormSkip> report;
  TTestForm testForm(nullptr);
  // In contrast to TForm1 above, the root's class is known here and so are its methods, which
  // makes a missing one a problem to report. The forgiving read reports it and binds the event by
  // name, so the line is not lost.
  ReadKept(unknownMethod, &testForm, "m.form", ForgivingRead(report));
  QCOMPARE(report.size(), std::size_t(1));
  QCOMPARE(report[0].Kind, TFormSkipKind::UnknownMethod);
  QCOMPARE(Q(report[0].Message),
           QString("m.form line 5: Unknown method 'NoSuchHandler' of TTestForm for event OnClick (in I.OnClick)"));
  QCOMPARE(Find<TTestNote>(testForm, "I")->GetOnClick().MethodName(), String("NoSuchHandler"));
  QCOMPARE(Q(WriteComponentText(testForm)), Q(unknownMethod));
}

void tst_FormFile::inheritedObjects()
{
  // The components of an ancestor form exist before its descendant's file is read.
  TTestForm form(nullptr);
  auto* existing = new TTestNote(&form);
  existing->SetName("Existing");
  existing->SetCount(1);
  const String text = "inherited F: TTestForm\n"
                      "  Caption = ''\n"
                      "  inherited Existing: TTestNote\n"
                      "    Count = 5\n"
                      "    Caption = ''\n"
                      "  end\n"
                      "  inherited Fresh: TTestNote [1]\n"
                      "    Caption = ''\n"
                      "  end\n"
                      "end\n";
  ReadKept(text, &form, "inherited.form");
  // Two and not three: the entry for Existing went to the component that was already there, while
  // Fresh, which had no counterpart, was created although its header also says inherited.
  QCOMPARE(form.ComponentCount(), 2);
  QCOMPARE(existing->GetCount(), 5);
  // The [1] behind the class name is kept as a position for writing. It does not move the
  // component, and without it the text could not be reproduced.
  QCOMPARE(form.FindComponent("Fresh")->KeptFormData()->ChildPos, std::optional<std::int64_t>(1));
  QCOMPARE(Q(WriteComponentText(form)), Q(text));

  // A failed read gives the ancestor's component its values back.
  QVERIFY_THROWS_EXCEPTION(EReadError, ReadKept("inherited F: TTestForm\n  inherited Existing: TTestNote\n"
                                                         "    Count = 7\n    Caption = 5\n  end\nend\n",
                                                         &form, "bad.form"));
  // Count = 7 was already applied when the wrong caption value ended the read. The 5 is the value
  // from the read before it, not the 1 the component was made with.
  QCOMPARE(existing->GetCount(), 5);
  try {
    // An inherited entry must agree with the class of the component it continues. It is neither
    // replaced nor read as something else, and the message names both classes.
    ReadKept("inherited F: TTestForm\n  inherited Existing: TTestPanel\n  end\nend\n", &form, "bad.form");
    QFAIL("no EReadError");
  } catch (const EReadError& e) {
    QCOMPARE(Q(e.Message()), QString("bad.form line 2: Component Existing is a TTestNote, not a TTestPanel"));
  }
}

// A program that reads forms has no palette: RegisterComponents tells it to use
// RegisterClass, and registers nothing.
void tst_FormFile::registerComponentsOutsideADesignHost()
{
  QVERIFY(!RegisterComponentsProc);
  // Taken out first, so that the lookup after the failed call means something: had the class still
  // been registered, it would be found whether or not RegisterComponents did anything.
  UnRegisterClass(TTestItem::StaticClassInfo());
  try {
    RegisterComponents("Samples", {&TTestItem::StaticClassInfo()});
    QFAIL("no exception");
  } catch (const EComponentError& e) {
    QVERIFY2(e.Message().find("RegisterClass") != String::npos, e.what());
  }
  QVERIFY(!FindClass("TTestItem"));
  // The other tests and cleanupTestCase count on the class being registered, so it is put back.
  RegisterClass(TTestItem::StaticClassInfo());
}

// The layer's own classes are found by the names form files give them, in any case.
void tst_FormFile::layerClassesByName_data()
{
  QTest::addColumn<QString>("name");
  // The class information is passed as an untyped pointer and compared by address. The lookup has
  // to return the very object the class itself uses, and an equal name would not be enough.
  QTest::addColumn<const void*>("expected");
  for (const TClassInfo* cls :
       {&TForm::StaticClassInfo(), &TPanel::StaticClassInfo(), &TEdit::StaticClassInfo(),
        &TSpeedButton::StaticClassInfo(), &TTimer::StaticClassInfo(), &TLabel::StaticClassInfo(),
        &TButton::StaticClassInfo(), &TCheckBox::StaticClassInfo(), &TMemo::StaticClassInfo(),
        &TOpenDialog::StaticClassInfo(), &TSaveDialog::StaticClassInfo(), &TColorDialog::StaticClassInfo(),
        &TFontDialog::StaticClassInfo()}) {
    const String name = cls->Name();
    QTest::newRow(name.c_str()) << QString::fromStdString(name) << static_cast<const void*>(cls);
    QTest::newRow((name + " in upper case").c_str())
        << QString::fromStdString(UpperCase(name)) << static_cast<const void*>(cls);
  }
}

void tst_FormFile::layerClassesByName()
{
  QFETCH(QString, name);
  QFETCH(const void*, expected);
  // initTestCase registers none of these classes, so finding them shows that the layer makes its
  // own classes known without help from the program.
  QCOMPARE(static_cast<const void*>(FindClass(name.toStdString())), expected);
}

void tst_FormFile::keptDataOnlyWhenAsked()
{
  // An application's read keeps nothing of the file; a keeping read keeps the file too,
  // and writes it back as it was.
  const String text = "object F: TForm\r\n  OldCreateOrder = False\r\n  Caption = 'x'\r\n  Position = poDesigned\r\nend\r\n";
  TForm plain(nullptr);
  // Calls the reader directly, because ReadKept would switch the keeping on. OldCreateOrder is
  // accepted here too, but nothing of it remains with the form.
  ReadComponent(text, &plain, "f.dfm", AsForm());
  QVERIFY(!plain.KeptFormData());
  TForm kept(nullptr);
  ReadKept(text, &kept, "f.dfm", AsForm());
  QVERIFY(kept.KeptFormData() && kept.KeptFormData()->File);
  // WriteComponentFile gives back the file and not just the values: the CRLF line ends stay, and
  // so does the Position line, which states the default and would be left out of a text written
  // from the values.
  QCOMPARE(WriteComponentFile(kept), text);
  kept.SetCaption("y");
  // The caption's line is the one difference. All other lines, unknown ones included, are those of
  // the file.
  QCOMPARE(WriteComponentFile(kept), "object F: TForm\r\n  OldCreateOrder = False\r\n  Caption = 'y'\r\n  Position = poDesigned\r\nend\r\n");
}

void tst_FormFile::valueOutsideItsTypeKeptInAForgivingRead()
{
  const String text = "object F: TForm\n  Color = clForm\n  Font.Charset = fcsLatin1\n  Caption = 'x'\nend\n";
  TForm strict(nullptr);
  // Without a handler a value its property cannot take ends the read, just as an unknown property
  // does.
  QVERIFY_THROWS_EXCEPTION(EReadError, ReadComponent(text, &strict, "f.dfm", AsForm()));

  std::vector<TFormSkip> skipped;
  TForm form(nullptr);
  // The options come from ForgivingRead alone and do not pass through ReadKept, so the checks
  // below also show that a forgiving read keeps what it skips.
  ReadComponent(text, &form, "f.dfm", ForgivingRead(skipped, &TForm::StaticClassInfo()));
  QCOMPARE(skipped.size(), std::size_t(2));
  QCOMPARE(skipped[0].Kind, TFormSkipKind::InvalidValue);
  QCOMPARE(skipped[0].Line, 2);
  QCOMPARE(skipped[0].Name, String("Color"));
  QCOMPARE(skipped[1].Name, String("Font.Charset"));
  QVERIFY2(skipped[0].Message.find("f.dfm line 2: ") == 0, skipped[0].Message.c_str());
  // The component keeps its own values; the file's are written back in their places.
  const TForm fresh(nullptr);
  // The comparison is with a new form and not with a fixed colour, so it states exactly that the
  // rejected value changed nothing. The caption after it shows that reading went on.
  QCOMPARE(form.GetColor(), fresh.GetColor());
  QCOMPARE(form.GetCaption(), String("x"));
  const String written = WriteComponentText(form);
  QVERIFY2(written.find("  Color = clForm\n") != String::npos, written.c_str());
  QVERIFY2(written.find("  Font.Charset = fcsLatin1\n") != String::npos, written.c_str());
  // A form's colour is normally always stored. Here the kept line stands for it, and writing the
  // form's own colour as well would give the property twice.
  QCOMPARE(written.find("Color = clBtnFace"), String::npos);
  // Changed, the new value takes the kept one's place.
  form.SetColor(clRed);
  const String changed = WriteComponentText(form);
  QVERIFY2(changed.find("  Color = clRed\n") != String::npos, changed.c_str());
  // The kept value has to go once the property is set, or the next read would meet both. The
  // charset was not touched and must stay.
  QCOMPARE(changed.find("clForm"), String::npos);
  QVERIFY(changed.find("  Font.Charset = fcsLatin1\n") != String::npos);
}

void tst_FormFile::objectThatCannotStandThereKeptInAForgivingRead()
{
  // Other libraries let any control hold others; a label here holds none.
  const String text = "object F: TForm\n  object L: TLabel\n    Caption = 'x'\n    object E: TEdit\n      Left = 3\n"
                      "    end\n  end\nend\n";
  TForm strict(nullptr);
  QVERIFY_THROWS_EXCEPTION(EReadError, ReadComponent(text, &strict, "f.fmx", AsForm()));
  // The label itself was fine and had been created before the object inside it failed. It must be
  // removed along with the rest.
  QCOMPARE(strict.ComponentCount(), 0);
  std::vector<TFormSkip> skipped;
  TForm form(nullptr);
  ReadComponent(text, &form, "f.fmx", ForgivingRead(skipped, &TForm::StaticClassInfo()));
  // One report for the misplaced object, at the line of its header. The properties inside it are
  // not reported, since the object is set aside as a whole.
  QCOMPARE(skipped.size(), std::size_t(1));
  QCOMPARE(skipped[0].Kind, TFormSkipKind::Misplaced);
  QCOMPARE(skipped[0].Line, 4);
  QVERIFY(Find<TLabel>(form, "L"));
  QVERIFY(!form.FindComponent("E"));
  // The edit is no component of the form but is still written inside the label, where the file had
  // it.
  QCOMPARE(WriteComponentFile(form), text);
}

QTEST_MAIN(tst_FormFile)
#include "tst_formfile.moc"
