#pragma once
// The Showcase main form: three message rows with their own text, lock, beep and
// colour, the shared time and unlock-key fields, loading of a message file, a help
// text and the strip along the bottom. Its controls are described in unit1.dfm.

#include "button.h"
#include "checkbox.h"
#include "dialogs.h"
#include "edit.h"
#include "forms.h"
#include "herald.h"
#include "label.h"
#include "memo.h"

class TForm1 : public TForm {
  VCL_CLASS_INFO
public:
  // Builds the form from unit1.dfm, then runs FormCreate.
  explicit TForm1(TComponent* AOwner);
  // Builds the form from the given form file text instead (tests read back what the
  // form wrote).
  TForm1(TComponent* AOwner, const String& FormText);

  // Published handlers, bound by name in the form file.
  void FormCreate(TObject* Sender);
  void Button1Click(TObject* Sender);
  void Button2Click(TObject* Sender);
  void Button3Click(TObject* Sender);
  void Button4Click(TObject* Sender);
  void Button5Click(TObject* Sender);
  void Button6Click(TObject* Sender);
  void Button7Click(TObject* Sender);

  // The components of the form file, owned by the form.
  TLabel* Label1 = nullptr;
  TLabel* Label2 = nullptr;
  TLabel* Label3 = nullptr;
  TLabel* LabelFileName = nullptr;
  TLabel* LabelMessagefile = nullptr;
  TButton* Button1 = nullptr;
  TButton* Button2 = nullptr;
  TButton* Button3 = nullptr;
  TEdit* Edit1 = nullptr;
  TEdit* Edit2 = nullptr;
  TEdit* Edit3 = nullptr;
  TCheckBox* CheckBox1 = nullptr;
  TEdit* Edit4 = nullptr;
  TEdit* Edit5 = nullptr;
  TCheckBox* CheckBox2 = nullptr;
  TCheckBox* CheckBox3 = nullptr;
  TCheckBox* CheckBox4 = nullptr;
  TEdit* Edit6 = nullptr;
  TButton* Button4 = nullptr;
  TCheckBox* CheckBox5 = nullptr;
  TCheckBox* CheckBox6 = nullptr;
  TButton* Button5 = nullptr;
  TButton* Button6 = nullptr;
  TButton* Button7 = nullptr;
  TMemo* Memo1 = nullptr;
  THerald* Herald1 = nullptr;
  TOpenDialog* OpenDialogMessages = nullptr;
  TColorDialog* ColorDialog1 = nullptr;

private:
  void ReadForm(const String& FormText, const String& SourceName);
  // Names the rows' controls with their row and ties the fields to their labels.
  void NameForReaders();
  template <class T>
  T* Bind(const char* Name) const;
  void ShowRow(const TEdit* Message, THeraldInt Level, const TCheckBox* Lock, const TCheckBox* Beep);
  void PickColor(TColor (THerald::*Get)() const, void (THerald::*Set)(TColor));
};

// The text of unit1.dfm, built into the program, and the same form in the binary
// format, which the form reads.
const String& Unit1FormText();
const String& Unit1FormBinary();

extern TForm1* Form1;
