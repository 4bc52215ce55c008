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
// Build switch HERALD_COMPACT: 16-bit integer fields and properties, a message file
// name of at most 79 characters, and message files read by the compact text rules
// (Ctrl-Z ends the text, a message keeps at most 255 characters).

#include <cstdint>
#include <memory>

#include "bitmap.h"
#include "controls.h"
#include "panel.h"
#include "stringlist.h"

class TTimer;
class TEdit;
class TSpeedButton;

#ifdef HERALD_COMPACT
using THeraldInt = std::int16_t;
#else
using THeraldInt = std::int32_t;
#endif
using TNumGlyphs = int; // 1..4

class THerald : public TCustomPanel {
  VCL_CLASS_INFO
public:
  // Creation values: bottom-aligned, empty caption, ColorTime 1000, WarningTime
  // 5000, UnlockKey 27, DoBeep true, every level clBtnFace on clWindowText, lock
  // button 18 x 18 at (2, 2) and hidden. The hidden key edit exists only outside
  // design mode.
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

  // ---- Published properties (defaults in THerald.cpp's table) --------------------
  TBitmap* GetGlyph() const;
  // Copies Value into the lock button's glyph.
  void SetGlyph(const TBitmap* Value);
  TAlign GetAlign() const { return FAlign; }
  void SetAlign(TAlign Value);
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

  // ---- State, read-only ----------------------------------------------------------
  enum { stIdle = 0, stColored = 1, stShowing = 2 };
  THeraldInt State() const { return FState; }
  THeraldInt Elapsed() const { return FElapsed; }
  bool Busy() const { return FBusy; }
  // Locked exactly while the lock button shows.
  bool Locked() const;
  TTimer* Timer() const { return FTimer; }
  TEdit* KeyEdit() const { return FKeyEdit; }
  TSpeedButton* LockButton() const { return FLockButton; }
  TWinControl* PrevFocus() const { return FPrevFocus.Get(); }
  TColor SavedColor() const { return FSavedColor; }
  TColor SavedFontColor() const { return FSavedFontColor; }

protected:
  // Keeps the lock button centred vertically.
  void Resize() override;
  void TimerTick(TObject* Sender);
  void KeyEditKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
  void KeyEditExit(TObject* Sender);
  void LockButtonClick(TObject* Sender);
  void CheckUnlock(Word& Key);

private:
  void Lock(const TWeakRef<THerald>& Self);

  TAlign FAlign = alBottom;
  TTimer* FTimer = nullptr;
  bool FDoBeep = true;
  THeraldInt FColorTime = 1000;
  THeraldInt FWarningTime = 5000;
  TColor FWarningBGColor[3] = {clBtnFace, clBtnFace, clBtnFace};
  TColor FWarningFGColor[3] = {clWindowText, clWindowText, clWindowText};
  Word FUnlockKey = 27;
  TEdit* FKeyEdit = nullptr;
  TSpeedButton* FLockButton = nullptr;
  TWeakRef<TWinControl> FPrevFocus;
  THeraldInt FLockButtonHeight = 18;
  THeraldInt FLockButtonWidth = 18;
  THeraldInt FLockButtonTop = 2;
  THeraldInt FLockButtonLeft = 2;
  String FMsgFile;
  std::unique_ptr<TStringList> FMsgText;
  TNotifyEvent FOnTimer;
  TNotifyEvent FOnUnlock;
  TColor FSavedColor = 0;
  TColor FSavedFontColor = 0;
  THeraldInt FState = stIdle;
  THeraldInt FElapsed = 0;
  bool FBusy = false;
};
