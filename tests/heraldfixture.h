/*
 * Sets up a form and strip for one test, counting the strip's events. The clock, the beep recorder
 * and the Application's terminated state are shared by the program, so fixtures must not overlap
 * in time.
 */
#pragma once
// A shown form with a strip docked on it, on the driven clock, with beeps recorded.

#include <QApplication>
#include <QtTest>

#include <memory>
#include <vector>

#include "application.h"
#include "clock.h"
#include "controls_p.h"
#include "forms.h"
#include "herald.h"
#include "herald_p.h"
#include "showform.h"
#include "sound.h"
#include "ticks.h"

struct HeraldFixture {
  std::unique_ptr<TForm> Form;
  THerald* Herald = nullptr;
  std::vector<unsigned> Beeps;
  int TimerEvents = 0;
  int UnlockEvents = 0;

  HeraldFixture()
  {
    TClock::Drive();
    Application->ResetTerminated();
    SetBeepRecorder([this](unsigned type) { Beeps.push_back(type); });
    Form = std::make_unique<TForm>(nullptr);
    // The frame's size comes on top, leaving 400 x 200 inside it.
    Form->SetBounds(0, 0, 400 + TForm::FrameWidth, 200 + TForm::FrameHeight);
    Herald = new THerald(Form.get());
    Herald->SetParent(Form.get());
    Herald->SetHeight(20);
    Herald->SetOnTimer([this](TObject*) { ++TimerEvents; });
    Herald->SetOnUnlock([this](TObject*) { ++UnlockEvents; });
  }
  ~HeraldFixture()
  {
    // Goes first, while the counters its callbacks write to still exist: left to member
    // destruction, Form would go after Beeps.
    Form.reset();
    SetBeepRecorder({});
    TClock::Real();
    Application->ResetTerminated();
  }
  void Show()
  {
    // A failed check returns from Show() alone; the calling test runs on.
    QVERIFY(ShowActive(Form.get()));
  }
};
