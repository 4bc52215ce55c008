#pragma once
// Private part of HeraldBar: the strip of the component layer it shows, and what the
// bar keeps of the Qt side. Private to the library and its tests.

#include <QPointer>

#include <memory>

#include "heraldbar.h"

class THerald;

class HeraldBarPrivate {
  Q_DECLARE_PUBLIC(HeraldBar)
public:
  explicit HeraldBarPrivate(HeraldBar* q);
  ~HeraldBarPrivate();

  // Runs Step, a call into the strip; what it raises is reported with qWarning()
  // (What names the property or call) and the step is reported as failed.
  template <class F>
  bool call(const char* what, F&& step);

  void attach();
  void focusChanged(QWidget* old, QWidget* now);
  void unlockedByUser();

  HeraldBar* q_ptr;
  // Owned by the bar, shown inside it (its handle is the bar's only child).
  std::unique_ptr<THerald> herald;
  // The widget that had the focus when a lock began: it gets it back at the unlock.
  QPointer<QWidget> previousFocus;
  // The key last set, so that a key with the same code reads back as it was given.
  Qt::Key unlockKey = Qt::Key_Escape;
};
