#pragma once
// HeraldBar: the status strip as a Qt widget, for programs written with Qt.
//
//   auto* bar = new HeraldBar(window);
//   layout->addWidget(bar);               // or window->statusBar()->addPermanentWidget(bar, 1)
//   bar->setWarningBGColor1(Qt::yellow);
//   bar->warning(tr("Disk almost full"), 1);
//
// warning() puts the message on the strip, paints it in the level's colours for
// colorTime ms (beeping first when doBeep), clears it after warningTime ms and emits
// timerFired(). With lock, warning() returns only once the user has pressed the unlock
// key or clicked the padlock: meanwhile the program goes on handling its events, the
// keyboard stays with the strip, and afterwards the focus goes back to the widget
// that had it; the times count from that moment and unlocked() is emitted.
//
// When msgText holds lines (read from msgFile, say), a message that is a number N
// shows line N, counting from 1, or "Message N not found".
//
// It needs the program's QApplication, made before the first HeraldBar. Every value
// a setter does not take (a negative historySize, a msgFile that cannot be read, ...)
// is reported with qWarning() and changes nothing.

#include <QColor>
#include <QDateTime>
#include <QPixmap>
#include <QScopedPointer>
#include <QStringList>
#include <QWidget>

#include "heraldqtglobal.h"

class HeraldBarPrivate;

class HERALD_QT_EXPORT HeraldBar : public QWidget {
  Q_OBJECT
  // Milliseconds the level's colours show; default 1000.
  Q_PROPERTY(int colorTime READ colorTime WRITE setColorTime)
  // Milliseconds until the message is cleared; default 5000.
  Q_PROPERTY(int warningTime READ warningTime WRITE setWarningTime)
  // Background and text colours of levels 0, 1 and 2; default (and after a reset) the
  // palette's button and window-text colours.
  Q_PROPERTY(QColor warningBGColor0 READ warningBGColor0 WRITE setWarningBGColor0 RESET resetWarningBGColor0)
  Q_PROPERTY(QColor warningFGColor0 READ warningFGColor0 WRITE setWarningFGColor0 RESET resetWarningFGColor0)
  Q_PROPERTY(QColor warningBGColor1 READ warningBGColor1 WRITE setWarningBGColor1 RESET resetWarningBGColor1)
  Q_PROPERTY(QColor warningFGColor1 READ warningFGColor1 WRITE setWarningFGColor1 RESET resetWarningFGColor1)
  Q_PROPERTY(QColor warningBGColor2 READ warningBGColor2 WRITE setWarningBGColor2 RESET resetWarningBGColor2)
  Q_PROPERTY(QColor warningFGColor2 READ warningFGColor2 WRITE setWarningFGColor2 RESET resetWarningFGColor2)
  // Beep when a warning comes up; default true.
  Q_PROPERTY(bool doBeep READ doBeep WRITE setDoBeep)
  // The key that ends a lock; default Qt::Key_Escape. A key that cannot end one (a
  // modifier, say) is refused.
  Q_PROPERTY(Qt::Key unlockKey READ unlockKey WRITE setUnlockKey)
  // While true the display's time stands while the pointer rests on the strip; default
  // false.
  Q_PROPERTY(bool pauseOnHover READ pauseOnHover WRITE setPauseOnHover)
  // How many of the messages it showed the strip keeps, 0 or more; default 0.
  Q_PROPERTY(int historySize READ historySize WRITE setHistorySize)
  // While true, a close button ("×", named "Close" to screen readers) shows at the
  // strip's right while a message shows, never while locked: a click on it, or Escape
  // while it has the focus, ends the display at once as its time running out does (the
  // message is cleared and timerFired() is emitted). Default false.
  Q_PROPERTY(bool showClose READ showClose WRITE setShowClose)
  // While not empty, a flat button of that caption ("Undo", "Details") shows at the
  // strip's right (left of the close button) while a message shows, never while locked:
  // a click emits actionTriggered(), then ends the display as its time running out does.
  // Default empty: no button.
  Q_PROPERTY(QString actionCaption READ actionCaption WRITE setActionCaption)
  // While true, a locked warning, or one of the kind Error, given while the bar's window
  // is not the active one asks for the window's attention and goes to the desktop's
  // notification service, where one runs. Default false.
  Q_PROPERTY(bool notifyInactive READ notifyInactive WRITE setNotifyInactive)
  // The kind of each level's messages: a kind other than Custom shows its icon at the
  // strip's left (beside the padlock while locked), and screen readers and the recent
  // messages have its name before the message ("Error: Disk full"). Default Custom: no
  // icon, no name. A change shows from the next warning on.
  Q_PROPERTY(MessageType warningType0 READ warningType0 WRITE setWarningType0 NOTIFY warningType0Changed)
  Q_PROPERTY(MessageType warningType1 READ warningType1 WRITE setWarningType1 NOTIFY warningType1Changed)
  Q_PROPERTY(MessageType warningType2 READ warningType2 WRITE setWarningType2 NOTIFY warningType2Changed)
  // The message file, one message a line (UTF-8, or Windows-1252 when not valid
  // UTF-8); setting it reads it into msgText at once. Default empty.
  Q_PROPERTY(QString msgFile READ msgFile WRITE setMsgFile)
  // The messages numbered messages are taken from; default empty.
  Q_PROPERTY(QStringList msgText READ msgText WRITE setMsgText)
  // The padlock button shown while locked: its glyph (empty by default), how many
  // images the glyph holds side by side (1 to 4; default 1) and its place, in pixels
  // (18 x 18 at 2, 2 by default; its top follows the strip's height, keeping it
  // centred).
  Q_PROPERTY(QPixmap lockButtonGlyph READ lockButtonGlyph WRITE setLockButtonGlyph)
  Q_PROPERTY(int lockButtonNumGlyphs READ lockButtonNumGlyphs WRITE setLockButtonNumGlyphs)
  Q_PROPERTY(int lockButtonHeight READ lockButtonHeight WRITE setLockButtonHeight)
  Q_PROPERTY(int lockButtonWidth READ lockButtonWidth WRITE setLockButtonWidth)
  Q_PROPERTY(int lockButtonTop READ lockButtonTop WRITE setLockButtonTop)
  Q_PROPERTY(int lockButtonLeft READ lockButtonLeft WRITE setLockButtonLeft)
  // The message shown now, empty when none is.
  Q_PROPERTY(QString message READ message STORED false)
  // Whether a locked warning waits for the user.
  Q_PROPERTY(bool locked READ isLocked STORED false)

public:
  // The kinds of messages a level shows. Question is the style's question icon and the
  // name "Confirmation". Of a fixed type, so that any number a property write passes on
  // is a value its setter can refuse.
  enum MessageType : int { Custom, Warning, Error, Information, Question };
  Q_ENUM(MessageType)

  // A message the strip kept (historyItem).
  struct HistoryItem {
    QString text;
    int level = 0;
    QDateTime time;
  };

  explicit HeraldBar(QWidget* parent = nullptr);
  ~HeraldBar() override;

  int colorTime() const;
  void setColorTime(int ms);
  int warningTime() const;
  void setWarningTime(int ms);

  QColor warningBGColor0() const;
  void setWarningBGColor0(const QColor& color);
  void resetWarningBGColor0();
  QColor warningFGColor0() const;
  void setWarningFGColor0(const QColor& color);
  void resetWarningFGColor0();
  QColor warningBGColor1() const;
  void setWarningBGColor1(const QColor& color);
  void resetWarningBGColor1();
  QColor warningFGColor1() const;
  void setWarningFGColor1(const QColor& color);
  void resetWarningFGColor1();
  QColor warningBGColor2() const;
  void setWarningBGColor2(const QColor& color);
  void resetWarningBGColor2();
  QColor warningFGColor2() const;
  void setWarningFGColor2(const QColor& color);
  void resetWarningFGColor2();

  bool doBeep() const;
  void setDoBeep(bool beep);
  Qt::Key unlockKey() const;
  void setUnlockKey(Qt::Key key);
  bool pauseOnHover() const;
  void setPauseOnHover(bool pause);
  int historySize() const;
  void setHistorySize(int size);
  bool showClose() const;
  void setShowClose(bool show);
  QString actionCaption() const;
  void setActionCaption(const QString& caption);
  bool notifyInactive() const;
  void setNotifyInactive(bool notify);

  // A value outside MessageType is refused.
  MessageType warningType0() const;
  void setWarningType0(MessageType type);
  MessageType warningType1() const;
  void setWarningType1(MessageType type);
  MessageType warningType2() const;
  void setWarningType2(MessageType type);

  QString msgFile() const;
  void setMsgFile(const QString& path);
  QStringList msgText() const;
  void setMsgText(const QStringList& lines);

  QPixmap lockButtonGlyph() const;
  void setLockButtonGlyph(const QPixmap& glyph);
  int lockButtonNumGlyphs() const;
  void setLockButtonNumGlyphs(int count);
  int lockButtonHeight() const;
  void setLockButtonHeight(int height);
  int lockButtonWidth() const;
  void setLockButtonWidth(int width);
  int lockButtonTop() const;
  void setLockButtonTop(int top);
  int lockButtonLeft() const;
  void setLockButtonLeft(int left);

  QString message() const;
  bool isLocked() const;

  // The messages kept, 0 the newest.
  int historyCount() const;
  // An empty item outside 0 .. historyCount() - 1.
  HistoryItem historyItem(int index) const;
  void clearHistory();
  // Whether the list of the messages kept is open.
  bool isHistoryShowing() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

public Q_SLOTS:
  // Shows message at level (0, 1 or 2; below 0 counts as 0, above 2 as 2). A call while
  // an earlier warning is in its colour phase waits for its end; with lock it returns
  // after the unlock; a bar not shown or disabled, which the user cannot unlock, shows
  // it without the lock (with a qWarning()). A wait ends early, showing nothing more, when the bar is destroyed
  // or the program's QApplication is asked to quit (quit(), its last window closed).
  void warning(const QString& message, int level = 0, bool lock = false);
  // Shows line messageNumber of msgText (from 1), as warning(QString::number(...)).
  void warning(int messageNumber, int level = 0, bool lock = false);
  // Opens the list of the messages kept over the strip (as a double click on it or
  // Ctrl+Shift+H do); nothing opens while locked or while historySize is 0.
  void showHistory();

Q_SIGNALS:
  // Once at the end of each display, after the message was cleared.
  void timerFired();
  // After the user unlocked a locked warning, once the focus is back.
  void unlocked();
  // A click on the action button (actionCaption), before the display ends; a warning
  // shown from here stays.
  void actionTriggered();
  // A click on the strip.
  void clicked();
  // A level's kind was set to another one.
  void warningType0Changed(HeraldBar::MessageType type);
  void warningType1Changed(HeraldBar::MessageType type);
  void warningType2Changed(HeraldBar::MessageType type);

protected:
  void resizeEvent(QResizeEvent* event) override;

private:
  Q_DECLARE_PRIVATE(HeraldBar)
  Q_DISABLE_COPY(HeraldBar)
  QScopedPointer<HeraldBarPrivate> d_ptr;
};
