#include <QtTest>

#include <memory>

#include "bitmap.h"
#include "formfile.h"
#include "graphics.h"
#include "package.h"
#include "stringlist.h"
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
const TEnumNames kAlignNames{{{taNone, "taNone"}, {taTop, "taTop"}, {taBottom, "taBottom"}}};

enum TTestOption { toFirst, toSecond, toThird };
using TTestOptions = unsigned;
const TEnumNames kOptionNames{{{toFirst, "toFirst"}, {toSecond, "toSecond"}, {toThird, "toThird"}}};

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
  void SetCaption(const String& Value)
  {
    FCaption = Value;
    Log(this, "Caption");
  }
  void Loaded() override
  {
    TComponent::Loaded();
    Log(this, "Loaded");
  }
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
  TFont* GetFont() const { return FFont.get(); }
  TStrings* GetLines() const { return FLines.get(); }
  TBitmap* GetGlyph() const { return FGlyph.get(); }
  // A bitmap file loaded into Glyph by Loaded.
  String GetLoadFile() const { return FLoadFile; }
  void SetLoadFile(const String& Value) { FLoadFile = Value; }
  TNotifyEvent GetOnClick() const { return FOnClick; }
  void SetOnClick(TNotifyEvent Value) { FOnClick = std::move(Value); }

  TComponent* GetParentComponent() const override { return FParent.Get(); }
  void SetParentComponent(TComponent* Value) override;
  void Loaded() override
  {
    TComponent::Loaded();
    Log(this, "Loaded");
    if (!FLoadFile.empty()) FGlyph->LoadFromFile(FLoadFile);
  }

private:
  int FCount = kDefaultCount;
  bool FEnabled = kDefaultEnabled;
  String FCaption;
  TTestAlign FAlign = kDefaultAlign;
  TTestOptions FOptions = kDefaultOptions;
  TColor FColor = kDefaultColor;
  std::unique_ptr<TFont> FFont = std::make_unique<TFont>();
  std::unique_ptr<TStrings> FLines = std::make_unique<TStringList>();
  std::unique_ptr<TBitmap> FGlyph = std::make_unique<TBitmap>();
  String FLoadFile;
  TNotifyEvent FOnClick;
  TWeakRef<TComponent> FParent;
};

class TTestPanel : public TTestItem {
  VCL_CLASS_INFO
public:
  using TTestItem::TTestItem;
  void GetChildren(const std::function<void(TComponent*)>& Proc, TComponent* Root) const override
  {
    for (int i = 0; i < Root->ComponentCount(); ++i)
      if (Root->Components(i)->GetParentComponent() == this) Proc(Root->Components(i));
  }
};

void TTestItem::SetParentComponent(TComponent* Value)
{
  Log(this, "SetParentComponent(" + (Value ? Value->GetName() : String()) + ")");
  FParent = dynamic_cast<TTestPanel*>(Value);
}

const TClassInfo& TTestForm::StaticClassInfo()
{
  static const TClassInfo info("TTestForm", &TComponent::StaticClassInfo(), FactoryOf<TTestForm>(),
                               {StrProp<TTestForm>("Caption", &TTestForm::GetCaption, &TTestForm::SetCaption)},
                               {Method<TTestForm>("ButtonClick", &TTestForm::ButtonClick),
                                Method<TTestForm>("OtherClick", &TTestForm::OtherClick)});
  return info;
}

const TClassInfo& TTestItem::StaticClassInfo()
{
  using I = TTestItem;
  static const TClassInfo info(
      "TTestItem", &TComponent::StaticClassInfo(), FactoryOf<TTestItem>(),
      {
          IntProp<I, int>("Count", &I::GetCount, &I::SetCount, kDefaultCount),
          BoolProp<I>("Enabled", &I::GetEnabled, &I::SetEnabled, kDefaultEnabled),
          StrProp<I>("Caption", &I::GetCaption, &I::SetCaption),
          EnumProp<I, TTestAlign>("Align", &I::GetAlign, &I::SetAlign, kAlignNames, kDefaultAlign),
          SetProp<I, TTestOptions>("Options", &I::GetOptions, &I::SetOptions, kOptionNames, kDefaultOptions),
          ColorProp<I>("Color", &I::GetColor, &I::SetColor, kDefaultColor),
          ObjectProp<I, TFont>("Font", &I::GetFont),
          ObjectProp<I, TStrings>("Lines", &I::GetLines),
          ObjectProp<I, TBitmap>("Glyph", &I::GetGlyph),
          StrProp<I>("LoadFile", &I::GetLoadFile, &I::SetLoadFile, String()),
          EventProp<I>("OnClick", &I::GetOnClick, &I::SetOnClick),
      });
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
  for (const TPropInfo& p : Obj.ClassInfo().Properties()) {
    if (p.Kind == TPropKind::Object) {
      DescribeValues(*p.GetObject(Obj), Prefix + p.Name + ".", Out);
      continue;
    }
    const TValue v = p.Get(Obj);
    QString text = QString::number(v.Int) + "|" + QString::fromStdString(v.Str) + "|";
    for (const String& item : v.Items) text += QString::fromStdString(item).toUtf8().toHex() + ",";
    text += "|" + QByteArray(reinterpret_cast<const char*>(v.Bytes.data()), qsizetype(v.Bytes.size())).toHex();
    Out << QString::fromStdString(Prefix + p.Name) + "=" + QString::number(int(v.Type)) + ":" + text;
  }
}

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
  QStringList out;
  for (const QString& line : QString::fromStdString(Text).split('\n'))
    if (line.trimmed().startsWith("object ")) out << line;
  return out;
}

template <class T>
T* Find(TComponent& Root, const char* Name)
{
  return dynamic_cast<T*>(Root.FindComponent(Name));
}

} // namespace

// ---- Tests --------------------------------------------------------------------------

class tst_FormFile : public QObject {
  Q_OBJECT
private slots:
  void initTestCase();
  void cleanupTestCase();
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
  void registerComponentsOutsideADesignHost();
};

void tst_FormFile::initTestCase()
{
  RegisterClass(TTestForm::StaticClassInfo());
  RegisterClass(TTestItem::StaticClassInfo());
  RegisterClass(TTestPanel::StaticClassInfo());
  RegisterClass(kAbstractInfo);
}

void tst_FormFile::cleanupTestCase()
{
  UnRegisterClass(kAbstractInfo);
  UnRegisterClass(TTestPanel::StaticClassInfo());
  UnRegisterClass(TTestItem::StaticClassInfo());
  UnRegisterClass(TTestForm::StaticClassInfo());
}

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
  inner->SetCount(-2147483647 - 1);
  inner->SetEnabled(false);
  inner->SetCaption("");
  inner->GetLines()->Assign(std::vector<String>{"first", "", "it's", "tab\there", "µ"});
  inner->GetGlyph()->SetSize(3, 2, clWhite);
  inner->GetGlyph()->SetPixel(1, 0, clBlue);
  inner->SetOnClick(form.ClassInfo().FindMethod("OtherClick")->Bind(form));
  auto* unnamed = new TTestItem(&form);
  unnamed->SetCount(7);
  unnamed->SetColor(clWindowText);

  const String text = WriteComponentText(form);
  TTestForm copy(nullptr);
  ReadComponentText(text, &copy, "roundtrip.form");

  QCOMPARE(DescribeTree(copy), DescribeTree(form));
  QCOMPARE(QString::fromStdString(WriteComponentText(copy)), QString::fromStdString(text));
}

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

  const char* expected = "object Form1: TTestForm\n"
                         "  Caption = 'Main'\n"
                         "  object Panel1: TTestPanel\n"
                         "    Count = 3\n"
                         "    Caption = ''\n"
                         "    Options = [toSecond, toThird]\n"
                         "    Font.Charset = 1\n"
                         "    Font.Color = clWindowText\n"
                         "    Font.Height = -11\n"
                         "    Font.Name = 'MS Sans Serif'\n"
                         "    Font.Style = [fsBold]\n"
                         "    object Item1: TTestItem\n"
                         "      Caption = 'a''b'\n"
                         "      Font.Charset = 1\n"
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
  const TValue data = item->GetGlyph()->ClassInfo().FindProperty("Data")->Get(*item->GetGlyph());
  const QByteArray hex =
      QByteArray(reinterpret_cast<const char*>(data.Bytes.data()), qsizetype(data.Bytes.size())).toHex().toUpper();
  QVERIFY(hex.size() > 3 * 64);

  const QStringList lines = QString::fromStdString(WriteComponentText(form)).split('\n');
  const qsizetype start = lines.indexOf("    Glyph.Data = {");
  QVERIFY(start >= 0);
  QByteArray digits;
  qsizetype i = start + 1;
  for (; i < lines.size(); ++i) {
    const QString& line = lines[i];
    QVERIFY2(line.startsWith("      ") && line[6] != ' ', qPrintable(line));
    const bool last = line.endsWith('}');
    const QString run = line.mid(6, line.size() - 6 - (last ? 1 : 0));
    QVERIFY2(last ? run.size() <= 64 : run.size() == 64, qPrintable(line));
    digits += run.toLatin1();
    if (last) break;
  }
  QVERIFY(i < lines.size());
  QCOMPARE(digits, hex);

  TTestForm copy(nullptr);
  ReadComponentText(WriteComponentText(form), &copy);
  QCOMPARE(Find<TTestItem>(copy, "Item1")->GetGlyph()->GetPixel(7, 7), clBlue);
}

void tst_FormFile::defaultRule_data()
{
  QTest::addColumn<QString>("assignment");
  QTest::addColumn<QString>("written"); // the line written for the property; empty: none

  QTest::newRow("integer at default") << "Count = 0" << "";
  QTest::newRow("integer changed") << "Count = -5" << "Count = -5";
  QTest::newRow("Boolean at default") << "Enabled = True" << "";
  QTest::newRow("Boolean changed") << "Enabled = false" << "Enabled = False";
  QTest::newRow("enumeration at default") << "Align = taNone" << "";
  QTest::newRow("enumeration changed") << "Align = TATOP" << "Align = taTop";
  QTest::newRow("set at default") << "Options = []" << "";
  QTest::newRow("set changed") << "Options = [toThird, toFirst]" << "Options = [toFirst, toThird]";
  QTest::newRow("colour at default") << "Color = clBtnFace" << "";
  QTest::newRow("colour by number") << "Color = 255" << "Color = clRed";
  QTest::newRow("colour without a name") << "Color = 66051" << "Color = 66051";
  QTest::newRow("string at its default") << "LoadFile = ''" << "";
  QTest::newRow("always stored when empty") << "Caption = ''" << "Caption = ''";
  QTest::newRow("empty string list") << "Lines.Strings = ()" << "";
  QTest::newRow("string list with lines") << "Lines.Strings = ('x')" << "Lines.Strings = (";
}

void tst_FormFile::defaultRule()
{
  QFETCH(QString, assignment);
  QFETCH(QString, written);
  const String text = "object F: TTestForm\n  object I: TTestItem\n    " + assignment.toStdString() + "\n  end\nend\n";
  TTestForm form(nullptr);
  ReadComponentText(text, &form);
  const QString out = QString::fromStdString(WriteComponentText(form));

  const QString name = assignment.section(' ', 0, 0).section('.', 0, 0);
  QStringList lines;
  for (const QString& line : out.split('\n'))
    if (line.startsWith("    " + name + " ") || line.startsWith("    " + name + ".")) lines << line.trimmed();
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

  QTest::newRow("plain") << "'abc'" << "abc" << true;
  QTest::newRow("empty") << "''" << "" << true;
  QTest::newRow("quote") << "'it''s'" << "it's" << true;
  QTest::newRow("only a quote") << "''''" << "'" << true;
  QTest::newRow("line break") << "'a'#13#10'b'" << "a\r\nb" << true;
  QTest::newRow("codes only") << "#13#10" << "\r\n" << true;
  QTest::newRow("tab and nul") << "#9'x'#0" << QString("\tx") + QChar(0) << true;
  QTest::newRow("non-ASCII") << "'Gr'#252#223'e'" << "Grüße" << true;
  QTest::newRow("outside the BMP") << "#128512" << "😀" << true;
  QTest::newRow("joined with +") << "'ab' + 'cd' +\n      #65" << "abcdA" << false;
  QTest::newRow("codes for ASCII") << "#72#105" << "Hi" << false;
  QTest::newRow("UTF-8 in quotes") << "'Grüße'" << "Grüße" << false;
  QTest::newRow("leading zeros") << "#0065" << "A" << false;
}

void tst_FormFile::strings()
{
  QFETCH(QString, literal);
  QFETCH(QString, value);
  QFETCH(bool, canonical);
  const String text = "object F: TTestForm\n  Caption = " + literal.toStdString() + "\nend\n";
  TTestForm form(nullptr);
  ReadComponentText(text, &form);
  QCOMPARE(QString::fromStdString(form.GetCaption()), value);

  const String out = WriteComponentText(form);
  if (canonical) QCOMPARE(QString::fromStdString(out), QString::fromStdString(text));
  TTestForm copy(nullptr);
  ReadComponentText(out, &copy);
  QCOMPARE(QString::fromStdString(copy.GetCaption()), value);
}

void tst_FormFile::events()
{
  TTestForm form(nullptr);
  ReadComponentText("object F: TTestForm\n"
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
  QCOMPARE(out.count("OnClick"), 1);
}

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
  ReadComponentText(text, &form);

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
  QCOMPARE(form.ComponentCount(), 3);
  auto* panel = Find<TTestPanel>(form, "Panel1");
  QVERIFY(panel);
  QCOMPARE(Find<TTestItem>(form, "Item1")->GetParentComponent(), static_cast<TComponent*>(panel));
  QCOMPARE(Find<TTestItem>(form, "Item2")->GetParentComponent(), static_cast<TComponent*>(nullptr));
  QCOMPARE(ObjectLines(WriteComponentText(form)), QStringList({"object Form1: TTestForm", "  object Panel1: TTestPanel",
                                                               "    object Item1: TTestItem",
                                                               "  object Item2: TTestItem"}));
}

void tst_FormFile::malformed_data()
{
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("line");
  QTest::addColumn<QString>("what");

  // Lines 1 and 2 change the root, so each row also shows that a failed read takes that back.
  const QString head = "object F: TTestForm\n  Caption = 'changed'\n";
  const QString item = head + "  object I: TTestItem\n"; // its properties start at line 4
  const QString tail = "\n  end\nend\n";

  QTest::newRow("empty text") << "" << 1 << "Expected 'object'";
  QTest::newRow("no object keyword") << "obj F: TTestForm\nend\n" << 1 << "Expected 'object'";
  QTest::newRow("root of another class") << "object F: TTestItem\nend\n" << 1 << "TTestItem";
  QTest::newRow("unknown property of the root") << head + "  Bogus = 1\nend\n" << 3 << "Unknown property 'Bogus'";
  QTest::newRow("CRLF line ends") << "object F: TTestForm\r\n  Caption = 'changed'\r\n  Bogus = 1\r\nend\r\n" << 3
                                  << "Unknown property 'Bogus'";
  QTest::newRow("missing =") << item + "    Count 5" + tail << 4 << "'='";
  QTest::newRow("unknown class") << head + "  object I: TNoSuchClass\n  end\nend\n" << 3 << "TNoSuchClass";
  QTest::newRow("class without factory") << head + "  object I: TTestAbstract\n  end\nend\n" << 3 << "cannot be created";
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
  QTest::newRow("duplicate name") << head + "  object I: TTestItem\n  end\n  object I: TTestItem\n  end\nend\n" << 5
                                  << "already exists";
  QTest::newRow("name the form already has") << head + "  object Existing: TTestItem\n  end\nend\n" << 3
                                             << "already exists";
  QTest::newRow("truncated in an object") << item + "    Count = 1\n" << 3 << "no 'end'";
  QTest::newRow("truncated root") << head << 1 << "no 'end'";
  QTest::newRow("truncated in a value") << item + "    Count =\n" << 4 << "end of file";
  QTest::newRow("trailing text") << head + "end\nend\n" << 4 << "after the end";
  QTest::newRow("property after an object") << head + "  object I: TTestItem\n  end\n  Caption = 'x'\nend\n" << 5
                                            << "properties go before";
  QTest::newRow("huge number") << item + "    Count = 99999999999999999999" + tail << 4 << "too large";
  QTest::newRow("smallest 64-bit number") << item + "    Count = -9223372036854775808" + tail << 4 << "range";
  QTest::newRow("below the 64-bit range") << item + "    Count = -9223372036854775809" + tail << 4 << "too large";
  QTest::newRow("number with letters") << item + "    Count = 12ab" + tail << 4 << "Invalid number";
  QTest::newRow("invalid character") << item + "    Count = @" + tail << 4 << "Invalid character '@'";
  QTest::newRow("unterminated string") << item + "    Caption = 'abc" + tail << 4 << "Unterminated string";
  QTest::newRow("bad character code") << item + "    Caption = #1114112" + tail << 4 << "Invalid character code";
  QTest::newRow("surrogate code") << item + "    Caption = #55296" + tail << 4 << "Invalid character code";
  QTest::newRow("# without digits") << item + "    Caption = #x" + tail << 4 << "Character code expected";
  QTest::newRow("+ without string") << item + "    Caption = 'a' + 1" + tail << 4 << "after '+'";
  QTest::newRow("unterminated list") << item + "    Lines.Strings = (\n      'a'\n" << 4 << "Unterminated string list";
  QTest::newRow("number in a list") << item + "    Lines.Strings = ('a' 1)" + tail << 4 << "Expected a string";
  QTest::newRow("set not closed") << item + "    Options = [toFirst" + tail << 5 << "Expected ',' or ']'";
  QTest::newRow("nested set") << item + "    Options = [[toFirst]]" + tail << 4 << "identifier";
  QTest::newRow("unterminated binary") << item + "    Glyph.Data = {\n      0A00\n" << 4 << "Unterminated binary";
  QTest::newRow("odd hex digits") << item + "    Glyph.Data = {ABC}" + tail << 4 << "odd number";
  QTest::newRow("bad hex digit") << item + "    Glyph.Data = {0G}" + tail << 4 << "Invalid character 'G'";

  // Each level of a hostile file costs the reader stack: it stops at a fixed depth.
  QString deep = head;
  for (int i = 3; i <= 10000; ++i) deep += "object P" + QString::number(i) + ": TTestPanel\n";
  QTest::newRow("objects nested too deeply") << deep << 130 << "nested too deeply";
  QTest::newRow("sets nested deeply") << item + "    Options = " + QString(10000, '[') + tail << 4 << "identifier";
}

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
    ReadComponentText(text.toStdString(), &form, "test.form");
    QFAIL("no EReadError");
  } catch (const EReadError& e) {
    const QString message = QString::fromStdString(e.Message());
    QVERIFY2(message.startsWith("test.form line " + QString::number(line) + ": "), qPrintable(message));
    QVERIFY2(message.contains(what), qPrintable(message));
  }
  QCOMPARE(form.ComponentCount(), 1);
  QCOMPARE(form.Components(0), static_cast<TComponent*>(existing));
  QCOMPARE(form.GetName(), String("Original"));
  QCOMPARE(form.GetCaption(), String("orig"));
  QVERIFY(!form.IsLoading());
  QVERIFY(!gLog.contains("F.Loaded"));
}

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
    ReadComponentText(text, &form, "test.form");
    QFAIL("no exception");
  } catch (const EFOpenError& e) {
    QCOMPARE(e.Message(), String("Cannot open file /nonexistent/x.bmp"));
  }
  QCOMPARE(form.ComponentCount(), 0);
  QVERIFY(gLog.contains("Item1.Loaded"));

  TComponent owner(nullptr);
  QVERIFY_THROWS_EXCEPTION(EFOpenError, CreateComponentFromText(text, &owner));
  QCOMPARE(owner.ComponentCount(), 0);
}

void tst_FormFile::createFromText()
{
  TComponent owner(nullptr);
  TComponent* c = CreateComponentFromText("object Form2: TTestForm\n"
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
  QCOMPARE(gLog.filter("Loaded"), QStringList({"Form2.Loaded", "Item1.Loaded"}));

  // Nothing is left under the owner when the read fails, whether for the root's class,
  // its name or anything inside it.
  const char* bad[] = {
      "object Form3: TNoSuchForm\nend\n",
      "object Form3: TTestAbstract\nend\n",
      "object Form2: TTestForm\nend\n",
      "object Form3: TTestForm\n  object Item1: TTestItem\n    Count = 'x'\n  end\nend\n",
  };
  for (const char* text : bad) {
    QVERIFY_THROWS_EXCEPTION(EReadError, CreateComponentFromText(text, &owner, "bad.form"));
    QCOMPARE(owner.ComponentCount(), 1);
  }
}

// A program that reads forms has no palette: RegisterComponents tells it to use
// RegisterClass, and registers nothing.
void tst_FormFile::registerComponentsOutsideADesignHost()
{
  QVERIFY(!RegisterComponentsProc);
  UnRegisterClass(TTestItem::StaticClassInfo());
  try {
    RegisterComponents("Samples", {&TTestItem::StaticClassInfo()});
    QFAIL("no exception");
  } catch (const EComponentError& e) {
    QVERIFY2(e.Message().find("RegisterClass") != String::npos, e.what());
  }
  QVERIFY(!FindClass("TTestItem"));
  RegisterClass(TTestItem::StaticClassInfo());
}

QTEST_MAIN(tst_FormFile)
#include "tst_formfile.moc"
