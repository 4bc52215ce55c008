#pragma once
// The design host's model: the loaded packages, the design form, its file, what is
// selected on it, and the history of its changes. The window (designerwindow.h) and
// the command line (main.cpp) both work through it.
//
// Every change of the form is recorded as a step (Commit) that Undo takes back and
// Redo makes again. A step holds the form file text before and after it, so a step
// undone gives back the form exactly as it was, components and all; the form object
// itself is replaced by Undo and Redo (hold it by TWeakRef across them).

#include <functional>
#include <memory>
#include <vector>

#include "designsurface.h"
#include "files.h"
#include "formfile.h"
#include "forms.h"
#include "packages.h"

class TDesignHost {
public:
  // Starts with an empty design form "Form1", no file and no history.
  TDesignHost();
  // Frees the design form before the packages whose classes it may hold.
  ~TDesignHost();
  TDesignHost(const TDesignHost&) = delete;
  TDesignHost& operator=(const TDesignHost&) = delete;

  TPackageManager& Packages() { return FPackages; }
  // Loads a package as TPackageManager::Load does; objects of the form that were kept
  // for want of its classes become components again. Returns the package's name.
  String LoadPackage(const String& Path);
  // Unloads a package as TPackageManager::Unload does; its components on the form stay
  // in it as kept objects, written back as they were, until it is loaded again.
  void UnloadPackage(const String& Name);

  // The form being designed: designing, so every component made on it is too. It is
  // replaced by New, LoadFromFile, Undo and Redo; hold it by TWeakRef across them.
  TForm* Form() const { return FForm.get(); }

  // The class that the next click on the form drops; nullptr: a click selects.
  const TClassInfo* GetDropClass() const { return FDropClass; }
  void SetDropClass(const TClassInfo* Class) { FDropClass = Class; }

  // Makes a component of Class, owned by and placed on the form, with its top-left
  // corner at (X, Y) of the form's client area, and names it after its class
  // ("Herald1" for the first THerald); nothing else is changed, so it keeps its
  // creation values. Selects it, records the step and returns it. Raises
  // EComponentError for a class that is not on the palette.
  TComponent* Drop(const TClassInfo& Class, int X, int Y);
  TComponent* Drop(const String& ClassName, int X, int Y);
  // Drop, onto Container (the form or a panel of it), at (X, Y) of its client area;
  // Width and Height, when not 0, are the new control's size.
  TComponent* DropOn(const TClassInfo& Class, TComponent* Container, int X, int Y, int Width, int Height);

  // The selected component (the form itself, one on it, or nullptr): with several
  // selected, the one selected first.
  TComponent* Selection() const { return FSelection.Get(); }
  void Select(TComponent* Component);
  // Every selected component, the first selected first; several sit on one parent.
  std::vector<TComponent*> SelectedComponents() const;
  // Selects Components (none: the form), as the design surface keeps them.
  void SelectComponents(const std::vector<TComponent*>& Components);
  // Frees the selected components (and what sits on them) and records the step What
  // ("Delete Herald1"); the form itself stays.
  void DeleteSelection(const String& What = "Delete");
  // Reads Text, the form's own text changed by a tool, into the form (in place, as
  // Undo does), selects the components named Select and records the step What. The
  // reader's error leaves everything as it was.
  void ReplaceFormText(const String& What, const String& Text, const std::vector<String>& Select);
  // The number of components on the form (the form itself not counted).
  int ComponentCount() const;

  // ---- The form's file ----------------------------------------------------------

  // The file the form was read from or last saved to; empty for a new form.
  const String& FileName() const { return FFileName; }
  // The file's name without its folder, or "Untitled" for a new form.
  String DisplayName() const;
  // Whether the form differs from its file (for a new form: from an empty form).
  bool IsModified() const;

  // Replaces the form with an empty one "Form1", with no file and no history.
  void New();
  // The form file text of the design form.
  String FormText() const;
  // What SaveToFile writes: for a form read from a file, that file as it was read
  // (format, layout, line ends, code page) with only what changed since written anew;
  // for a new form, FormText.
  String FileData() const;
  // The code page of form files that are neither UTF-8 nor binary (codepage.h); by
  // default Windows-1252. It applies to the next read.
  int GetCodePage() const { return FCodePage; }
  void SetCodePage(int Value) { FCodePage = Value; }
  // Writes the form to FileName, whole or not at all: into a new file beside it,
  // which then takes its place, so a failed save (a full disk, a crash) leaves the
  // file as it was. The form then belongs to FileName and counts as saved. Raises
  // EFCreateError when the file cannot be written.
  void SaveToFile(const String& FileName);
  // Reads a form file, in either format, into a new design form that replaces the
  // current one; the form then belongs to FileName, with no history, and is saved in
  // the file's format. The read forgives: a property the component does not have and
  // an object of a class no loaded package registered are kept as they were read
  // (SkipReport lists them; an unknown object shows as a placeholder) and written back
  // in their places, so that opening and saving changes nothing. A form of a class of
  // its own (TForm1) is designed as a form, its class name kept, and every event keeps
  // the name of its handler. A file that cannot be read or is malformed raises the
  // reader's error, and the current form stays as it was.
  void LoadFromFile(const String& FileName);
  // Reads form file data as LoadFromFile does; the form belongs to no file.
  void LoadFromText(const String& Data, const String& SourceName = String());
  // What the last read could not apply, one line each, as the reader reports it
  // ("unit1.dfm line 12: Unknown property 'Pitch' of TFont (in Label1.Font.Pitch)").
  const std::vector<String>& SkipReport() const { return FSkipReport; }
  // The objects of the form kept without a component, where they show.
  std::vector<TDesignPlaceholder> Placeholders() const;
  // The format the form is saved in: its file's.
  TFormFormat Format() const { return FFormat; }

  // ---- History ------------------------------------------------------------------

  // Records what changed since the last step as a step of its own, named What
  // ("Move Herald1"); nothing when nothing changed. Clears what could be redone.
  // With Merge, a change that follows a step of the same name joins it (a window
  // sized by a drag of its frame is one step, not one for each pixel). Returns
  // whether there was a change to record.
  bool Commit(const String& What, bool Merge = false);
  // Drops the unsaved changes: the form is again as its file holds it (for a new
  // form: empty). A step of its own ("Discard changes"), which Undo takes back.
  void Revert();
  bool CanUndo() const { return FUndone < FSteps.size(); }
  bool CanRedo() const { return FUndone > 0; }
  // The name of the step Undo or Redo would take; empty when there is none.
  String UndoName() const;
  String RedoName() const;
  // Takes back the last step (Undo) or makes the last step taken back again (Redo),
  // selecting the component it changed; nothing when there is none.
  void Undo();
  void Redo();

  // Runs after the form was replaced or changed, a component was dropped or deleted,
  // the selection changed, or the form was saved.
  std::function<void()> OnChange;

private:
  struct TStep {
    String What;
    String Before, After;
    String SelectedBefore, SelectedAfter; // names of the selected, comma-separated; "" for the form
  };

  void Changed();
  // Commit, with Subject (a component's name, "" for the form) selected when the step
  // is undone.
  bool Record(const String& What, const String& Subject, bool Merge = false);
  std::unique_ptr<TForm> NewForm() const;
  // Reads Data into a new form that replaces the current one, forgiving, and keeps the
  // report of what it could not apply when Report is set; the reader's error leaves
  // everything as it was.
  void ReplaceForm(const String& Data, const String& SourceName, bool Report);
  // Gives the shown form what Data holds, in place (an undo, a redo); the reader's error
  // leaves everything as it was.
  void RestoreForm(const String& Data);
  // Reads Data into a new design form, forgiving and keeping the file, adding what it
  // could not apply to Skipped.
  std::unique_ptr<TForm> ReadForm(const String& Data, const String& SourceName, std::vector<String>& Skipped) const;
  // Reads Data into Form (a new one, or one emptied and at its creation values).
  void ReadInto(const String& Data, const String& SourceName, TForm& Form, std::vector<String>& Skipped) const;
  // Takes the form's file as its contents read with the packages loaded now, so that
  // loading or unloading a package changes nothing that is saved.
  void RebaseFile();
  // Reads the form's text again (the classes of the form's components came or went).
  void Reread();
  void SelectByName(const String& Name);
  String SelectionName() const;
  // Frees the components of the form whose class is one of Classes or derives from one.
  void FreeComponentsOf(const std::vector<const TClassInfo*>& Classes);

  // Declared first so that it goes last: the form may hold components of its classes.
  TPackageManager FPackages;
  std::unique_ptr<TForm> FForm;
  const TClassInfo* FDropClass = nullptr;
  TWeakRef<TComponent> FSelection;
  std::vector<TWeakRef<TComponent>> FAlsoSelected; // beyond FSelection, in the order selected
  String FFileName;
  std::vector<String> FSkipReport;
  TFormFormat FFormat = TFormFormat::Text;
  int FCodePage = kDefaultCodePage;
  // The file the form was read from or last saved to, as it was then.
  std::shared_ptr<const TFormFile> FFile;
  // The text of the form as of the last step, and as its file holds it.
  String FCurrent;
  String FSaved;
  std::vector<TStep> FSteps;
  std::size_t FUndone = 0; // steps at the end of FSteps that were taken back
};
