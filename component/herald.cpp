#include "herald.h"

#include <algorithm>
#include <iterator>
#include <limits>

#include "application.h"
#include "button.h"
#include "edit.h"
#include "notify.h"
#include "popuplist.h"
#include "sound.h"
#include "speedbutton.h"
#include "timer.h"
#include "typinfo.h"
#include "utf8.h"
#include "vkeys.h"

namespace {

#ifdef HERALD_COMPACT
constexpr std::size_t kMaxMsgFileName = 79;
constexpr TTextRules kMsgFileRules{true, 255};
#else
constexpr TTextRules kMsgFileRules{};
#endif

constexpr THeraldInt kLongestCount = std::numeric_limits<THeraldInt>::max();

// Pixels between the room of an elided caption and what it keeps clear of (the
// padlock, the icon, the buttons).
constexpr int kPadlockGap = 2;

// The close and action buttons: square close buttons, as high as the strip leaves
// inside its bevels, kButtonGap pixels from one another and from the strip's right edge.
constexpr int kButtonGap = 2;
int ButtonSide(int Height) { return std::max(Height - 4, 1); }

// Text as it is told: after its type's name, where the type has one.
String Named(const String& Text, TMsgDlgType Type)
{
  const String name = MsgDlgTypeName(Type);
  return name.empty() ? Text : name + ": " + Text;
}

// The tick count must not wrap round: a display would then never end.
THeraldInt SaturatingAdd(THeraldInt a, std::int64_t b)
{
  const std::int64_t sum = static_cast<std::int64_t>(a) + b;
  return static_cast<THeraldInt>(std::min<std::int64_t>(sum, kLongestCount));
}

// Whether Count has passed Time. A saturated count stands for more than any time
// the integers can hold, including the longest, which it could never exceed.
bool Passed(THeraldInt Count, THeraldInt Time) { return Count > Time || Count == kLongestCount; }

} // namespace

const TClassInfo& THerald::StaticClassInfo()
{
  using H = THerald;
  using D = THeraldDefaults;
  // What the strip shares with every panel comes with the panel's entries; these are
  // its own, in declaration order. Align is the strip's: always stored.
  static constexpr TPropInfo props[] = {
      ObjectProp<&H::GetGlyph>("LockButtonGlyph"),
      EnumProp<&H::GetAlign, &H::SetAlign, AlignNames>("Align"),
      ObjectProp<&H::GetMsgText>("MsgText"),
      StrProp<&H::GetMsgFile, &H::SetMsgFile>("MsgFile", ""),
      IntProp<&H::GetLockButtonHeight, &H::SetLockButtonHeight>("LockButtonHeight"),
      IntProp<&H::GetLockButtonWidth, &H::SetLockButtonWidth>("LockButtonWidth"),
      IntProp<&H::GetLockButtonTop, &H::SetLockButtonTop>("LockButtonTop"),
      IntProp<&H::GetLockButtonLeft, &H::SetLockButtonLeft>("LockButtonLeft"),
      IntProp<&H::GetLockButtonNumGlyphs, &H::SetLockButtonNumGlyphs>("LockButtonNumGlyphs"),
      IntProp<&H::GetColorTime, &H::SetColorTime>("ColorTime"),
      IntProp<&H::GetWarningTime, &H::SetWarningTime>("WarningTime"),
      ColorProp<&H::GetWarningBGColor0, &H::SetWarningBGColor0>("WarningBGColor0", D::WarningBGColor),
      ColorProp<&H::GetWarningFGColor0, &H::SetWarningFGColor0>("WarningFGColor0", D::WarningFGColor),
      ColorProp<&H::GetWarningBGColor1, &H::SetWarningBGColor1>("WarningBGColor1", D::WarningBGColor),
      ColorProp<&H::GetWarningFGColor1, &H::SetWarningFGColor1>("WarningFGColor1", D::WarningFGColor),
      ColorProp<&H::GetWarningBGColor2, &H::SetWarningBGColor2>("WarningBGColor2", D::WarningBGColor),
      ColorProp<&H::GetWarningFGColor2, &H::SetWarningFGColor2>("WarningFGColor2", D::WarningFGColor),
      EnumProp<&H::GetWarningType0, &H::SetWarningType0, MsgDlgTypeNames>("WarningType0", D::WarningType),
      EnumProp<&H::GetWarningType1, &H::SetWarningType1, MsgDlgTypeNames>("WarningType1", D::WarningType),
      EnumProp<&H::GetWarningType2, &H::SetWarningType2, MsgDlgTypeNames>("WarningType2", D::WarningType),
      BoolProp<&H::GetDoBeep, &H::SetDoBeep>("DoBeep", D::DoBeep),
      IntProp<&H::GetUnlockKey, &H::SetUnlockKey>("UnlockKey", D::UnlockKey),
      BoolProp<&H::GetPauseOnHover, &H::SetPauseOnHover>("PauseOnHover", D::PauseOnHover),
      IntProp<&H::GetHistorySize, &H::SetHistorySize>("HistorySize", D::HistorySize),
      BoolProp<&H::GetShowClose, &H::SetShowClose>("ShowClose", D::ShowClose),
      EventProp<&H::GetOnTimer, &H::SetOnTimer>("OnTimer"),
      EventProp<&H::GetOnUnlock, &H::SetOnUnlock>("OnUnlock"),
      StrProp<&H::GetActionCaption, &H::SetActionCaption>("ActionCaption", ""),
      EventProp<&H::GetOnAction, &H::SetOnAction>("OnAction"),
      BoolProp<&H::GetNotifyInactive, &H::SetNotifyInactive>("NotifyInactive", D::NotifyInactive),
  };
  static const TClassInfo info("THerald", &TPanel::StaticClassInfo(), FactoryOf<THerald>(), props);
  return info;
}

THerald::THerald(TComponent* AOwner) : TPanel(AOwner)
{
  // The fields hold their creation values from their initialisers (THeraldDefaults).
  FTimer = new TTimer(this);
  FTimer->SetEnabled(false);
  FTimer->SetInterval(THeraldDefaults::TickInterval);
  FTimer->SetOnTimer([this](TObject* Sender) { TimerTick(Sender); });

  SetCaption(String());
  TControl::SetAlign(FAlign);

  FMsgText = std::make_unique<TStringList>();
  FMsgText->SetTextRules(kMsgFileRules);

  if (!IsDesigning()) {
    FKeyEdit = new TEdit(this);
    FKeyEdit->SetParent(this);
    FKeyEdit->SetWidth(0);
    FKeyEdit->SetTabStop(false);
    FKeyEdit->OnKeyDown = [this](TObject* Sender, Word& Key, TShiftState Shift) { KeyEditKeyDown(Sender, Key, Shift); };
    FKeyEdit->OnExit = [this](TObject* Sender) { KeyEditExit(Sender); };
    // It only catches keys: what they would type is dropped, or readers would read it
    // as part of the strip after the unlock.
    FKeyEdit->OnChange = [this](TObject*) {
      if (!FKeyEdit->GetText().empty()) FKeyEdit->SetText(String());
    };
  }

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
  if (FKeyEdit) {
    FKeyEdit->SetAccessibleRole(TAccessibleRole::StaticText);
    // The focus moving into it at a lock is then not told as entering the strip, whose
    // name (the message) readers would say before the key edit's own (the message
    // with the instruction).
    FKeyEdit->SetAccessibleBesideParent(true);
  }
  // A message too long for the strip still shows where it ends, and whole as the
  // tooltip; screen readers have it whole as the name.
  SetElideCaption(true);
  // A level's fixed background keeps its system text colour readable in a dark or a
  // high-contrast theme, and so do the normal colours after the theme changes.
  SetReadableColors(true);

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
  FHistoryKey.reset();
  FHistoryList.reset();
  FNotification.reset();
}

void THerald::Loaded()
{
  TPanel::Loaded();
  FSavedColor = GetColor();
  FSavedFontColor = GetFont()->GetColor();
  // Not in the designer: the file belongs to the running program (a name relative to
  // its folder, say), and lines read from it would be stored in the form as its own.
  if (!FMsgFile.empty() && !IsDesigning()) FMsgText->LoadFromFile(FMsgFile);
}

void THerald::Resize()
{
  TPanel::Resize();
  SetLockButtonTop(static_cast<THeraldInt>(GetHeight() / 2 - FLockButtonHeight / 2));
  UpdateCloseButton();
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
  // Characters, not bytes: a cut byte sequence would be no valid name.
  FMsgFile = Value.substr(0, Utf8PrefixLength(Value, kMaxMsgFileName));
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
  LockChanged();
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
  LockChanged();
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
  if (!FBusy && FWaiting.empty()) {
    Display(Msg, Level, Lock, self);
    return;
  }
  // Each wait pumps the messages, so a later call waits inside an earlier one, and the
  // innermost wakes first: whichever wakes shows the oldest message waiting, so that
  // they come out in the order of their calls. A call returns once its own is shown.
  const std::uint64_t ticket = ++FLastTicket;
  FWaiting.push_back({ticket, Msg, Level, Lock});
  const auto waiting = [this, ticket] {
    return std::any_of(FWaiting.begin(), FWaiting.end(), [ticket](const TWaitingWarning& w) { return w.Ticket == ticket; });
  };
  while (waiting()) {
    if (!FBusy) {
      const TWaitingWarning next = std::move(FWaiting.front());
      FWaiting.pop_front();
      Display(next.Msg, next.Level, next.Lock, self);
      if (!self.Get()) return;
    } else {
      Application->HandleMessage();
      if (!self.Get()) return;
    }
    if (Application->Terminated()) {
      FWaiting.erase(std::remove_if(FWaiting.begin(), FWaiting.end(),
                                    [ticket](const TWaitingWarning& w) { return w.Ticket == ticket; }),
                     FWaiting.end());
      return;
    }
  }
}

void THerald::Display(const String& Msg, THeraldInt Level, bool Lock, const TWeakRef<THerald>& Self)
{
  FBusy = true;
  ++FDisplays;

  // A Msg that is no number is shown as it is.
  String caption = Msg;
  int n = 0;
  if (FMsgText->Count() > 0 && TryStrToInt(Msg, n)) {
    if (n > FMsgText->Count() || n <= 0)
      caption = "Message " + Msg + " not found";
    else
      caption = FMsgText->Strings(n - 1);
  }
  const int level = std::clamp<int>(Level, 0, 2);
  const TMsgDlgType type = FWarningType[level];
  {
    // Caption, icon and colours show together, in the one repaint of Update.
    const TRepaintHold hold(this);
    SetCaption(caption);
    SetIcon(type);
    UpdateCaptionRoom();
    FElapsed = 0;
    FState = stColored;
    SetColorCombination(FWarningFGColor[level], FWarningBGColor[level]);
    Update();
  }
  AccessibleNotify(level == 0 ? TAccessibleChange::Alert : TAccessibleChange::Name);
  // Readers speak a name change only when the strip has the focus; an announcement
  // they speak wherever the focus is. A locked warning is said once, as the focus
  // moves into the key edit, with what to do.
  const String told = Named(caption, type);
  if (!Lock) AccessibleAnnounce(told);
  Keep(caption, level, type);
  if (FDoBeep) MessageBeep(MB_ICONEXCLAMATION);
  NotifyInactiveUser(told, type, Lock);

  if (Lock) {
    this->Lock(Self);
  } else {
    UpdateCloseButton();
    FTimer->SetEnabled(true);
  }
}

void THerald::TimerTick(TObject*)
{
  if (FState == stIdle) {
    // Nothing to time: an idle strip costs no wake-ups.
    FTimer->SetEnabled(false);
    return;
  }
  // The pointer resting on the strip is its reader still reading: nothing counts.
  if (FPauseOnHover && FPointerOver) return;
  FElapsed = SaturatingAdd(FElapsed, FTimer->GetInterval());
  if (FState == stColored && Passed(FElapsed, FColorTime)) {
    SetColor(FSavedColor);
    GetFont()->SetColor(FSavedFontColor);
    FBusy = false;
    FState = stShowing;
  }
  if (FState == stShowing && Passed(FElapsed, FWarningTime)) EndDisplay();
}

void THerald::EndDisplay()
{
  FTimer->SetEnabled(false);
  if (FState == stColored) {
    SetColor(FSavedColor);
    GetFont()->SetColor(FSavedFontColor);
    FBusy = false;
  }
  SetCaption(String());
  SetIcon(mtCustom);
  UpdateCaptionRoom();
  AccessibleNotify(TAccessibleChange::Name);
  CloseNotification();
  // Idle before the handler runs: a Warning it starts must keep its own state.
  FState = stIdle;
  UpdateCloseButton();
  const TNotifyEvent handler = FOnTimer;
  if (handler) handler(this);
}

// ---- The close button -------------------------------------------------------------

void THerald::SetShowClose(bool Value)
{
  FShowClose = Value;
  if (Value && !FCloseButton && !IsDesigning()) {
    FCloseButton = new TButton(this);
    FCloseButton->SetParent(this);
    FCloseButton->Hide();
    FCloseButton->SetFlat(true);
    FCloseButton->SetCaption("\u00D7");
    FCloseButton->SetAccessibleName("Close");
    FCloseButton->SetHint("Close the message (Escape)");
    FCloseButton->SetShowHint(true);
    FCloseButton->OnClick = [this](TObject*) {
      if (FState != stIdle && !Locked()) EndDisplay();
    };
    FCloseButton->OnKeyDown = [this](TObject*, Word& Key, TShiftState Shift) { CloseKey(Key, Shift); };
    UpdateButtonColors();
  }
  UpdateCloseButton();
}

void THerald::CloseKey(Word& Key, TShiftState Shift)
{
  // Escape anywhere in the strip (on either of its buttons) closes, as the close button.
  if (!FShowClose || Key != VK_ESCAPE || Shift != 0 || FState == stIdle || Locked()) return;
  Key = 0;
  EndDisplay();
}

void THerald::UpdateCloseButton()
{
  // When changing the places, also update ButtonsRoom.
  const bool showing = FState != stIdle && !Locked();
  const int side = ButtonSide(GetHeight());
  int right = GetWidth() - kButtonGap;
  if (FCloseButton) {
    FCloseButton->SetBounds(right - side, (GetHeight() - side) / 2, side, side);
    FCloseButton->SetVisible(FShowClose && showing);
    if (FShowClose) right -= side + kButtonGap;
  }
  if (FActionButton) {
    const int width = FActionButton->CaptionWidth();
    FActionButton->SetBounds(right - width, (GetHeight() - side) / 2, width, side);
    FActionButton->SetVisible(!FActionCaption.empty() && showing);
  }
  UpdateCaptionRoom();
}

int THerald::ButtonsRoom(int Height) const
{
  const bool close = FCloseButton && FShowClose;
  const bool action = FActionButton && !FActionCaption.empty();
  if (!close && !action) return 0;
  int room = kButtonGap + kPadlockGap;
  if (close) room += ButtonSide(Height) + (action ? kButtonGap : 0);
  if (action) room += FActionButton->CaptionWidth();
  return room;
}

void THerald::UpdateButtonColors()
{
  // Flat, the buttons show the strip's own background: their captions take its text
  // colour as it is painted, which can differ from Font.Color (ReadableColors), and
  // the button's own (the style's) could be lost on the level's colour.
  const TColor text = PaintedColors().Font;
  for (TButton* b : {FCloseButton, FActionButton}) {
    if (!b) continue;
    b->GetFont()->Assign(*GetFont());
    b->GetFont()->SetColor(text);
  }
}

void THerald::ColorChanged()
{
  TPanel::ColorChanged();
  UpdateButtonColors();
}

void THerald::FontChanged()
{
  TPanel::FontChanged();
  UpdateButtonColors();
}

void THerald::ThemeChanged()
{
  TPanel::ThemeChanged();
  UpdateButtonColors();
}

// ---- The action -------------------------------------------------------------------

void THerald::SetActionCaption(const String& Value)
{
  FActionCaption = Value;
  if (!Value.empty() && !FActionButton && !IsDesigning()) {
    FActionButton = new TButton(this);
    FActionButton->SetParent(this);
    FActionButton->Hide();
    FActionButton->SetFlat(true);
    FActionButton->OnClick = [this](TObject*) { ActionClick(); };
    FActionButton->OnKeyDown = [this](TObject*, Word& Key, TShiftState Shift) { CloseKey(Key, Shift); };
    UpdateButtonColors();
  }
  if (FActionButton) FActionButton->SetCaption(Value);
  UpdateCloseButton();
}

void THerald::ActionClick()
{
  if (FState == stIdle || Locked()) return;
  const TWeakRef<THerald> self(this);
  const std::uint64_t display = FDisplays;
  const TNotifyEvent handler = FOnAction;
  if (handler) handler(this);
  // The handler may have freed the strip, or shown a warning of its own, which stays;
  // one that kept the event loop running (a message box) may have outlasted the display,
  // which then ended by its time.
  if (!self.Get() || FDisplays != display || FState == stIdle) return;
  EndDisplay();
}

// ---- A user in another window ----------------------------------------------------

void THerald::SetNotifyInactive(bool Value)
{
  FNotifyInactive = Value;
  if (!Value) CloseNotification();
}

void THerald::NotifyInactiveUser(const String& Text, TMsgDlgType Type, bool Lock)
{
  if (!FNotifyInactive || IsDesigning() || !(Lock || Type == mtError) || WindowActive(this)) {
    CloseNotification();
    return;
  }
  RequestAttention(this);
  if (!FNotification) FNotification = std::make_unique<TDesktopNotification>(this);
  FNotification->Show(Text, Type);
}

void THerald::CloseNotification()
{
  if (FNotification) FNotification->Close();
}

// ---- The lock ---------------------------------------------------------------------

void THerald::Lock(const TWeakRef<THerald>& Self)
{
  // Closed first: while the list is up, it has the focus that the lock gives back.
  if (FHistoryList) FHistoryList->CloseUp();
  // A display still timed from before was replaced by this one: its time stops here, or
  // it would take the warning's colours and then its text off while the user is still
  // asked to acknowledge it. This display's times count from the unlock.
  FTimer->SetEnabled(false);
  if (!FPrevFocus.Get()) FPrevFocus = Screen->ActiveControl();
  const String how = "Locked: press " + VirtualKeyName(FUnlockKey) + " or click the padlock to continue";
  FLockButton->SetHint("Unlock (" + VirtualKeyName(FUnlockKey) + ")");
  FLockButton->Show();
  LockChanged();
  SetAccessibleDescription(how);
  if (FKeyEdit) {
    FKeyEdit->SetAccessibleName(Named(GetCaption(), GetIcon()) + ". " + how);
    FKeyEdit->SetFocus();
  }
  while (FLockButton->GetVisible()) {
    Application->HandleMessage();
    if (!Self.Get() || Application->Terminated()) return;
  }
  // The button may have been hidden by other means than the unlock.
  LockChanged();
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
  // The strip's own state is complete before the focus goes back: that runs the
  // previous control's OnEnter at once, which may start a warning (it needs the
  // timer running to end the colour phase) or free this strip.
  FLockButton->Hide();
  LockChanged();
  SetAccessibleDescription(String());
  if (FKeyEdit) FKeyEdit->SetAccessibleName(String());
  CloseNotification();
  TWinControl* prev = FPrevFocus.Get();
  FPrevFocus.Reset();
  FTimer->SetEnabled(true);
  const TWeakRef<THerald> self(this);
  if (prev) prev->SetFocus();
  if (!self.Get()) return;
  const TNotifyEvent handler = FOnUnlock;
  if (handler) handler(this);
}

void THerald::LockChanged()
{
  UpdateCloseButton(); // and the caption's room
  if (FHistoryKey) FHistoryKey->SetEnabled(!Locked());
}

int THerald::LeftRoom(bool WhileLocked, bool WithIcon) const
{
  const int padlockEnd =
      WhileLocked && FLockButton ? FLockButton->GetLeft() + FLockButton->GetWidth() + kPadlockGap : 0;
  if (!WithIcon) return padlockEnd;
  return (WhileLocked ? padlockEnd : TPanelDefaults::IconLeft) + IconSize() + kPadlockGap;
}

void THerald::UpdateCaptionRoom()
{
  const bool locked = Locked();
  const bool icon = GetIcon() != mtCustom;
  if (icon) SetIconLeft(locked ? LeftRoom(true, false) : TPanelDefaults::IconLeft);
  // The margin is the same at both sides, so that the caption stays centred: the wider
  // of the two sides' rooms.
  const bool buttons = (FCloseButton && FCloseButton->GetVisible()) || (FActionButton && FActionButton->GetVisible());
  SetCaptionMargin(std::max(LeftRoom(locked, icon), buttons ? ButtonsRoom(GetHeight()) : 0));
}

int THerald::GreatestCaptionMargin(int Height) const
{
  const bool icon =
      std::any_of(std::begin(FWarningType), std::end(FWarningType), [](TMsgDlgType Type) { return Type != mtCustom; });
  // Locked, the padlock and the icon show; unlocked, the icon and the buttons.
  return std::max({LeftRoom(true, icon), LeftRoom(false, icon), ButtonsRoom(Height)});
}

// ---- Reading time -----------------------------------------------------------------

void THerald::MouseEnter()
{
  FPointerOver = true;
  TPanel::MouseEnter();
}

void THerald::MouseLeave()
{
  FPointerOver = false;
  TPanel::MouseLeave();
}

// ---- The messages kept ------------------------------------------------------------

void THerald::SetHistorySize(THeraldInt Value)
{
  if (Value < 0) throw EPropertyError("HistorySize must be at least 0, not " + IntToStr(Value));
  FHistorySize = Value;
  if (FHistory.size() > static_cast<std::size_t>(Value)) FHistory.resize(static_cast<std::size_t>(Value));
  if (Value == 0) {
    FHistoryKey.reset();
    if (FHistoryList) FHistoryList->CloseUp();
    return;
  }
  if (!FHistoryKey && !IsDesigning()) {
    FHistoryKey = std::make_unique<TWindowShortCut>(nullptr);
    FHistoryKey->SetControl(this);
    FHistoryKey->SetShortCut(THeraldDefaults::HistoryKey);
    FHistoryKey->SetEnabled(!Locked());
    FHistoryKey->OnExecute = [this](TObject*) { ShowHistory(); };
  }
  if (HistoryShowing()) FillHistoryList();
}

THeraldHistoryItem THerald::HistoryItem(int Index) const
{
  if (Index < 0 || Index >= HistoryCount()) throw EListError("List index out of bounds (" + IntToStr(Index) + ")");
  return FHistory[static_cast<std::size_t>(Index)];
}

void THerald::ClearHistory()
{
  FHistory.clear();
  if (HistoryShowing()) FillHistoryList();
}

void THerald::Keep(const String& Caption, int Level, TMsgDlgType Type)
{
  if (FHistorySize <= 0) return;
  FHistory.push_front({Caption, static_cast<THeraldInt>(Level), Now(), Type});
  if (FHistory.size() > static_cast<std::size_t>(FHistorySize)) FHistory.pop_back();
  if (HistoryShowing()) FillHistoryList();
}

bool THerald::HistoryShowing() const { return FHistoryList && FHistoryList->Showing(); }

void THerald::ShowHistory()
{
  if (FHistorySize <= 0 || Locked() || IsDesigning()) return;
  if (!FHistoryList) {
    FHistoryList = std::make_unique<TPopupList>(nullptr);
    FHistoryList->SetAccessibleName("Recent messages");
  }
  FillHistoryList();
  FHistoryList->Popup(this);
}

void THerald::FillHistoryList()
{
  FHistoryList->Clear();
  for (const THeraldHistoryItem& item : FHistory) {
    // Each row readable as the strip draws its level.
    TTextColors c{FWarningFGColor[item.Level], FWarningBGColor[item.Level]};
    if (GetReadableColors()) c = ReadableTextColors(c.Font, c.Back);
    // A reader hears the row's text, then this: the kind, where the level has one, says
    // more to a listener than the level's number.
    const String kind = MsgDlgTypeName(item.Type);
    FHistoryList->Add(TimeToStr(item.Time) + "  " + Named(item.Text, item.Type), c.Back, c.Font,
                      kind.empty() ? "Level " + IntToStr(item.Level) : kind);
  }
}

void THerald::DblClick()
{
  const TWeakRef<THerald> self(this);
  TPanel::DblClick();
  if (self.Get()) ShowHistory();
}
