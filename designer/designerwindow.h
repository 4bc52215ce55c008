#pragma once
// The designer window: the palette's pages as tabs with the components' icons, a
// package line, a form-file line, the editing buttons and the layout tools
// (layouttools.h), the component tree and the property list of the selected
// components, what the last open could not apply, and a status line with the number of
// components; beside it the design form, on which a click drops the chosen palette
// entry or selects what it hits.
//
// It never loses work: opening a form, making a new one, closing the window and
// unloading a package whose components are on the form first ask "Save changes to
// <file>?" (Save / Discard / Cancel) while the form has unsaved changes; the title
// shows the file's name and a "*" while it has. Keys: Ctrl+Z undoes, Ctrl+Shift+Z
// (and Ctrl+Y) redoes, Ctrl+S saves, Ctrl+Shift+S saves as, Ctrl+O opens, Ctrl+N
// makes a new form, Ctrl+Q closes the window; on the design form as well.

#include <memory>

#include "designhost.h"

class TButton;
class TComponentTree;
class TLayoutTools;
class TEdit;
class TMemo;
class TOpenDialog;
class TPanel;
class TPaletteView;
class TPropertyList;
class TDesignSurface;
class TSaveDialog;
class TShortcuts;

class TDesignerWindow {
public:
  explicit TDesignerWindow(TDesignHost& Host);
  ~TDesignerWindow();
  TDesignerWindow(const TDesignerWindow&) = delete;
  TDesignerWindow& operator=(const TDesignerWindow&) = delete;

  TForm* Window() const { return FWindow.get(); }
  TPaletteView* Palette() const { return FPalette; }
  TPropertyList* Properties() const { return FProperties; }
  TComponentTree* Tree() const { return FTree; }
  TDesignSurface* Surface() const { return FSurface.get(); }
  TLayoutTools* Layout() const { return FLayout.get(); }

  // Each reports in the status line; a failure also shows its message in a message
  // box and changes nothing. They return whether they succeeded (false too when the
  // user cancelled).
  bool LoadPackage(const String& Path);
  // Unloads the package named Name, or loaded from the library Name. With components
  // of the package on the form it asks first: the save question while there are
  // unsaved changes, else whether to unload.
  bool UnloadPackage(const String& Name);
  // Asks to save unsaved changes first.
  bool OpenForm(const String& FileName);
  bool NewForm();
  // Saves to FileName; an empty name saves to the form's file, or asks for one with
  // the file-save dialog when the form has none. A FileName that exists and is not
  // the form's file is replaced only when the user says so.
  bool SaveForm(const String& FileName);
  // Asks for the file with the file-save dialog (which asks before it lets an
  // existing file be chosen), then saves; a cancelled dialog changes nothing.
  bool SaveFormAs();
  // Ask for the library or the form file with the file-open dialog, then load or
  // open it; a cancelled dialog changes nothing.
  bool BrowsePackage();
  bool BrowseForm();
  bool Undo();
  bool Redo();
  // "Save changes to <file>?" while the form has unsaved changes, saying Why it asks
  // ("A new form replaces it.") and what each answer does: true when the user saved
  // or discarded them, false when the user cancelled or the save failed. True at once
  // without unsaved changes.
  bool QuerySave(const String& Why);

  // The message of the status line, what happened last ("Herald1.ColorTime = 1500",
  // "Saved unit1.dfm"), and its count of components ("1 component", "2 components").
  String Status() const;
  String CountText() const;
  // The lines of what the last open could not apply; empty when it applied all.
  std::vector<String> SkipReport() const;

  // Shows the window and the design form and runs until the window is closed.
  void Run();

private:
  void HostChanged();
  // Redo (Forward) or Undo.
  bool TakeStep(bool Forward);
  void FormClicked(TComponent* Hit, int X, int Y);
  // Drops the chosen palette entry on Container, at its default size when Width and
  // Height are 0.
  void FormDrawn(TComponent* Container, int X, int Y, int Width, int Height);
  void Report(const String& Text);
  bool SaveTo(const String& FileName);
  // Whether FileName names the form's own file.
  bool IsOwnFile(const String& FileName) const;
  void DeleteSelection();
  void Fail(const String& Text);
  void UpdateTitle();
  void PlaceBesideForm();
  TButton* AddButton(TPanel* Bar, const String& Caption, int Left, int Width);
  TPanel* AddBar(const String& Label, TEdit** Edit);

  TDesignHost& FHost;
  std::unique_ptr<TForm> FWindow;
  std::unique_ptr<TDesignSurface> FSurface;
  std::unique_ptr<TLayoutTools> FLayout;
  TPaletteView* FPalette = nullptr;
  TPropertyList* FProperties = nullptr;
  TComponentTree* FTree = nullptr;
  TEdit* FPackagePath = nullptr;
  TEdit* FFormPath = nullptr;
  TPanel* FStatus = nullptr;
  TPanel* FCount = nullptr;
  TMemo* FSkips = nullptr;
  TButton* FUndoButton = nullptr;
  TButton* FRedoButton = nullptr;
  TOpenDialog* FOpenDialog = nullptr;
  TSaveDialog* FSaveDialog = nullptr;
  TShortcuts* FShortcuts = nullptr;
  TWeakRef<TForm> FShownForm;
};
