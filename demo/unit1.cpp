#include "unit1.h"

#include <cstddef>
#include <cstdint>
#include <limits>

#include "formfile.h"
#include "typinfo.h"

// unit1.dfm's bytes, and the same form in the binary format, generated at build time
// (formconvert, embed.cmake).
extern const unsigned char kUnit1DFM[];
extern const std::size_t kUnit1DFMSize;
extern const unsigned char kUnit1BIN[];
extern const std::size_t kUnit1BINSize;

TForm1* Form1 = nullptr;

const String& Unit1FormText()
{
  static const String text(reinterpret_cast<const char*>(kUnit1DFM), kUnit1DFMSize);
  return text;
}

const String& Unit1FormBinary()
{
  // Binary data can hold zero bytes, so the size has to be given: built from the pointer alone,
  // the string would end at the first of them.
  static const String data(reinterpret_cast<const char*>(kUnit1BIN), kUnit1BINSize);
  return data;
}

namespace {

// The strip's compact build keeps times in 16 bits and the unlock key is a 16-bit
// key code: a typed value they cannot hold is refused rather than wrapped round into
// a different one.
template <class T>
T FieldValue(const TEdit* Field)
{
  const String text = Field->GetText();
  const std::int64_t value = StrToInt(text);
  // The limits are compared in 64 bits, before the value is narrowed. For Word they are 0 and
  // 65535, so 65536 is refused, where the cast alone would turn it into 0.
  constexpr std::int64_t lo = std::numeric_limits<T>::min();
  constexpr std::int64_t hi = std::numeric_limits<T>::max();
  if (value < lo || value > hi)
    throw EConvertError("'" + text + "' is not within the range " + IntToStr(lo) + " to " + IntToStr(hi));
  return static_cast<T>(value);
}

} // namespace

const TClassInfo& TForm1::StaticClassInfo()
{
  using F = TForm1;
  static const TClassInfo info(
      "TForm1", &TForm::StaticClassInfo(), {}, {},
      {Method<F>("FormCreate", &F::FormCreate), Method<F>("Button1Click", &F::Button1Click),
       Method<F>("Button2Click", &F::Button2Click), Method<F>("Button3Click", &F::Button3Click),
       Method<F>("Button4Click", &F::Button4Click), Method<F>("Button5Click", &F::Button5Click),
       Method<F>("Button6Click", &F::Button6Click), Method<F>("Button7Click", &F::Button7Click)});
  return info;
}

TForm1::TForm1(TComponent* AOwner) : TForm(AOwner)
{
  ReadForm(Unit1FormBinary(), "unit1.bin");
  NameForReaders();
  DoCreate();
}

TForm1::TForm1(TComponent* AOwner, const String& FormText) : TForm(AOwner)
{
  ReadForm(FormText, "form text");
  NameForReaders();
  DoCreate();
}

void TForm1::NameForReaders()
{
  // Three rows of alike controls ("Show", "Lock", "Beep"): each is named with its row,
  // so that a screen reader user knows which row's control the focus is on.
  struct Row {
    TEdit* Message;
    TCheckBox* Lock;
    TCheckBox* Beep;
    TButton* Color;
    TButton* Show;
  };
  const Row rows[] = {{Edit1, CheckBox2, CheckBox1, Button5, Button1},
                      {Edit2, CheckBox3, CheckBox5, Button6, Button2},
                      {Edit3, CheckBox4, CheckBox6, Button7, Button3}};
  for (int i = 0; i < 3; ++i) {
    const String row = ", row " + IntToStr(i + 1);
    rows[i].Message->SetAccessibleName("Message" + row);
    for (TControl* c : {static_cast<TControl*>(rows[i].Lock), static_cast<TControl*>(rows[i].Beep),
                        static_cast<TControl*>(rows[i].Color), static_cast<TControl*>(rows[i].Show)})
      c->SetAccessibleName(c->GetCaption() + row);
  }
  // The shared fields are read by the labels beside them.
  Label1->SetFocusControl(Edit4);
  Label2->SetFocusControl(Edit5);
  Label3->SetFocusControl(Edit6);
}

void TForm1::ReadForm(const String& FormText, const String& SourceName)
{
  RegisterClass(THerald::StaticClassInfo());
  ReadComponent(FormText, this, SourceName);
  Label1 = Bind<TLabel>("Label1");
  Label2 = Bind<TLabel>("Label2");
  Label3 = Bind<TLabel>("Label3");
  LabelFileName = Bind<TLabel>("LabelFileName");
  LabelMessagefile = Bind<TLabel>("LabelMessagefile");
  Button1 = Bind<TButton>("Button1");
  Button2 = Bind<TButton>("Button2");
  Button3 = Bind<TButton>("Button3");
  Edit1 = Bind<TEdit>("Edit1");
  Edit2 = Bind<TEdit>("Edit2");
  Edit3 = Bind<TEdit>("Edit3");
  CheckBox1 = Bind<TCheckBox>("CheckBox1");
  Edit4 = Bind<TEdit>("Edit4");
  Edit5 = Bind<TEdit>("Edit5");
  CheckBox2 = Bind<TCheckBox>("CheckBox2");
  CheckBox3 = Bind<TCheckBox>("CheckBox3");
  CheckBox4 = Bind<TCheckBox>("CheckBox4");
  Edit6 = Bind<TEdit>("Edit6");
  Button4 = Bind<TButton>("Button4");
  CheckBox5 = Bind<TCheckBox>("CheckBox5");
  CheckBox6 = Bind<TCheckBox>("CheckBox6");
  Button5 = Bind<TButton>("Button5");
  Button6 = Bind<TButton>("Button6");
  Button7 = Bind<TButton>("Button7");
  Memo1 = Bind<TMemo>("Memo1");
  Herald1 = Bind<THerald>("Herald1");
  OpenDialogMessages = Bind<TOpenDialog>("OpenDialogMessages");
  ColorDialog1 = Bind<TColorDialog>("ColorDialog1");
}

template <class T>
T* TForm1::Bind(const char* Name) const
{
  TComponent* c = FindComponent(Name);
  if (!c) throw EComponentError(String("The form has no component ") + Name);
  // A descendant of T passes as well. This test is what makes the static_cast below valid: without
  // it, a component of another class under that name would be used as a T.
  if (!c->InheritsFrom(T::StaticClassInfo()))
    throw EComponentError(String("Component ") + Name + " is a " + c->ClassName() + ", not a " +
                          T::StaticClassInfo().Name());
  return static_cast<T*>(c);
}

// ---- Handlers ---------------------------------------------------------------------

void TForm1::FormCreate(TObject*)
{
  // Only ticks the box: for a strip that does not beep, CheckBox1 keeps the state the form file
  // gave it.
  if (Herald1->GetDoBeep()) CheckBox1->SetChecked(true);
  CheckBox2->SetChecked(true);
  CheckBox3->SetChecked(false);
  CheckBox4->SetChecked(false);
  Edit4->SetText(IntToStr(Herald1->GetWarningTime()));
  Edit5->SetText(IntToStr(Herald1->GetColorTime()));
  Edit6->SetText(IntToStr(Herald1->GetUnlockKey()));
}

// A field that does not convert stops the row here; what the steps before it set
// stays set, and no warning is shown.
void TForm1::ShowRow(const TEdit* Message, THeraldInt Level, const TCheckBox* Lock, const TCheckBox* Beep)
{
  // The key is converted first, so a bad Edit6 leaves the strip untouched. A bad Edit5 is found
  // only after the key, the beep and the warning time have been set.
  Herald1->SetUnlockKey(FieldValue<Word>(Edit6));
  Herald1->SetDoBeep(Beep->GetChecked());
  Herald1->SetWarningTime(FieldValue<THeraldInt>(Edit4));
  Herald1->SetColorTime(FieldValue<THeraldInt>(Edit5));
  // A locked row returns only once the user has unlocked.
  Herald1->Warning(Message->GetText(), Level, Lock->GetChecked());
}

// The box numbers do not follow the rows: the locks are CheckBox2, 3 and 4, the beeps CheckBox1, 5
// and 6. Both parameters have the same type, so a swapped pair would still compile.
void TForm1::Button1Click(TObject*) { ShowRow(Edit1, 0, CheckBox2, CheckBox1); }
void TForm1::Button2Click(TObject*) { ShowRow(Edit2, 1, CheckBox3, CheckBox5); }
void TForm1::Button3Click(TObject*) { ShowRow(Edit3, 2, CheckBox4, CheckBox6); }

void TForm1::Button4Click(TObject*)
{
  OpenDialogMessages->SetFileName("Sample.msg");
  if (!OpenDialogMessages->Execute()) return;
  // A file that cannot be opened raises here, before the list or the label changed.
  Herald1->GetMsgText()->LoadFromFile(OpenDialogMessages->GetFileName());
  LabelFileName->SetCaption(OpenDialogMessages->GetFileName());
}

void TForm1::PickColor(TColor (THerald::*Get)() const, void (THerald::*Set)(TColor))
{
  // The dialog opens on the colour now in use, and a cancelled dialog leaves the strip as it was.
  // Get and Set must belong to the same property, which the compiler cannot check.
  ColorDialog1->SetColor((Herald1->*Get)());
  if (ColorDialog1->Execute()) (Herald1->*Set)(ColorDialog1->GetColor());
}

void TForm1::Button5Click(TObject*) { PickColor(&THerald::GetWarningBGColor0, &THerald::SetWarningBGColor0); }
void TForm1::Button6Click(TObject*) { PickColor(&THerald::GetWarningBGColor1, &THerald::SetWarningBGColor1); }
void TForm1::Button7Click(TObject*) { PickColor(&THerald::GetWarningBGColor2, &THerald::SetWarningBGColor2); }
