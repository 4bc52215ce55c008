#pragma once
// Common dialogs: choosing a file to open and choosing a colour. Both are modal:
// Execute returns when the user has closed the dialog.

#include <functional>

#include "classes.h"
#include "graphics.h"
#include "vclexport.h"

class VCL_API TOpenDialog : public TComponent {
  VCL_CLASS_INFO
public:
  explicit TOpenDialog(TComponent* AOwner);

  // Window title; empty for the window system's own.
  String GetTitle() const { return FTitle; }
  void SetTitle(const String& Value) { FTitle = Value; }
  // Choices of file kind as description|patterns pairs, several patterns of one
  // choice separated by ';': "Text files|*.txt;*.log|All files|*.*". A description
  // left without patterns is no choice.
  String GetFilter() const { return FFilter; }
  void SetFilter(const String& Value) { FFilter = Value; }
  // The choice selected, from 1 (the default); after Execute the one the user took.
  int GetFilterIndex() const { return FFilterIndex; }
  void SetFilterIndex(int Value) { FFilterIndex = Value; }
  // Added, after a dot, to a typed name that has no extension. Empty by default.
  String GetDefaultExt() const { return FDefaultExt; }
  void SetDefaultExt(const String& Value) { FDefaultExt = Value; }
  // The folder the dialog opens in; when it is empty or does not exist, the folder of
  // FileName, else the current folder.
  String GetInitialDir() const { return FInitialDir; }
  void SetInitialDir(const String& Value) { FInitialDir = Value; }
  // Before Execute: the name offered. A name that matches a file of the folder only
  // in letter case offers that file, as on file systems that ignore case. After a
  // confirmed Execute: the chosen file's full name.
  String GetFileName() const { return FFileName; }
  void SetFileName(const String& Value) { FFileName = Value; }

  // Shows the dialog; true when the user chose a file (FileName then names it), false
  // when the user cancelled (nothing changes).
  bool Execute();

  // Replaces the dialog of every Execute (tests): the hook gets the dialog, may set
  // FileName and FilterIndex as a user would, and returns Execute's result. Empty
  // restores the real dialog.
  static void SetExecuteHook(std::function<bool(TOpenDialog& Dialog)> Hook);

private:
  String FTitle;
  String FFilter;
  int FFilterIndex = 1;
  String FDefaultExt;
  String FInitialDir;
  String FFileName;
};

class VCL_API TColorDialog : public TComponent {
  VCL_CLASS_INFO
public:
  explicit TColorDialog(TComponent* AOwner);

  // Before Execute: the colour offered; after a confirmed Execute: the one chosen, as
  // an RGB value. Default clBlack.
  TColor GetColor() const { return FColor; }
  void SetColor(TColor Value) { FColor = Value; }

  // Shows the dialog; true when the user confirmed a colour, false when the user
  // cancelled (Color stays as it was).
  bool Execute();

  // Replaces the dialog of every Execute (tests), as TOpenDialog::SetExecuteHook.
  static void SetExecuteHook(std::function<bool(TColorDialog& Dialog)> Hook);

private:
  TColor FColor = clBlack;
};
