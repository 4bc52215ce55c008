#pragma once
// The layout tools of the designer window, a bar of its own below the editing buttons,
// each with its key (on the design form too):
//
//   Grid        Ctrl+G       the dot grid on or off; the size in the field beside it
//   Lefts ...   Alt+Shift+Left, +Right, +Up, +Down: align lefts, rights, tops, bottoms
//   Centres     Alt+Shift+C  Middles  Alt+Shift+M
//   Across      Alt+Shift+A  Down     Alt+Shift+D  (space evenly, three components or more)
//   Width       Alt+Shift+W  Height   Alt+Shift+H  (make the same width, height)
//   Front       Ctrl+Shift+F Back     Ctrl+Shift+B
//   Tab order   Ctrl+T
//   and the clipboard: Ctrl+C copies, Ctrl+X cuts, Ctrl+V pastes.
//
// Each one that changes the form is one step of the host's history. The grid's size
// and whether it is on are the host's settings (grid.h), kept between runs.

#include <functional>

#include "alignment.h"
#include "designhost.h"

class TEdit;
class TForm;
class TPanel;
class TShortcuts;
class TSpeedButton;

class TLayoutTools {
public:
  using TReport = std::function<void(const String&)>;
  // Makes the bar on Window (aligned to the top, after the bars made before it).
  // Report says what a tool did in the status line, Fail shows what went wrong.
  TLayoutTools(TDesignHost& Host, TForm* Window, TReport Report, TReport Fail);
  TLayoutTools(const TLayoutTools&) = delete;
  TLayoutTools& operator=(const TLayoutTools&) = delete;

  // Gives the tools the design surface (which gets the grid of the settings) and
  // the window's shortcuts (which get the tools' keys).
  void Attach(TDesignSurface& Surface, TShortcuts& Shortcuts);

  void Align(TAlignment How);
  // Grid on or off, and its size; both saved in the settings.
  void SetGrid(const TDesignGrid& Grid);
  void ToggleGrid();
  bool Copy();
  bool Cut();
  // Pastes the clipboard's form text on the selected container (the form, a panel),
  // or on what the selected component sits on.
  bool Paste();
  // Pastes Text as Paste does the clipboard's.
  bool PasteText(const String& Text);
  void BringToFront();
  void SendToBack();
  // The tab-order dialog for the controls of the selected container.
  bool EditTabOrder();

  TPanel* Bar() const { return FBar; }

private:
  TSpeedButton* AddButton(const String& Caption, const String& Hint, int& Left, int Width, std::function<void()> Click);
  // The components the tools act on: those selected, the form not counted.
  std::vector<TComponent*> Targets() const;
  // The selected container, or what the selection sits on.
  TComponent* TargetContainer() const;
  void Reorder(bool ToFront);
  void ShowGrid();

  TDesignHost& FHost;
  TForm* FWindow;
  TReport FReport, FFail;
  TDesignSurface* FSurface = nullptr;
  TPanel* FBar = nullptr;
  TSpeedButton* FGridButton = nullptr;
  TEdit* FGridSize = nullptr;
};
