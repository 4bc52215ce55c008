#pragma once
// Common dialogs: choosing a file to open or to save to, a colour or a font, and the
// message dialog that asks a question. All are modal: Execute (MessageDlg) returns
// when the user has closed the dialog.

#include <functional>
#include <memory>
#include <vector>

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
  virtual bool Execute();

  // Replaces the dialog of every Execute (tests): the hook gets the dialog, may set
  // FileName and FilterIndex as a user would, and returns Execute's result. Empty
  // restores the real dialog.
  static void SetExecuteHook(std::function<bool(TOpenDialog& Dialog)> Hook);

protected:
  // The file dialog itself, asking for a file to open or one to save to.
  bool ExecuteFileDialog(bool Save);

private:
  String FTitle;
  String FFilter;
  int FFilterIndex = 1;
  String FDefaultExt;
  String FInitialDir;
  String FFileName;
};

// Asks for the name of a file to write: one that does not exist yet may be named, and
// one that exists is confirmed before the dialog closes.
class VCL_API TSaveDialog : public TOpenDialog {
  VCL_CLASS_INFO
public:
  explicit TSaveDialog(TComponent* AOwner);

  bool Execute() override;
  // Replaces the dialog of every Execute of a save dialog (tests), as
  // TOpenDialog::SetExecuteHook does for open dialogs.
  static void SetExecuteHook(std::function<bool(TSaveDialog& Dialog)> Hook);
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

class VCL_API TFontDialog : public TComponent {
  VCL_CLASS_INFO
public:
  explicit TFontDialog(TComponent* AOwner);
  ~TFontDialog() override;

  // Before Execute: the font offered; after a confirmed Execute: the one chosen (its
  // name, height and style; colour and character set stay as they were). The dialog
  // opens at the family and size the font shows with; what the user left as it was
  // (a name the system only stands in for, a height) stays as the font had it.
  TFont* GetFont() const { return FFont.get(); }
  // Copies Value.
  void SetFont(const TFont* Value);

  // Shows the dialog; true when the user confirmed a font, false when the user
  // cancelled (Font stays as it was).
  bool Execute();

  // Replaces the dialog of every Execute (tests), as TOpenDialog::SetExecuteHook.
  static void SetExecuteHook(std::function<bool(TFontDialog& Dialog)> Hook);

private:
  std::unique_ptr<TFont> FFont;
};

// ---- Message dialogs --------------------------------------------------------------

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
VCL_API extern const TEnumNames MsgDlgTypeNames;
// What the type is called to the user ("Warning", "Error", "Information",
// "Confirmation"), in the application's language where a translation of the context
// "TMsgDlgType" is installed; empty for mtCustom, which has no name of its own.
VCL_API String MsgDlgTypeName(TMsgDlgType Type);
// The buttons a message dialog offers, each with its usual caption ("Save",
// "Discard", ...).
enum TMsgDlgBtn { mbYes, mbNo, mbOK, mbCancel, mbSave, mbDiscard };
// Buttons in the order shown.
using TMsgDlgButtons = std::vector<TMsgDlgBtn>;

// Shows Msg with the buttons and waits for the user's answer: the button pressed.
// The box is titled with Application's title and belongs to the window the user was
// working in; Save and Discard (Yes, No) answer to Alt and their first letter.
// Closing the dialog (Escape, the window's close button) answers mbCancel where that
// is one of the buttons, else mbNo, else Default. Default is the button that Enter
// presses. Where no dialog can be shown (no windowed application), the answer is the
// one closing it gives.
VCL_API TMsgDlgBtn MessageDlg(const String& Msg, TMsgDlgType DlgType, const TMsgDlgButtons& Buttons,
                              TMsgDlgBtn Default);

// Replaces the dialog of every MessageDlg (tests): the hook gets the question and
// gives the answer. Empty restores the real dialog.
using TMessageDlgHook =
    std::function<TMsgDlgBtn(const String& Msg, TMsgDlgType DlgType, const TMsgDlgButtons& Buttons)>;
VCL_API void SetMessageDlgHook(TMessageDlgHook Hook);
