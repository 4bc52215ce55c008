#include "designhost.h"

#include <fstream>
#include <sstream>

#include "formfile.h"
#include "typinfo.h"

TDesignHost::TDesignHost() : FForm(NewForm())
{
  FPackages.BeforeUnload = [this](const String&, const std::vector<const TClassInfo*>& Classes) {
    FreeComponentsOf(Classes);
  };
}

TDesignHost::~TDesignHost()
{
  FSelection.Reset();
  FForm.reset();
  FPackages.BeforeUnload = nullptr;
  FPackages.UnloadAll();
}

std::unique_ptr<TForm> TDesignHost::NewForm() const
{
  auto form = std::make_unique<TForm>(nullptr);
  // Before anything is made on it: components take design mode from their owner as
  // they are constructed.
  form->SetDesigning(true);
  form->SetName("Form1");
  form->SetCaption("Form1");
  return form;
}

TComponent* TDesignHost::Drop(const TClassInfo& Class, int X, int Y)
{
  const TPaletteEntry* entry = TComponentPalette::Instance().Find(Class.Name());
  if (!entry || entry->Class != &Class)
    throw EComponentError("Class " + Class.Name() + " is not on the component palette");
  TComponent* c = Class.Create(FForm.get());
  if (!c) throw EComponentError("Class " + Class.Name() + " created no component");
  // "THerald" -> Herald1, Herald2, ...
  String base = Class.Name();
  if (base.size() > 1 && (base[0] == 'T' || base[0] == 't')) base.erase(0, 1);
  int n = 1;
  while (FForm->FindComponent(base + IntToStr(n))) ++n;
  c->SetName(base + IntToStr(n));
  if (c->InheritsFrom(TControl::StaticClassInfo())) {
    auto* control = static_cast<TControl*>(c);
    control->SetParent(FForm.get());
    // An aligned control docks wherever it is put; the rest go where the click was.
    control->SetBounds(X, Y, control->GetWidth(), control->GetHeight());
  }
  FSelection = c;
  Changed();
  return c;
}

TComponent* TDesignHost::Drop(const String& ClassName, int X, int Y)
{
  const TPaletteEntry* entry = TComponentPalette::Instance().Find(ClassName);
  if (!entry) throw EComponentError("Class " + ClassName + " is not on the component palette");
  return Drop(*entry->Class, X, Y);
}

void TDesignHost::Select(TComponent* Component)
{
  if (Component == FSelection.Get()) return;
  FSelection = Component;
  Changed();
}

void TDesignHost::DeleteSelection()
{
  TComponent* c = FSelection.Get();
  if (!c || c == FForm.get()) return;
  FSelection = FForm.get();
  delete c;
  Changed();
}

String TDesignHost::FormText() const { return WriteComponentText(*FForm); }

void TDesignHost::SaveToFile(const String& FileName) const
{
  const String text = FormText();
  std::ofstream out(FileName, std::ios::binary | std::ios::trunc);
  if (!out) throw EFCreateError("Cannot create file " + FileName);
  out << text;
  out.flush();
  if (!out) throw EFCreateError("Cannot write file " + FileName);
}

void TDesignHost::LoadFromFile(const String& FileName)
{
  std::ifstream in(FileName, std::ios::binary);
  if (!in) throw EFOpenError("Cannot open file " + FileName);
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) throw EFOpenError("Cannot read file " + FileName);
  LoadFromText(text.str(), FileName);
}

void TDesignHost::LoadFromText(const String& Text, const String& SourceName)
{
  std::unique_ptr<TForm> form = NewForm();
  ReadComponentText(Text, form.get(), SourceName);
  FSelection = form.get();
  FForm = std::move(form);
  Changed();
}

void TDesignHost::FreeComponentsOf(const std::vector<const TClassInfo*>& Classes)
{
  for (const TClassInfo* cls : Classes)
    if (FDropClass == cls) FDropClass = nullptr;
  auto ofThose = [&](const TComponent* c) {
    for (const TClassInfo* cls : Classes)
      if (c->InheritsFrom(*cls)) return true;
    return false;
  };
  // Freeing one component frees what it owns, so look the list up afresh each time.
  for (bool again = true; again;) {
    again = false;
    for (int i = 0; i < FForm->ComponentCount(); ++i) {
      TComponent* c = FForm->Components(i);
      if (ofThose(c)) {
        delete c;
        again = true;
        break;
      }
    }
  }
  Changed();
}

void TDesignHost::Changed()
{
  if (OnChange) OnChange();
}
