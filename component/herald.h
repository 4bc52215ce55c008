#pragma once
// THerald: a status strip, docked along the bottom of its window by default, that
// shows warnings.
//
//   Herald1->Warning("Disk almost full", 1, false);
//
// puts the message on the strip, paints the strip in level 1's colours for
// ColorTime ms (beeping first when DoBeep), clears it after WarningTime ms and fires
// OnTimer. With Lock true, Warning returns only once the user has pressed the
// unlock key (Escape by default) or clicked the padlock button; the times count
// from that moment and OnUnlock fires.
//
// When the message list MsgText holds lines, a Msg that is a number N shows line N
// (counting from 1), or "Message N not found"; any other Msg is shown as it is.
//
// A caption wider than the strip is drawn cut at its end with "…", the whole text
// being the strip's tooltip and its name to screen readers. With PauseOnHover the
// display's time stands while the pointer rests on the strip; with a HistorySize the
// strip keeps the messages it last showed, for the program (HistoryItem) and for the
// user (a double click on the strip, or Ctrl+Shift+H, lists them). Every colour pair
// it shows is drawn readable in the theme of the moment (TCustomPanel::ReadableColors,
// on for every strip), the recent messages' rows too.
//
// Build switch HERALD_COMPACT: 16-bit integer fields and properties, a message file
// name of at most 79 characters, and message files read by the compact text rules
// (Ctrl-Z ends the text, a message keeps at most 255 characters).

#include <cstdint>
#include <deque>
#include <memory>

#include "bitmap.h"
#include "controls.h"
#include "panel.h"
#include "shortcut.h"
#include "stringlist.h"
#include "vkeys.h"

class TTimer;
class TButton;
class TEdit;
class TSpeedButton;
class TPopupList;
class TWindowShortCut;
class TDesktopNotification;

#ifdef HERALD_COMPACT
using THeraldInt = std::int16_t;
#else
using THeraldInt = std::int32_t;
#endif
using TNumGlyphs = int; // 1..4

// A message the strip showed, as it kept it (THerald::HistoryItem).
struct THeraldHistoryItem {
  String Text;          // the caption shown
  THeraldInt Level = 0; // the colour pair it was shown in, 0, 1 or 2
  TDateTime Time = 0;   // when it was put on the strip (Now)
  TMsgDlgType Type = mtCustom; // its level's type then
};

// The creation values of every strip: the field initialisers, the constructor and the
// property table's defaults take them from here. A strip is also created with an
// empty caption, its timer stopped and its lock button hidden without a glyph; the
// button's glyph count is the speed button's own default, 1.
struct THeraldDefaults {
  static constexpr TAlign Align = alBottom;
  static constexpr bool DoBeep = true;
  static constexpr THeraldInt ColorTime = 1000;   // ms
  static constexpr THeraldInt WarningTime = 5000; // ms
  // Every level's pair.
  static constexpr TColor WarningBGColor = clBtnFace;
  static constexpr TColor WarningFGColor = clWindowText;
  // Every level's type: no icon, no name.
  static constexpr TMsgDlgType WarningType = mtCustom;
  static constexpr Word UnlockKey = VK_ESCAPE;
  static constexpr THeraldInt LockButtonHeight = 18;
  static constexpr THeraldInt LockButtonWidth = 18;
  static constexpr THeraldInt LockButtonTop = 2;
  static constexpr THeraldInt LockButtonLeft = 2;
  // The display timer's interval, ms: a phase ends on the first tick after its time.
  static constexpr Cardinal TickInterval = 100;
  static constexpr bool PauseOnHover = false;
  static constexpr THeraldInt HistorySize = 0; // keeps none
  static constexpr bool ShowClose = false;
  static constexpr bool NotifyInactive = false;
  // Opens the messages kept, wherever the focus is in the strip's window.
  static constexpr TShortCut HistoryKey = ShortCut('H', ssCtrl | ssShift);
};

class THerald : public TPanel {
  VCL_CLASS_INFO
public:
  // Created with THeraldDefaults. The hidden key edit exists only outside design
  // mode.
  explicit THerald(TComponent* AOwner);
  ~THerald() override;

  // Takes the normal colours, then reads MsgFile when it names a file; a file that
  // cannot be opened raises EFOpenError "Cannot open file <name>". In design mode the
  // file is not read.
  void Loaded() override;

  // Shows Msg at Level (0, 1 or 2; anything below 0 counts as 0, above 2 as 2). A
  // call that arrives while an earlier warning is in its colour phase waits for its
  // end; with Lock it returns after the unlock. A wait ends early, showing nothing
  // more, when the panel is destroyed or the application terminates.
  void Warning(const String& Msg, THeraldInt Level, bool Lock);

  // Sets Color to BackColor, then Font.Color to FontColor.
  void SetColorCombination(TColor FontColor, TColor BackColor);

  // ---- Published properties (creation values in THeraldDefaults) ----------------
  TBitmap* GetGlyph() const;
  // Copies Value into the lock button's glyph.
  void SetGlyph(const TBitmap* Value);
  // FAlign follows every change of the control's alignment: SetAlign is virtual.
  TAlign GetAlign() const { return FAlign; }
  void SetAlign(TAlign Value) override;
  TStrings* GetMsgText() const { return FMsgText.get(); }
  // Copies the lines; the panel keeps its own list.
  void SetMsgText(const TStrings* Value);
  String GetMsgFile() const { return FMsgFile; }
  // Records the name only; the file is read by Loaded.
  void SetMsgFile(const String& Value);
  // The getters return the last value given to the setter.
  THeraldInt GetLockButtonHeight() const { return FLockButtonHeight; }
  void SetLockButtonHeight(THeraldInt Value);
  THeraldInt GetLockButtonWidth() const { return FLockButtonWidth; }
  void SetLockButtonWidth(THeraldInt Value);
  THeraldInt GetLockButtonTop() const { return FLockButtonTop; }
  void SetLockButtonTop(THeraldInt Value);
  THeraldInt GetLockButtonLeft() const { return FLockButtonLeft; }
  void SetLockButtonLeft(THeraldInt Value);
  TNumGlyphs GetLockButtonNumGlyphs() const;
  void SetLockButtonNumGlyphs(TNumGlyphs Value);
  THeraldInt GetColorTime() const { return FColorTime; }
  // Takes effect from the next timer tick.
  void SetColorTime(THeraldInt Value) { FColorTime = Value; }
  THeraldInt GetWarningTime() const { return FWarningTime; }
  void SetWarningTime(THeraldInt Value) { FWarningTime = Value; }
  TColor GetWarningBGColor0() const { return FWarningBGColor[0]; }
  void SetWarningBGColor0(TColor Value) { FWarningBGColor[0] = Value; }
  TColor GetWarningFGColor0() const { return FWarningFGColor[0]; }
  void SetWarningFGColor0(TColor Value) { FWarningFGColor[0] = Value; }
  TColor GetWarningBGColor1() const { return FWarningBGColor[1]; }
  void SetWarningBGColor1(TColor Value) { FWarningBGColor[1] = Value; }
  TColor GetWarningFGColor1() const { return FWarningFGColor[1]; }
  void SetWarningFGColor1(TColor Value) { FWarningFGColor[1] = Value; }
  TColor GetWarningBGColor2() const { return FWarningBGColor[2]; }
  void SetWarningBGColor2(TColor Value) { FWarningBGColor[2] = Value; }
  TColor GetWarningFGColor2() const { return FWarningFGColor[2]; }
  void SetWarningFGColor2(TColor Value) { FWarningFGColor[2] = Value; }
  // The kind of each level's messages. A level of a type other than mtCustom shows the
  // style's icon of that type at the strip's left (right of the padlock while locked),
  // and its messages are announced to screen readers and listed among the messages kept
  // with the type's name first ("Error: Disk full"). mtCustom, the default, shows
  // neither. A change shows from the next warning on.
  TMsgDlgType GetWarningType0() const { return FWarningType[0]; }
  void SetWarningType0(TMsgDlgType Value) { FWarningType[0] = Value; }
  TMsgDlgType GetWarningType1() const { return FWarningType[1]; }
  void SetWarningType1(TMsgDlgType Value) { FWarningType[1] = Value; }
  TMsgDlgType GetWarningType2() const { return FWarningType[2]; }
  void SetWarningType2(TMsgDlgType Value) { FWarningType[2] = Value; }
  bool GetDoBeep() const { return FDoBeep; }
  void SetDoBeep(bool Value);
  Word GetUnlockKey() const { return FUnlockKey; }
  void SetUnlockKey(Word Value) { FUnlockKey = Value; }
  // Fired once at the end of each display, after the caption was cleared.
  TNotifyEvent GetOnTimer() const { return FOnTimer; }
  void SetOnTimer(TNotifyEvent Value) { FOnTimer = std::move(Value); }
  // Fired after the user unlocked a locked warning.
  TNotifyEvent GetOnUnlock() const { return FOnUnlock; }
  void SetOnUnlock(TNotifyEvent Value) { FOnUnlock = std::move(Value); }
  // While true, the display's time does not count while the pointer rests on the
  // strip: its colour phase and its display go on from where they stood once the
  // pointer leaves.
  bool GetPauseOnHover() const { return FPauseOnHover; }
  void SetPauseOnHover(bool Value) { FPauseOnHover = Value; }
  // How many of the messages it last showed the strip keeps; 0 keeps none. A smaller
  // size drops the oldest. Below 0 raises EPropertyError and changes nothing.
  THeraldInt GetHistorySize() const { return FHistorySize; }
  void SetHistorySize(THeraldInt Value);

  // While true, a flat close button ("×", named "Close" to screen readers) shows at the
  // strip's right while a message shows, never while locked; a click on it, or Escape
  // while it or the action button has the focus (Tab reaches them), ends the display at
  // once, as its time running out does: the caption is cleared and OnTimer fires.
  bool GetShowClose() const { return FShowClose; }
  void SetShowClose(bool Value);

  // While not empty, a flat button of that caption ("Undo", "Details") shows at the
  // strip's right (left of the close button) while a message shows, never while locked;
  // Tab reaches it, and screen readers read it by its caption. A click fires OnAction
  // (the strip as sender), then ends the display as its time running out does. Empty
  // by default: no button.
  String GetActionCaption() const { return FActionCaption; }
  void SetActionCaption(const String& Value);
  TNotifyEvent GetOnAction() const { return FOnAction; }
  void SetOnAction(TNotifyEvent Value) { FOnAction = std::move(Value); }

  // While true, a warning that matters shown while the strip's window is not the active
  // one (the user is in another program, or the window is minimised) reaches the user
  // there: a locked warning, and one whose level's type is mtError. The window asks
  // the desktop for attention (on X11 it demands attention) until the user activates
  // it, and a desktop notification goes to the freedesktop notification service with
  // the message as it is announced ("Error: Disk full"), its type's icon
  // ("dialog-error", ...) and the application's title; activating the notification
  // raises and activates the window. It is closed when the display ends or the lock is
  // released, and so is one that a later warning replaces. Other warnings (a strip that
  // shows frequent ordinary messages) never reach the desktop. Where no notification
  // service runs, nothing happens and nothing is printed. Not in design mode. False by
  // default; setting it false closes a notification that shows.
  bool GetNotifyInactive() const { return FNotifyInactive; }
  void SetNotifyInactive(bool Value);

  // ---- The messages kept ---------------------------------------------------------
  int HistoryCount() const { return static_cast<int>(FHistory.size()); }
  // 0 is the newest. Raises EListError outside 0 .. HistoryCount() - 1.
  THeraldHistoryItem HistoryItem(int Index) const;
  void ClearHistory();
  // Lists the messages kept in a popup over the strip, newest first, each in its
  // level's colours and with the time it was shown; Escape closes it. The user opens
  // it with a double click on the strip and with THeraldDefaults::HistoryKey
  // (Ctrl+Shift+H) wherever the focus is in the strip's window. Nothing opens while
  // locked (a lock closes it), in design mode, or while HistorySize is 0.
  void ShowHistory();
  bool HistoryShowing() const;

  // ---- Room ----------------------------------------------------------------------
  // The widest CaptionMargin the strip takes at Height pixels high, with its settings
  // now: for the padlock and an icon while locked, for an icon or the close and action
  // buttons while a message shows. A strip twice as wide and a caption's "…" wider
  // shows some of every message beside them.
  int GreatestCaptionMargin(int Height) const;

  // ---- State, read-only ----------------------------------------------------------
  // The display phase: Idle, Colored while the warning's colours show, Showing
  // while the message still shows in the normal colours.
  enum { stIdle = 0, stColored = 1, stShowing = 2 };
  THeraldInt State() const { return FState; }
  // A warning is in its colour phase; a further Warning waits for its end.
  bool Busy() const { return FBusy; }
  // Locked exactly while the lock button shows.
  bool Locked() const;
  // The timer, the hidden key edit and the lock button are components the strip
  // owns (Components).

protected:
  // Keeps the lock button centred vertically.
  void Resize() override;
  // The close and action buttons' captions follow the strip's colours and font.
  void ColorChanged() override;
  void FontChanged() override;
  void ThemeChanged() override;
  // Opens the messages kept, once OnDblClick has run.
  void DblClick() override;
  void MouseEnter() override;
  void MouseLeave() override;
  void TimerTick(TObject* Sender);
  void KeyEditKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
  void KeyEditExit(TObject* Sender);
  void LockButtonClick(TObject* Sender);
  void CheckUnlock(Word& Key);

private:
  friend class THeraldInternals; // herald_p.h
  // Steps of Warning once it is this message's turn.
  void Display(const String& Msg, THeraldInt Level, bool Lock, const TWeakRef<THerald>& Self);
  void Lock(const TWeakRef<THerald>& Self);
  // The caption's room and the history's key follow the lock.
  void LockChanged();
  // Places the icon beside the padlock or at the left edge, and keeps the caption
  // clear of both and of the buttons that show.
  void UpdateCaptionRoom();
  // What the caption keeps clear of at the left: the padlock (WhileLocked), the icon.
  int LeftRoom(bool WhileLocked, bool WithIcon) const;
  // What it keeps clear of at the right while the close and action buttons show, on a
  // strip Height pixels high.
  int ButtonsRoom(int Height) const;
  void Keep(const String& Caption, int Level, TMsgDlgType Type);
  // The end of a display, by its time or by the close button.
  void EndDisplay();
  // Shows the close and action buttons while a message shows, not while locked; keeps
  // them at the right, and the caption's room beside them.
  void UpdateCloseButton();
  void UpdateButtonColors();
  // Escape on the close or the action button, while ShowClose: the close button's click.
  void CloseKey(Word& Key, TShiftState Shift);
  void ActionClick();
  void FillHistoryList();
  // Reaches a user in another window with Text, where NotifyInactive asks it of this
  // display; closes an earlier display's notification otherwise.
  void NotifyInactiveUser(const String& Text, TMsgDlgType Type, bool Lock);
  void CloseNotification();

  TAlign FAlign = THeraldDefaults::Align;
  TTimer* FTimer = nullptr;
  bool FDoBeep = THeraldDefaults::DoBeep;
  THeraldInt FColorTime = THeraldDefaults::ColorTime;
  THeraldInt FWarningTime = THeraldDefaults::WarningTime;
  TColor FWarningBGColor[3] = {THeraldDefaults::WarningBGColor, THeraldDefaults::WarningBGColor,
                               THeraldDefaults::WarningBGColor};
  TColor FWarningFGColor[3] = {THeraldDefaults::WarningFGColor, THeraldDefaults::WarningFGColor,
                               THeraldDefaults::WarningFGColor};
  TMsgDlgType FWarningType[3] = {THeraldDefaults::WarningType, THeraldDefaults::WarningType,
                                 THeraldDefaults::WarningType};
  Word FUnlockKey = THeraldDefaults::UnlockKey;
  TEdit* FKeyEdit = nullptr;
  TSpeedButton* FLockButton = nullptr;
  TWeakRef<TWinControl> FPrevFocus;
  THeraldInt FLockButtonHeight = THeraldDefaults::LockButtonHeight;
  THeraldInt FLockButtonWidth = THeraldDefaults::LockButtonWidth;
  THeraldInt FLockButtonTop = THeraldDefaults::LockButtonTop;
  THeraldInt FLockButtonLeft = THeraldDefaults::LockButtonLeft;
  String FMsgFile;
  std::unique_ptr<TStringList> FMsgText;
  TNotifyEvent FOnTimer;
  TNotifyEvent FOnUnlock;
  TColor FSavedColor = 0;
  TColor FSavedFontColor = 0;
  THeraldInt FState = stIdle;
  THeraldInt FElapsed = 0;
  bool FBusy = false;
  // Warnings called while another was in its colour phase, the oldest first.
  struct TWaitingWarning {
    std::uint64_t Ticket;
    String Msg;
    THeraldInt Level;
    bool Lock;
  };
  std::deque<TWaitingWarning> FWaiting;
  std::uint64_t FLastTicket = 0;
  bool FPauseOnHover = THeraldDefaults::PauseOnHover;
  bool FPointerOver = false;
  THeraldInt FHistorySize = THeraldDefaults::HistorySize;
  std::deque<THeraldHistoryItem> FHistory; // the newest first
  // Made while HistorySize is not 0 (the key) and when first shown (the list).
  std::unique_ptr<TWindowShortCut> FHistoryKey;
  std::unique_ptr<TPopupList> FHistoryList;
  bool FShowClose = THeraldDefaults::ShowClose;
  TButton* FCloseButton = nullptr; // made when ShowClose is first set, owned by the strip
  String FActionCaption;
  TNotifyEvent FOnAction;
  TButton* FActionButton = nullptr; // made when ActionCaption is first set
  std::uint64_t FDisplays = 0;      // how many displays began
  bool FNotifyInactive = THeraldDefaults::NotifyInactive;
  std::unique_ptr<TDesktopNotification> FNotification; // made with the first one shown
};
