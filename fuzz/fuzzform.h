#pragma once
// The form class that fuzzed form files name as their root: a form with published
// methods, so that event bindings are read too. It has the handler names of Showcase's
// form, whose form file seeds the fuzzer.

#include "forms.h"
#include "typinfo.h"

class TFuzzForm : public TForm {
  VCL_CLASS_INFO
public:
  explicit TFuzzForm(TComponent* AOwner) : TForm(AOwner) {}
  void FormCreate(TObject*) {}
  void Herald1Timer(TObject*) {}
  void Herald1Unlock(TObject*) {}
  void Button1Click(TObject*) {}
  void Button2Click(TObject*) {}
  void Button3Click(TObject*) {}
  void Button4Click(TObject*) {}
  void Button5Click(TObject*) {}
  void Button6Click(TObject*) {}
  void Button7Click(TObject*) {}
};

inline const TClassInfo& TFuzzForm::StaticClassInfo()
{
  static const TClassInfo info("TFuzzForm", &TForm::StaticClassInfo(), FactoryOf<TFuzzForm>(), {},
                               {Method<TFuzzForm>("FormCreate", &TFuzzForm::FormCreate),
                                Method<TFuzzForm>("Herald1Timer", &TFuzzForm::Herald1Timer),
                                Method<TFuzzForm>("Herald1Unlock", &TFuzzForm::Herald1Unlock),
                                Method<TFuzzForm>("Button1Click", &TFuzzForm::Button1Click),
                                Method<TFuzzForm>("Button2Click", &TFuzzForm::Button2Click),
                                Method<TFuzzForm>("Button3Click", &TFuzzForm::Button3Click),
                                Method<TFuzzForm>("Button4Click", &TFuzzForm::Button4Click),
                                Method<TFuzzForm>("Button5Click", &TFuzzForm::Button5Click),
                                Method<TFuzzForm>("Button6Click", &TFuzzForm::Button6Click),
                                Method<TFuzzForm>("Button7Click", &TFuzzForm::Button7Click)});
  return info;
}
