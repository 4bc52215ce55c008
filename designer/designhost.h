#pragma once
// The design host's model: the loaded packages, the design form and what is
// selected on it. The window (designerwindow.h) and the command line (main.cpp) both
// work through it.

#include <functional>
#include <memory>

#include "forms.h"
#include "packages.h"

class TDesignHost {
public:
  // Starts with an empty design form "Form1".
  TDesignHost();
  // Frees the design form before the packages whose classes it may hold.
  ~TDesignHost();
  TDesignHost(const TDesignHost&) = delete;
  TDesignHost& operator=(const TDesignHost&) = delete;

  TPackageManager& Packages() { return FPackages; }

  // The form being designed: designing, so every component made on it is too. It is
  // replaced by LoadFromFile; hold it by TWeakRef across such calls.
  TForm* Form() const { return FForm.get(); }

  // The class that the next click on the form drops; nullptr: a click selects.
  const TClassInfo* GetDropClass() const { return FDropClass; }
  void SetDropClass(const TClassInfo* Class) { FDropClass = Class; }

  // Makes a component of Class, owned by and placed on the form, with its top-left
  // corner at (X, Y) of the form's client area, and names it after its class
  // ("Herald1" for the first THerald); nothing else is changed, so it keeps its
  // creation values. Selects it and returns it. Raises EComponentError for a class
  // that is not on the palette.
  TComponent* Drop(const TClassInfo& Class, int X, int Y);
  TComponent* Drop(const String& ClassName, int X, int Y);

  // The selected component (the form itself, one on it, or nullptr).
  TComponent* Selection() const { return FSelection.Get(); }
  void Select(TComponent* Component);
  // Frees the selected component; the form itself stays.
  void DeleteSelection();

  // The form file text of the design form.
  String FormText() const;
  // Raises EFCreateError when the file cannot be written.
  void SaveToFile(const String& FileName) const;
  // Reads a form file into a new design form that replaces the current one. A file
  // that cannot be read, is malformed or names a class no loaded package registered
  // raises the reader's error, and the current form stays as it was.
  void LoadFromFile(const String& FileName);
  void LoadFromText(const String& Text, const String& SourceName = String());

  // Runs after the form was replaced, a component was dropped or deleted, or the
  // selection changed.
  std::function<void()> OnChange;

private:
  void Changed();
  std::unique_ptr<TForm> NewForm() const;
  // Frees the components of the form whose class is one of Classes or derives from one.
  void FreeComponentsOf(const std::vector<const TClassInfo*>& Classes);

  // Declared first so that it goes last: the form may hold components of its classes.
  TPackageManager FPackages;
  std::unique_ptr<TForm> FForm;
  const TClassInfo* FDropClass = nullptr;
  TWeakRef<TComponent> FSelection;
};

// A file that cannot be created or written.
class EFCreateError : public Exception {
public:
  using Exception::Exception;
};
