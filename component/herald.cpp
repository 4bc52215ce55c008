#include "herald.h"

#include <algorithm>
#include <limits>

#include "application.h"
#include "edit.h"
#include "sound.h"
#include "speedbutton.h"
#include "timer.h"
#include "typinfo.h"
#include "vkeys.h"

namespace {

#ifdef HERALD_COMPACT
constexpr std::size_t kMaxMsgFileName = 79;
constexpr TTextRules kMsgFileRules{true, 255};

// The first Max characters of a UTF-8 text. Cutting bytes could split a character
// and leave a name that is no longer valid text.
String FirstCharacters(const String& S, std::size_t Max)
{
  std::size_t chars = 0;
  for (std::size_t i = 0; i < S.size(); ++i)
    if ((static_cast<unsigned char>(S[i]) & 0xC0) != 0x80 && chars++ == Max) return S.substr(0, i);
  return S;
}
#else
constexpr TTextRules kMsgFileRules{};
#endif

constexpr Cardinal kTickInterval = 100;

// The tick count must not wrap round: a display would then never end.
THeraldInt SaturatingAdd(THeraldInt a, std::int64_t b)
{
  const std::int64_t sum = static_cast<std::int64_t>(a) + b;
  return static_cast<THeraldInt>(std::min<std::int64_t>(sum, std::numeric_limits<THeraldInt>::max()));
}

// A font taken from the parent is not the strip's own: it is stored only once the
// strip has a font of its own, as with every other control.
TPropInfo FontProp()
{
  TPropInfo p = ObjectProp<TControl, TFont>("Font", &TControl::GetFont);
  p.Stored = [](const TPersistent& o) { return !static_cast<const TControl&>(o).GetParentFont(); };
  return p;
}

} // namespace

const TClassInfo& THerald::StaticClassInfo()
{
  using H = THerald;
  static const TClassInfo info(
      "THerald", &TCustomPanel::StaticClassInfo(), FactoryOf<THerald>(),
      {
          // What the strip shares with every panel.
          StrProp<TControl>("Caption", &TControl::GetCaption, &TControl::SetCaption),
          ColorProp<TControl>("Color", &TControl::GetColor, &TControl::SetColor, clBtnFace),
          FontProp(),
          BoolProp<TControl>("ParentFont", &TControl::GetParentFont, &TControl::SetParentFont, true),
          BoolProp<TControl>("Visible", &TControl::GetVisible, &TControl::SetVisible, true),
          IntProp<TWinControl, int>("TabOrder", &TWinControl::GetTabOrder, &TWinControl::SetTabOrder),
          // Its own, in declaration order.
          ObjectProp<H, TBitmap>("LockButtonGlyph", &H::GetGlyph),
          EnumProp<H, TAlign>("Align", &H::GetAlign, &H::SetAlign, AlignNames),
          ObjectProp<H, TStrings>("MsgText", &H::GetMsgText),
          StrProp<H>("MsgFile", &H::GetMsgFile, &H::SetMsgFile, String()),
          IntProp<H, THeraldInt>("LockButtonHeight", &H::GetLockButtonHeight, &H::SetLockButtonHeight),
          IntProp<H, THeraldInt>("LockButtonWidth", &H::GetLockButtonWidth, &H::SetLockButtonWidth),
          IntProp<H, THeraldInt>("LockButtonTop", &H::GetLockButtonTop, &H::SetLockButtonTop),
          IntProp<H, THeraldInt>("LockButtonLeft", &H::GetLockButtonLeft, &H::SetLockButtonLeft),
          IntProp<H, TNumGlyphs>("LockButtonNumGlyphs", &H::GetLockButtonNumGlyphs, &H::SetLockButtonNumGlyphs),
          IntProp<H, THeraldInt>("ColorTime", &H::GetColorTime, &H::SetColorTime),
          IntProp<H, THeraldInt>("WarningTime", &H::GetWarningTime, &H::SetWarningTime),
          ColorProp<H>("WarningBGColor0", &H::GetWarningBGColor0, &H::SetWarningBGColor0, clBtnFace),
          ColorProp<H>("WarningFGColor0", &H::GetWarningFGColor0, &H::SetWarningFGColor0, clWindowText),
          ColorProp<H>("WarningBGColor1", &H::GetWarningBGColor1, &H::SetWarningBGColor1, clBtnFace),
          ColorProp<H>("WarningFGColor1", &H::GetWarningFGColor1, &H::SetWarningFGColor1, clWindowText),
          ColorProp<H>("WarningBGColor2", &H::GetWarningBGColor2, &H::SetWarningBGColor2, clBtnFace),
          ColorProp<H>("WarningFGColor2", &H::GetWarningFGColor2, &H::SetWarningFGColor2, clWindowText),
          BoolProp<H>("DoBeep", &H::GetDoBeep, &H::SetDoBeep, true),
          IntProp<H, Word>("UnlockKey", &H::GetUnlockKey, &H::SetUnlockKey, 27),
          EventProp<H>("OnTimer", &H::GetOnTimer, &H::SetOnTimer),
          EventProp<H>("OnUnlock", &H::GetOnUnlock, &H::SetOnUnlock),
      });
  return info;
}

THerald::THerald(TComponent* AOwner) : TCustomPanel(AOwner)
{
  FTimer = new TTimer(this);
  FTimer->SetEnabled(false);
  FTimer->SetInterval(kTickInterval);
  FTimer->SetOnTimer([this](TObject* Sender) { TimerTick(Sender); });

  FBusy = false;
  FDoBeep = true;
  FAlign = alBottom;
  SetCaption(String());
  TControl::SetAlign(FAlign);

  FColorTime = 1000;
  FWarningTime = 5000;
  FUnlockKey = 27;
  for (int i = 0; i < 3; ++i) {
    FWarningBGColor[i] = clBtnFace;
    FWarningFGColor[i] = clWindowText;
  }

  FMsgText = std::make_unique<TStringList>();
  FMsgText->SetTextRules(kMsgFileRules);

  if (!IsDesigning()) {
    FKeyEdit = new TEdit(this);
    FKeyEdit->SetParent(this);
    FKeyEdit->SetWidth(0);
    FKeyEdit->SetTabStop(false);
    FKeyEdit->OnKeyDown = [this](TObject* Sender, Word& Key, TShiftState Shift) { KeyEditKeyDown(Sender, Key, Shift); };
    FKeyEdit->OnExit = [this](TObject* Sender) { KeyEditExit(Sender); };
  }

  FLockButtonHeight = 18;
  FLockButtonWidth = 18;
  FLockButtonTop = 2;
  FLockButtonLeft = 2;

  FLockButton = new TSpeedButton(this);
  FLockButton->SetParent(this);
  FLockButton->Hide();
  FLockButton->SetBounds(FLockButtonLeft, FLockButtonTop, FLockButtonWidth, FLockButtonHeight);
  FLockButton->OnClick = [this](TObject* Sender) { LockButtonClick(Sender); };
  FLockButton->SetAccessibleRole(TAccessibleRole::PushButton);
  FLockButton->SetAccessibleName("Unlock");
  FLockButton->SetShowHint(true);

  // Screen readers hear the strip as a status bar whose name is the message; the
  // hidden key edit reads as the instruction, not as an empty text box.
  SetAccessibleRole(TAccessibleRole::StatusBar);
  if (FKeyEdit) FKeyEdit->SetAccessibleRole(TAccessibleRole::StaticText);

  // A panel made in code is never loaded: without this it would turn black at the
  // end of its first colour phase.
  FSavedColor = GetColor();
  FSavedFontColor = GetFont()->GetColor();
}

THerald::~THerald()
{
  Destroying();
  delete FTimer;
  FTimer = nullptr;
  FMsgText.reset();
}

void THerald::Loaded()
{
  TCustomPanel::Loaded();
  FSavedColor = GetColor();
  FSavedFontColor = GetFont()->GetColor();
  // Not in the designer: the file belongs to the running program (a name relative to
  // its folder, say), and lines read from it would be stored in the form as its own.
  if (!FMsgFile.empty() && !IsDesigning()) FMsgText->LoadFromFile(FMsgFile);
}

void THerald::Resize()
{
  TCustomPanel::Resize();
  SetLockButtonTop(static_cast<THeraldInt>(GetHeight() / 2 - FLockButtonHeight / 2));
}

// ---- Accessors --------------------------------------------------------------------

TBitmap* THerald::GetGlyph() const { return FLockButton->GetGlyph(); }

void THerald::SetGlyph(const TBitmap* Value) { FLockButton->SetGlyph(Value); }

void THerald::SetAlign(TAlign Value)
{
  FAlign = Value;
  TControl::SetAlign(Value);
}

void THerald::SetMsgText(const TStrings* Value)
{
  if (Value)
    FMsgText->Assign(*Value);
  else
    FMsgText->Clear();
}

void THerald::SetMsgFile(const String& Value)
{
#ifdef HERALD_COMPACT
  FMsgFile = FirstCharacters(Value, kMaxMsgFileName);
#else
  FMsgFile = Value;
#endif
}

void THerald::SetLockButtonHeight(THeraldInt Value)
{
  FLockButtonHeight = Value;
  if (FLockButton) FLockButton->SetHeight(Value);
}

void THerald::SetLockButtonWidth(THeraldInt Value)
{
  FLockButtonWidth = Value;
  if (FLockButton) FLockButton->SetWidth(Value);
}

void THerald::SetLockButtonTop(THeraldInt Value)
{
  FLockButtonTop = Value;
  // A resize can arrive while the panel is being built, before the button exists.
  if (FLockButton) FLockButton->SetTop(Value);
}

void THerald::SetLockButtonLeft(THeraldInt Value)
{
  FLockButtonLeft = Value;
  if (FLockButton) FLockButton->SetLeft(Value);
}

TNumGlyphs THerald::GetLockButtonNumGlyphs() const { return FLockButton->GetNumGlyphs(); }

void THerald::SetLockButtonNumGlyphs(TNumGlyphs Value) { FLockButton->SetNumGlyphs(Value); }

void THerald::SetDoBeep(bool Value)
{
  if (Value != FDoBeep) FDoBeep = Value;
}

bool THerald::Locked() const { return FLockButton && FLockButton->GetVisible(); }

void THerald::SetColorCombination(TColor FontColor, TColor BackColor)
{
  SetColor(BackColor);
  GetFont()->SetColor(FontColor);
}

// ---- The warning cycle ------------------------------------------------------------

void THerald::Warning(const String& Msg, THeraldInt Level, bool Lock)
{
  // Every pump below can run code that destroys this panel.
  const TWeakRef<THerald> self(this);

  while (FBusy) {
    Application->HandleMessage();
    if (!self.Get() || Application->Terminated()) return;
  }
  FBusy = true;

  String caption = Msg;
  try {
    if (FMsgText->Count() > 0) {
      const int n = StrToInt(Msg);
      if (n > FMsgText->Count() || n <= 0)
        caption = "Message " + Msg + " not found";
      else
        caption = FMsgText->Strings(n - 1);
    }
  } catch (...) {
    caption = Msg;
  }
  SetCaption(caption);

  FElapsed = 0;
  FState = stColored;
  const int level = std::clamp<int>(Level, 0, 2);
  SetColorCombination(FWarningFGColor[level], FWarningBGColor[level]);
  Update();
  AccessibleNotify(level == 0 ? TAccessibleChange::Alert : TAccessibleChange::Name);
  // Readers speak a name change only when the strip has the focus; an announcement
  // they speak wherever the focus is.
  AccessibleAnnounce(caption);
  if (FDoBeep) MessageBeep(MB_ICONEXCLAMATION);

  if (Lock)
    this->Lock(self);
  else
    FTimer->SetEnabled(true);
}

void THerald::TimerTick(TObject*)
{
  if (FState == stIdle) {
    // Nothing to time: an idle strip costs no wake-ups.
    FTimer->SetEnabled(false);
    return;
  }
  FElapsed = SaturatingAdd(FElapsed, FTimer->GetInterval());
  if (FState == stColored && FElapsed > FColorTime) {
    SetColor(FSavedColor);
    GetFont()->SetColor(FSavedFontColor);
    FBusy = false;
    FState = stShowing;
  }
  if (FState == stShowing && FElapsed > FWarningTime) {
    FTimer->SetEnabled(false);
    SetCaption(String());
    AccessibleNotify(TAccessibleChange::Name);
    // Idle before the handler runs: a Warning it starts must keep its own state.
    FState = stIdle;
    const TNotifyEvent handler = FOnTimer;
    if (handler) handler(this);
  }
}

// ---- The lock ---------------------------------------------------------------------

void THerald::Lock(const TWeakRef<THerald>& Self)
{
  if (!FPrevFocus.Get()) FPrevFocus = Screen->ActiveControl();
  const String how = "Locked: press " + VirtualKeyName(FUnlockKey) + " or click the padlock to continue";
  FLockButton->SetHint("Unlock (" + VirtualKeyName(FUnlockKey) + ")");
  FLockButton->Show();
  SetAccessibleDescription(how);
  if (FKeyEdit) {
    FKeyEdit->SetAccessibleName(GetCaption() + ". " + how);
    FKeyEdit->SetFocus();
  }
  while (FLockButton->GetVisible()) {
    Application->HandleMessage();
    if (!Self.Get() || Application->Terminated()) return;
  }
}

void THerald::KeyEditKeyDown(TObject*, Word& Key, TShiftState)
{
  if (Locked()) CheckUnlock(Key);
}

void THerald::KeyEditExit(TObject*)
{
  if (Locked()) FKeyEdit->SetFocus();
}

void THerald::LockButtonClick(TObject*)
{
  Word key = FUnlockKey;
  if (Locked()) CheckUnlock(key);
}

void THerald::CheckUnlock(Word& Key)
{
  if (Key != FUnlockKey) {
    MessageBeep(MB_OK);
    return;
  }
  Key = 0;
  FLockButton->Hide();
  SetAccessibleDescription(String());
  if (FKeyEdit) FKeyEdit->SetAccessibleName(String());
  if (TWinControl* prev = FPrevFocus.Get()) prev->SetFocus();
  FPrevFocus.Reset();
  FTimer->SetEnabled(true);
  const TNotifyEvent handler = FOnUnlock;
  if (handler) handler(this);
}
