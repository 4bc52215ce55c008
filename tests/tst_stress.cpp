// Re-entrancy under random load: seeded sequences of warnings, locks, keys, clicks
// and focus moves on the driven clock, with handlers that start warnings, free the
// strip or the control the focus would go back to, close the form or end the
// application. A failure names its seed; STRESS_SEED=N runs that one sequence alone,
// STRESS_SEEDS=N runs N sequences from seed 1. The steps before the script (-1) are
// the set-up; those after it are the settling.
#include <QtTest>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include <unistd.h>

#include "button.h"
#include "edit.h"
#include "heraldfixture.h"
#include "showform.h"
#include "speedbutton.h"
#include "timer.h"
#include "vkeys.h"

#if defined(__SANITIZE_ADDRESS__)
#define STRESS_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define STRESS_SANITIZED 1
#endif
#endif
#ifdef STRESS_SANITIZED
#include <sanitizer/common_interface_defs.h>
#endif

namespace {

constexpr unsigned kSeeds = 2000;
constexpr int kScriptSteps = 24;
// Handlers start at most this many reactions in one sequence, which bounds how deep
// the waits can nest.
constexpr int kReactions = 8;
constexpr std::int64_t kJanitorInterval = 300;
// Driven time after the script within which everything must have settled.
constexpr std::int64_t kSettleWithin = 600000;

// What the sequences did, told at the end so that a change that stops them doing it
// shows.
struct TTally {
  int Warnings = 0, Locks = 0, Unlocks = 0, Ends = 0, StripsFreed = 0, ControlsFreed = 0, Closes = 0, Terminates = 0;
} g_tally;

// Where a crash, a sanitizer report or a fatal message happened: written out by the
// signal handler, so it is put together beforehand.
char g_where[160] = "tst_stress: before the first sequence\n";
unsigned g_seed = 0;

void SetWhere(int Step)
{
  std::snprintf(g_where, sizeof g_where, "tst_stress: in seed %u at step %d; rerun it alone with STRESS_SEED=%u\n",
                g_seed, Step, g_seed);
}

void SayWhere() { (void)!write(STDERR_FILENO, g_where, std::strlen(g_where)); }

constexpr int kFatalSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};
struct sigaction g_previous[std::size(kFatalSignals)];

// Says where, then hands the signal on to whoever handled it before.
void OnFatalSignal(int Signal)
{
  SayWhere();
  for (std::size_t i = 0; i < std::size(kFatalSignals); ++i)
    if (kFatalSignals[i] == Signal) sigaction(Signal, &g_previous[i], nullptr);
  raise(Signal);
}

void SayWhereOnCrash()
{
  for (std::size_t i = 0; i < std::size(kFatalSignals); ++i) {
    struct sigaction sa {};
    sa.sa_handler = OnFatalSignal;
    sigemptyset(&sa.sa_mask);
    sigaction(kFatalSignals[i], &sa, &g_previous[i]);
  }
#ifdef STRESS_SANITIZED
  __sanitizer_set_death_callback(SayWhere);
#endif
}

void RestoreCrashHandlers()
{
  for (std::size_t i = 0; i < std::size(kFatalSignals); ++i) sigaction(kFatalSignals[i], &g_previous[i], nullptr);
}

enum TAction {
  acWarning,
  acLockedWarning,
  acUnlockKey,
  acWrongKey,
  acPadlockClick,
  acClickOther,
  acFocusOther,
  acTab,
  acChangeTimes,
  acChangeUnlockKey,
  acRebuild,
  acReact,
  acCount
};

class TRun {
public:
  explicit TRun(unsigned Seed) : FRng(Seed), FGeneration(++Generations) {}

  bool SetUp()
  {
    FForm = std::make_unique<TForm>(nullptr);
    FForm->SetBounds(0, 0, 400 + TForm::FrameWidth, 200 + TForm::FrameHeight);
    if (Chance(50)) Application->SetMainForm(FForm.get());
    NewStrip();
    for (int i = 0; i < 3; ++i) NewOther();
    if (!ShowActive(FForm.get())) return false;
    FOthers.front().Get()->SetFocus();
    return true;
  }

  void TearDown()
  {
    Application->SetMainForm(nullptr);
    FForm.reset();
    QCoreApplication::processEvents();
  }

  // Schedules the script; returns its last step's time.
  std::int64_t Schedule()
  {
    FScripted = true;
    static const std::int64_t gaps[] = {0, 10, 100, 250, 600, 1100, 1500};
    std::int64_t t = 0;
    for (int i = 0; i < kScriptSteps; ++i) {
      t += gaps[Pick(std::size(gaps))];
      const int action = Pick(acCount);
      At(t, [this, i, action] {
        SetWhere(i);
        Act(action);
      });
    }
    FDeadline = t + kSettleWithin;
    StartJanitor(t + kJanitorInterval);
    return t;
  }

  // Something is still to happen: a Warning has not returned, or the strip is not
  // at rest.
  bool Pending() const
  {
    if (FStarted != FReturned) return true;
    THerald* h = FStrip.Get();
    if (!h) return false;
    return h->Locked() || h->Busy() || h->State() != THerald::stIdle || Inside(h).Timer()->GetEnabled();
  }

  // Unlocks a strip that nobody else will: once the script has run, the locks it
  // left are undone here, every so often until the run is over. Handlers that run
  // meanwhile may lock again, so it is always scheduled: a wait on the driven clock
  // has something to move on to.
  void StartJanitor(std::int64_t Time)
  {
    At(Time, [this] { Janitor(); });
  }

  void StopJanitor() { FJanitorStopped = true; }

  QString Failure() const { return FFailure; }

  // What the invariants say once nothing is pending.
  QString CheckAtRest() const
  {
    if (!FFailure.isEmpty()) return FFailure;
    if (FStarted != FReturned)
      return QString("%1 of %2 Warning calls did not return").arg(FStarted - FReturned).arg(FStarted);
    THerald* h = FStrip.Get();
    if (!h) return QString();
    if (h->Locked()) return "the strip is still locked";
    if (h->Busy()) return "the strip is still busy";
    if (h->State() != THerald::stIdle) return QString("the strip is in state %1").arg(h->State());
    if (Inside(h).Timer()->GetEnabled()) return "the strip's timer still runs";
    return QString();
  }

  static TRun* Current;

private:
  int Pick(std::size_t n) { return std::uniform_int_distribution<int>(0, static_cast<int>(n) - 1)(FRng); }
  bool Chance(int Percent) { return Pick(100) < Percent; }

  // Runs Action at Time through the message queue, unless the run is over by then.
  void At(std::int64_t Time, std::function<void()> Action)
  {
    TClock::At(Time, [generation = FGeneration, Action = std::move(Action)] {
      if (Current && Current->FGeneration == generation) Action();
    });
  }

  // A handler that may react, as an application's might.
  TNotifyEvent Reaction()
  {
    return [generation = FGeneration](TObject*) {
      if (Current && Current->FGeneration == generation) Current->React();
    };
  }

  THerald* NewStrip()
  {
    auto* h = new THerald(FForm.get());
    h->SetParent(FForm.get());
    h->SetHeight(20);
    h->SetOnTimer([react = Reaction()](TObject* Sender) {
      ++g_tally.Ends;
      react(Sender);
    });
    h->SetOnUnlock([react = Reaction()](TObject* Sender) {
      ++g_tally.Unlocks;
      react(Sender);
    });
    if (Chance(30)) h->GetMsgText()->Add("first line");
    FStrip = h;
    return h;
  }

  void NewOther()
  {
    TWinControl* c = nullptr;
    if (Chance(70)) {
      auto* e = new TEdit(FForm.get());
      c = e;
    } else {
      auto* b = new TButton(FForm.get());
      b->OnClick = Reaction();
      c = b;
    }
    c->SetParent(FForm.get());
    c->SetBounds(10 + 110 * (static_cast<int>(FOthers.size()) % 3), 10 + 30 * (static_cast<int>(FOthers.size()) / 3),
                 100, 24);
    c->OnEnter = Reaction();
    c->OnExit = Reaction();
    FOthers.emplace_back(c);
  }

  TWinControl* AnyOther()
  {
    std::vector<TWinControl*> live;
    for (const auto& o : FOthers)
      if (TWinControl* c = o.Get()) live.push_back(c);
    return live.empty() ? nullptr : live[static_cast<std::size_t>(Pick(live.size()))];
  }

  bool IsOther(const TWinControl* Control) const
  {
    for (const auto& o : FOthers)
      if (o.Get() == Control) return true;
    return false;
  }

  void CallWarning(bool Lock)
  {
    THerald* h = FStrip.Get();
    if (!h) return;
    static const char* const messages[] = {"Serious Error", "1", "2", "", "abc"};
    const String msg = messages[Pick(std::size(messages))];
    const auto level = static_cast<THeraldInt>(Pick(5) - 1);
    ++FStarted;
    ++(Lock ? g_tally.Locks : g_tally.Warnings);
    h->Warning(msg, level, Lock);
    ++FReturned;
  }

  void PressKey(Qt::Key Key)
  {
    if (QWidget* target = QApplication::focusWidget()) QTest::keyClick(target, Key);
  }

  Qt::Key UnlockQtKey() const
  {
    THerald* h = FStrip.Get();
    return h && h->GetUnlockKey() == VK_RETURN ? Qt::Key_Return : Qt::Key_Escape;
  }

  void Act(int Action)
  {
    THerald* h = FStrip.Get();
    switch (Action) {
    case acWarning: CallWarning(false); break;
    case acLockedWarning: CallWarning(true); break;
    case acUnlockKey: PressKey(UnlockQtKey()); break;
    case acWrongKey: {
      static const Qt::Key wrong[] = {Qt::Key_A, Qt::Key_Space, Qt::Key_VolumeUp, Qt::Key_F5};
      PressKey(Chance(30) ? (UnlockQtKey() == Qt::Key_Escape ? Qt::Key_Return : Qt::Key_Escape)
                          : wrong[Pick(std::size(wrong))]);
      break;
    }
    case acPadlockClick:
      if (h && TControlAccess::Handle(Inside(h).LockButton())->isVisible())
        QTest::mouseClick(TControlAccess::Handle(Inside(h).LockButton()), Qt::LeftButton);
      break;
    case acClickOther:
      if (TWinControl* c = AnyOther(); c && TControlAccess::Handle(c)->isVisible())
        QTest::mouseClick(TControlAccess::Handle(c), Qt::LeftButton);
      break;
    case acFocusOther:
      if (TWinControl* c = AnyOther()) c->SetFocus();
      break;
    case acTab: PressKey(Qt::Key_Tab); break;
    case acChangeTimes:
      if (h) {
        static const THeraldInt times[] = {0, 100, 300, 1000, 5000};
        h->SetColorTime(times[Pick(std::size(times))]);
        h->SetWarningTime(times[Pick(std::size(times))]);
      }
      break;
    case acChangeUnlockKey:
      if (h) h->SetUnlockKey(Chance(50) ? VK_ESCAPE : VK_RETURN);
      break;
    case acRebuild:
      if (!h)
        NewStrip();
      else if (!FForm->GetVisible()) {
        FForm->Show();
        TControlAccess::Handle(FForm.get())->activateWindow();
      } else
        NewOther();
      break;
    case acReact: React(100); break;
    }
  }

  void React(int Percent = 35)
  {
    // The set-up's own focus moves are not the application's.
    if (!FScripted || FReactions >= kReactions || !Chance(Percent)) return;
    ++FReactions;
    switch (Pick(7)) {
    case 0: CallWarning(false); break;
    case 1: CallWarning(true); break;
    case 2:
      if (FStrip.Get()) ++g_tally.StripsFreed;
      delete FStrip.Get();
      break;
    case 3: {
      // The control the focus would go back to at the unlock, or the focused one.
      THerald* h = FStrip.Get();
      TWinControl* prev = h ? Inside(h).PrevFocus() : nullptr;
      if (!prev) prev = Screen->ActiveControl();
      if (IsOther(prev)) {
        ++g_tally.ControlsFreed;
        delete prev;
      }
      break;
    }
    case 4:
      ++g_tally.Closes;
      FForm->Close();
      break;
    case 5:
      // Less often than the others: the rest of the sequence then only unwinds.
      if (Chance(40)) {
        ++g_tally.Terminates;
        Application->Terminate();
      }
      break;
    default: break;
    }
  }

  void Janitor()
  {
    if (FJanitorStopped) return;
    if (TClock::Now() > FDeadline && Pending()) {
      FFailure = "nothing settled within " + QString::number(kSettleWithin) + " ms after the script";
      Application->Terminate();
      return;
    }
    StartJanitor(TClock::Now() + kJanitorInterval);
    if (THerald* h = FStrip.Get(); h && h->Locked()) Inside(h).LockButton()->Click();
  }

  static inline int Generations = 0;
  std::mt19937 FRng;
  const int FGeneration;
  std::unique_ptr<TForm> FForm;
  TWeakRef<THerald> FStrip;
  std::vector<TWeakRef<TWinControl>> FOthers;
  int FStarted = 0;
  int FReturned = 0;
  int FReactions = 0;
  bool FJanitorStopped = false;
  bool FScripted = false;
  std::int64_t FDeadline = 0;
  QString FFailure;
};

TRun* TRun::Current = nullptr;

// Runs one sequence; returns what went wrong, or an empty text.
QString RunSeed(unsigned Seed)
{
  g_seed = Seed;
  SetWhere(-1);
  TClock::Drive();
  Application->ResetTerminated();
  TRun run(Seed);
  TRun::Current = &run;
  if (!run.SetUp()) {
    TRun::Current = nullptr;
    run.TearDown();
    return "the form did not become active";
  }
  const std::int64_t end = run.Schedule();
  TClock::Advance(end);
  SetWhere(kScriptSteps);
  // Until nothing is pending, the focus checks Qt has queued included.
  for (int round = 0; round < 10000 && run.Failure().isEmpty(); ++round) {
    Application->ResetTerminated();
    QCoreApplication::processEvents();
    if (!run.Pending()) break;
    TClock::Advance(kJanitorInterval);
  }
  run.StopJanitor();
  Application->ResetTerminated();
  QString failure = run.CheckAtRest();
  if (failure.isEmpty() && run.Pending()) failure = "still pending after the settling rounds";
  TRun::Current = nullptr;
  run.TearDown();
  return failure;
}

unsigned EnvNumber(const char* Name, unsigned Otherwise)
{
  const char* v = std::getenv(Name);
  return v && *v ? static_cast<unsigned>(std::strtoul(v, nullptr, 10)) : Otherwise;
}

} // namespace

class tst_Stress : public QObject {
  Q_OBJECT
private slots:
  void initTestCase()
  {
    SayWhereOnCrash();
    SetBeepRecorder([](unsigned) {});
  }
  void cleanupTestCase()
  {
    SetBeepRecorder({});
    TClock::Real();
    RestoreCrashHandlers();
  }
  void randomSequencesSettle();
};

void tst_Stress::randomSequencesSettle()
{
  const unsigned only = EnvNumber("STRESS_SEED", 0);
  const unsigned first = only ? only : 1;
  const unsigned last = only ? only : EnvNumber("STRESS_SEEDS", kSeeds);
  for (unsigned seed = first; seed <= last; ++seed) {
    const QString failure = RunSeed(seed);
    if (!failure.isEmpty())
      QFAIL(qPrintable(QString("seed %1: %2 (rerun it alone with STRESS_SEED=%1)").arg(seed).arg(failure)));
  }
  qInfo("%u sequences: %d warnings, %d locked, %d unlocks, %d displays ended; %d strips and %d controls freed, "
        "%d forms closed, %d terminations",
        last - first + 1, g_tally.Warnings, g_tally.Locks, g_tally.Unlocks, g_tally.Ends, g_tally.StripsFreed,
        g_tally.ControlsFreed, g_tally.Closes, g_tally.Terminates);
}

QTEST_MAIN(tst_Stress)
#include "tst_stress.moc"
