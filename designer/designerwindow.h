#pragma once
// The designer window: the palette's pages as tabs with the components' icons, a
// package line and a form-file line, the property list of the selected component
// and a status line; beside it the design form, on which a click drops the chosen
// palette entry or selects what it hits.

#include <memory>

#include "designhost.h"

class TEdit;
class TOpenDialog;
class TPanel;
class TPaletteView;
class TPropertyList;
class TDesignSurface;
class TSpeedButton;

class TDesignerWindow {
public:
  explicit TDesignerWindow(TDesignHost& Host);
  ~TDesignerWindow();
  TDesignerWindow(const TDesignerWindow&) = delete;
  TDesignerWindow& operator=(const TDesignerWindow&) = delete;

  TForm* Window() const { return FWindow.get(); }
  TPaletteView* Palette() const { return FPalette; }
  TPropertyList* Properties() const { return FProperties; }
  TDesignSurface* Surface() const { return FSurface.get(); }

  // Each reports in the status line; a failure also shows its message in a message
  // box and changes nothing. They return whether they succeeded.
  bool LoadPackage(const String& Path);
  // Unloads the package named Name, or loaded from the library Name.
  bool UnloadPackage(const String& Name);
  bool OpenForm(const String& FileName);
  bool SaveForm(const String& FileName);
  // Ask for the library or the form file with the file-open dialog, then load or
  // open it; a cancelled dialog changes nothing.
  bool BrowsePackage();
  bool BrowseForm();
  String Status() const;

  // Shows the window and the design form and runs until the window is closed.
  void Run();

private:
  void HostChanged();
  void FormClicked(TComponent* Hit, int X, int Y);
  void Report(const String& Text);
  void Fail(const String& Text);
  TSpeedButton* AddButton(TPanel* Bar, const String& Caption, int Left, int Width);
  TPanel* AddBar(const String& Label, TEdit*& Edit);

  TDesignHost& FHost;
  std::unique_ptr<TForm> FWindow;
  std::unique_ptr<TDesignSurface> FSurface;
  TPaletteView* FPalette = nullptr;
  TPropertyList* FProperties = nullptr;
  TEdit* FPackagePath = nullptr;
  TEdit* FFormPath = nullptr;
  TPanel* FStatus = nullptr;
  TOpenDialog* FOpenDialog = nullptr;
  TWeakRef<TForm> FShownForm;
};
