#pragma once
// Forms: top-level windows.

#include "controls.h"
#include "vclexport.h"

// Where a form shows: at Left and Top (poDesigned); where the window system puts it
// (the poDefault ones); centred on the screen, the desktop (all screens), the
// application's main form or the form's owner (each falls back to the screen).
enum TPosition {
  poDesigned,
  poDefault,
  poDefaultPosOnly,
  poDefaultSizeOnly,
  poScreenCenter,
  poDesktopCenter,
  poMainFormCenter,
  poOwnerFormCenter
};
VCL_API extern const TEnumNames PositionNames;

// Asked before a form closes: setting CanClose to false keeps it open.
using TCloseQueryEvent = TMethodEvent<TObject*, bool&>;

// A form being designed (IsDesigning) keeps what it stores whatever its window does:
// Visible shows nothing and closing the window does not clear it, and the window's
// moves leave Left and Top as they are (the design host shows the window).
class VCL_API TForm : public TWinControl {
  VCL_CLASS_INFO
public:
  // A hidden 320 x 240 window with a sizeable frame.
  explicit TForm(TComponent* AOwner);
  ~TForm() override;

  // Width and Height are the outer size with the frame; the client area is
  // FrameWidth narrower and FrameHeight lower.
  static constexpr int FrameWidth = 8;
  static constexpr int FrameHeight = 27;
  // Never smaller than the frame.
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
  int ClientWidth() const override;
  int ClientHeight() const override;
  void SetClientWidth(int Value);
  void SetClientHeight(int Value);
  int GetClientWidth() const { return ClientWidth(); }
  int GetClientHeight() const { return ClientHeight(); }

  TPosition GetPosition() const { return FPosition; }
  void SetPosition(TPosition Value) { FPosition = Value; }
  int GetPixelsPerInch() const { return FPixelsPerInch; }
  void SetPixelsPerInch(int Value) { FPixelsPerInch = Value; }
  int GetTextHeight() const { return FTextHeight; }
  void SetTextHeight(int Value) { FTextHeight = Value; }

  // Closes the window, unless OnCloseQuery keeps it open; closing the main form ends
  // the application.
  void Close();
  // Whether the form may close now: asks OnCloseQuery (true when unassigned).
  bool CloseQuery();

  // Runs OnCreate; form classes call it once their stored definition is read.
  void DoCreate();

  TNotifyEvent GetOnCreate() const { return OnCreate; }
  void SetOnCreate(TNotifyEvent Value) { OnCreate = std::move(Value); }
  TNotifyEvent GetOnDestroy() const { return OnDestroy; }
  void SetOnDestroy(TNotifyEvent Value) { OnDestroy = std::move(Value); }
  TNotifyEvent OnCreate;
  TNotifyEvent OnDestroy;
  TCloseQueryEvent OnCloseQuery;

  // Internals: the window was closed by the user or by Close.
  void HandleClosed();

protected:
  void ApplyBounds() override;
  bool IsWindow() const override { return true; }
  void TextChanged() override;
  void ColorChanged() override;
  void VisibleChanged() override;

private:
  TPosition FPosition = poDesigned;
  int FPixelsPerInch = 96;
  int FTextHeight = 13;
};
