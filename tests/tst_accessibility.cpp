#include <QAccessible>
#include <QtTest>
#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include "controls_p.h"
#include "edit.h"
#include "heraldfixture.h"
#include "speedbutton.h"

namespace {

// The texts are copied when the event arrives, because a later query would give the name of that
// later moment. Object is a plain pointer: it serves for comparison, and for a query while the
// object still lives.
struct Seen {
  QAccessible::Event Type;
  QObject* Object;
  QString Name;
  QString Description;
};
// Null between tests, so that events from setting up or tearing down elsewhere are dropped.
std::vector<Seen>* gSeen = nullptr;

void Record(QAccessibleEvent* e)
{
  if (!gSeen) return;
  QAccessibleInterface* i = e->accessibleInterface();
  // An event whose object has no interface is still recorded, with empty texts.
  gSeen->push_back({e->type(), e->object(), i ? i->text(QAccessible::Name) : QString(),
                    i ? i->text(QAccessible::Description) : QString()});
}

} // namespace

class tst_Accessibility : public QObject {
  Q_OBJECT
private slots:
  void initTestCase()
  {
    // As if a screen reader were listening: the platform's bridge decides that.
    QAccessible::installUpdateHandler(Record);
    QPlatformAccessibility* bridge = QGuiApplicationPrivate::platformIntegration()->accessibility();
    QVERIFY(bridge);
    bridge->setActive(true);
  }
  void init()
  {
    gSeen = &FSeen;
    FSeen.clear();
  }
  void cleanup() { gSeen = nullptr; }
  void stripIsAStatusBarNamedByItsCaption();
  void windowIsAFrame();
  void warningsAreAnnounced_data();
  void warningsAreAnnounced();
  void clearIsAChangeNotAnAlert();
  void kindIsSaidBeforeTheMessage_data();
  void kindIsSaidBeforeTheMessage();
  void lockTellsHowToContinue_data();
  void lockTellsHowToContinue();
  void lockIsSaidOnceByTheKeyEditBesideTheStrip();
  void padlockPressActionUnlocks();
  void keyEditReadsAsItsName();

private:
  std::vector<Seen> FSeen;
  // Keeps the order of arrival: the front is the oldest match and the back the latest.
  std::vector<Seen> Of(QObject* o, QAccessible::Event t) const
  {
    std::vector<Seen> r;
    for (const Seen& s : FSeen)
      if (s.Object == o && s.Type == t) r.push_back(s);
    return r;
  }
};

void tst_Accessibility::stripIsAStatusBarNamedByItsCaption()
{
  HeraldFixture f;
  f.Herald->SetCaption("Ready");
  QAccessibleInterface* i = QAccessible::queryAccessibleInterface(TControlAccess::Handle(f.Herald));
  QVERIFY(i);
  QCOMPARE(i->role(), QAccessible::StatusBar);
  QCOMPARE(i->text(QAccessible::Name), QString("Ready"));
  QAccessibleInterface* button =
      QAccessible::queryAccessibleInterface(TControlAccess::Handle(Inside(f.Herald).LockButton()));
  QCOMPARE(button->role(), QAccessible::Button);
  QCOMPARE(button->text(QAccessible::Name), QString("Unlock"));
  QVERIFY(button->actionInterface());
  QCOMPARE(button->actionInterface()->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
  // Set after the interface was obtained, so this also shows that the description is read live.
  Inside(f.Herald).LockButton()->SetHint("Unlock (Escape)");
  QCOMPARE(button->text(QAccessible::Description), QString("Unlock (Escape)"));
  QAccessibleInterface* edit =
      QAccessible::queryAccessibleInterface(TControlAccess::Handle(Inside(f.Herald).KeyEdit()));
  QVERIFY(edit->role() != QAccessible::EditableText);
}

// Readers look for the status bar in the frame they are in.
void tst_Accessibility::windowIsAFrame()
{
  HeraldFixture f;
  f.Form->SetCaption("Backup");
  QAccessibleInterface* window = QAccessible::queryAccessibleInterface(TControlAccess::Handle(f.Form.get()));
  QVERIFY(window);
  QCOMPARE(window->role(), QAccessible::Window);
  QCOMPARE(window->text(QAccessible::Name), QString("Backup"));
  QAccessibleInterface* strip = QAccessible::queryAccessibleInterface(TControlAccess::Handle(f.Herald));
  // indexOfChild gives -1 for anything but a direct child.
  QCOMPARE(window->indexOfChild(strip) >= 0, true);
}

void tst_Accessibility::warningsAreAnnounced_data()
{
  QTest::addColumn<int>("level");
  QTest::addColumn<bool>("alert");
  QTest::newRow("level 0 is an alert") << 0 << true;
  QTest::newRow("level 1") << 1 << false;
  QTest::newRow("level 2") << 2 << false;
}

// The text of a notification: the one label inside it (its own name is empty).
static QString NotificationText(QObject* Notification)
{
  QAccessibleInterface* n = QAccessible::queryAccessibleInterface(Notification);
  if (!n || n->childCount() != 1) return "(no label inside)";
  QAccessibleInterface* label = n->child(0);
  return label->role() == QAccessible::StaticText ? label->text(QAccessible::Name) : "(not a label)";
}

// Every warning is shown to readers as a notification of the strip holding the message
// as the text of a label inside it, besides the strip's own name change (and an alert
// for level 0). Readers took the notification's name for speech, and the text inside
// it (which it had none of) for braille and their notification history.
void tst_Accessibility::warningsAreAnnounced()
{
  QFETCH(int, level);
  QFETCH(bool, alert);
  HeraldFixture f;
  f.Herald->Warning("Disk full", static_cast<THeraldInt>(level), false);
  QWidget* strip = TControlAccess::Handle(f.Herald);
  QCOMPARE(Of(strip, QAccessible::Alert).size(), std::size_t(alert ? 1 : 0));
  const auto names = Of(strip, QAccessible::NameChanged);
  QCOMPARE(names.size(), std::size_t(1));
  QCOMPARE(names[0].Name, QString("Disk full"));

  std::vector<Seen> shown;
  for (const Seen& s : FSeen)
    if (s.Type == QAccessible::ObjectShow) shown.push_back(s);
  QCOMPARE(shown.size(), std::size_t(1));
  QCOMPARE(shown[0].Name, QString());
  QCOMPARE(NotificationText(shown[0].Object), QString("Disk full"));
  QAccessibleInterface* notification = QAccessible::queryAccessibleInterface(shown[0].Object);
  QCOMPARE(notification->role(), QAccessible::Notification);
  QCOMPARE(notification->parent(), QAccessible::queryAccessibleInterface(strip));
  QVERIFY(!f.Herald->Focused());

  // The next warning is announced again, with its own message, by the same object.
  TClock::Advance(kColourEnds);
  f.Herald->Warning("Disk fuller", static_cast<THeraldInt>(level), false);
  std::vector<Seen> again;
  for (const Seen& s : FSeen)
    if (s.Type == QAccessible::ObjectShow) again.push_back(s);
  QCOMPARE(again.size(), std::size_t(2));
  QCOMPARE(again[1].Object, shown[0].Object);
  QCOMPARE(NotificationText(again[1].Object), QString("Disk fuller"));
}

void tst_Accessibility::clearIsAChangeNotAnAlert()
{
  HeraldFixture f;
  f.Herald->Warning("Disk full", 0, false);
  // Drops the warning's own alert and name change, leaving what the clearing sends.
  FSeen.clear();
  TClock::Advance(kDisplayEnds);
  QWidget* strip = TControlAccess::Handle(f.Herald);
  QCOMPARE(Of(strip, QAccessible::Alert).size(), std::size_t(0));
  const auto names = Of(strip, QAccessible::NameChanged);
  QCOMPARE(names.size(), std::size_t(1));
  QCOMPARE(names[0].Name, QString());
}

void tst_Accessibility::kindIsSaidBeforeTheMessage_data()
{
  QTest::addColumn<int>("type");
  QTest::addColumn<bool>("lock");
  QTest::addColumn<QString>("said");
  QTest::newRow("error") << int(mtError) << false << "Error: Serious Error";
  QTest::newRow("information") << int(mtInformation) << false << "Information: Serious Error";
  QTest::newRow("custom has no name") << int(mtCustom) << false << "Serious Error";
  QTest::newRow("locked warning") << int(mtWarning) << true << "Warning: Serious Error. Locked: press";
}

// The kind is heard, not only seen in the icon and the colours.
void tst_Accessibility::kindIsSaidBeforeTheMessage()
{
  QFETCH(int, type);
  QFETCH(bool, lock);
  QFETCH(QString, said);
  HeraldFixture f;
  f.Show();
  f.Herald->SetWarningType1(static_cast<TMsgDlgType>(type));
  TClock::At(100, [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); });
  f.Herald->Warning("Serious Error", 1, lock);
  QString heard;
  for (const Seen& s : FSeen) {
    if (!lock && s.Type == QAccessible::ObjectShow) heard = NotificationText(s.Object);
    if (lock && s.Type == QAccessible::Focus && s.Object == TControlAccess::Handle(Inside(f.Herald).KeyEdit()))
      heard = s.Name;
  }
  QVERIFY2(heard.startsWith(said), qPrintable(heard));
  if (!lock) QCOMPARE(heard, said);
  // The strip's own name stays the message, as it is shown.
  QCOMPARE(QAccessible::queryAccessibleInterface(TControlAccess::Handle(f.Herald))->text(QAccessible::Name),
           QString("Serious Error"));
}

void tst_Accessibility::lockTellsHowToContinue_data()
{
  QTest::addColumn<int>("unlockKey");
  QTest::addColumn<int>("qtKey");
  QTest::addColumn<QString>("name");
  QTest::newRow("Escape") << int(VK_ESCAPE) << int(Qt::Key_Escape) << "Escape";
  QTest::newRow("Enter") << int(VK_RETURN) << int(Qt::Key_Return) << "Enter";
  // Keys without a name of their own were said as their code, "key 186".
  QTest::newRow("semicolon") << int(VK_OEM_1) << int(Qt::Key_Semicolon) << "semicolon";
  QTest::newRow("slash") << int(VK_OEM_2) << int(Qt::Key_Slash) << "slash";
  QTest::newRow("bracketleft") << int(VK_OEM_4) << int(Qt::Key_BracketLeft) << "bracketleft";
}

void tst_Accessibility::lockTellsHowToContinue()
{
  QFETCH(int, unlockKey);
  QFETCH(int, qtKey);
  QFETCH(QString, name);
  HeraldFixture f;
  f.Herald->SetUnlockKey(static_cast<Word>(unlockKey));
  f.Show();
  QString during, keyEditName, tooltip;
  TClock::At(100, [&] {
    during = QAccessible::queryAccessibleInterface(TControlAccess::Handle(f.Herald))->text(QAccessible::Description);
    keyEditName = QAccessible::queryAccessibleInterface(TControlAccess::Handle(Inside(f.Herald).KeyEdit()))
                      ->text(QAccessible::Name);
    tooltip = TControlAccess::Handle(Inside(f.Herald).LockButton())->toolTip();
    QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(qtKey));
  });
  f.Herald->Warning("Paper jam", 1, true);
  QVERIFY(!f.Herald->Locked());
  const QString how = "Locked: press " + name + " or click the padlock to continue";
  QCOMPARE(during, how);
  QCOMPARE(keyEditName, "Paper jam. " + how);
  QCOMPARE(tooltip, "Unlock (" + name + ")");
  // Once unlocked, the instruction is gone from the key edit too.
  const QString afterName = QAccessible::queryAccessibleInterface(TControlAccess::Handle(Inside(f.Herald).KeyEdit()))
                                ->text(QAccessible::Name);
  QVERIFY2(!afterName.contains("Escape") && !afterName.contains("padlock"), qPrintable(afterName));
  QWidget* strip = TControlAccess::Handle(f.Herald);
  const auto descriptions = Of(strip, QAccessible::DescriptionChanged);
  QCOMPARE(descriptions.size(), std::size_t(2)); // the lock and the unlock
  QCOMPARE(descriptions.back().Description, QString());
}

// A locked warning is said once, message first, with what to do: readers said the
// notification, then the strip (named by the message) as the focus entered it, then the
// key edit. The key edit reads as beside the strip, a child of the form, and no
// notification comes with a lock.
void tst_Accessibility::lockIsSaidOnceByTheKeyEditBesideTheStrip()
{
  HeraldFixture f;
  f.Show();
  QWidget* strip = TControlAccess::Handle(f.Herald);
  QWidget* keyEdit = TControlAccess::Handle(Inside(f.Herald).KeyEdit());
  QAccessibleInterface* form = QAccessible::queryAccessibleInterface(TControlAccess::Handle(f.Form.get()));
  QAccessibleInterface* edit = QAccessible::queryAccessibleInterface(keyEdit);
  QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(strip);
  QCOMPARE(edit->parent(), form);
  QVERIFY(form->indexOfChild(edit) >= 0);
  QCOMPARE(form->child(form->indexOfChild(edit)), edit);
  QCOMPARE(bar->indexOfChild(edit), -1);
  for (int i = 0; i < bar->childCount(); ++i) QVERIFY(bar->child(i) != edit);
  TClock::At(100, [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); });
  f.Herald->Warning("Paper jam", 1, true);
  for (const Seen& s : FSeen)
    if (s.Type == QAccessible::ObjectShow)
      QVERIFY(QAccessible::queryAccessibleInterface(s.Object)->role() != QAccessible::Notification);
  bool focused = false;
  for (const Seen& s : FSeen)
    if (s.Type == QAccessible::Focus && s.Object == keyEdit) focused = s.Name.startsWith("Paper jam. Locked: press");
  QVERIFY(focused);
}

// Assistive technology presses the padlock through its action: the lock ends as by a
// click. The action returns at once and the click follows; a hidden padlock ignores it.
void tst_Accessibility::padlockPressActionUnlocks()
{
  HeraldFixture f;
  f.Show();
  QAccessibleInterface* button =
      QAccessible::queryAccessibleInterface(TControlAccess::Handle(Inside(f.Herald).LockButton()));
  bool lockedRightAfterTheAction = false;
  TClock::At(100, [&] {
    button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // Read in the same callback as the action, before the click it queued has had a chance to run.
    lockedRightAfterTheAction = f.Herald->Locked();
  });
  f.Herald->Warning("Paper jam", 1, true);
  // The clock still stands at the moment of the press, so the unlock needed no further driven
  // time.
  QCOMPARE(TClock::Now(), std::int64_t(100));
  QVERIFY(lockedRightAfterTheAction);
  QVERIFY(!f.Herald->Locked());
  QCOMPARE(f.UnlockEvents, 1);
  button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  // Gives a click that was wrongly queued time to arrive before the count is checked again.
  QTest::qWait(10);
  QCOMPARE(f.UnlockEvents, 1);
}

// The key edit reads as static text: its text is its name, not what was typed into it.
void tst_Accessibility::keyEditReadsAsItsName()
{
  HeraldFixture f;
  Inside(f.Herald).KeyEdit()->SetText("typed");
  Inside(f.Herald).KeyEdit()->SetAccessibleName("Paper jam");
  QAccessibleInterface* edit =
      QAccessible::queryAccessibleInterface(TControlAccess::Handle(Inside(f.Herald).KeyEdit()));
  QCOMPARE(edit->role(), QAccessible::StaticText);
  QAccessibleTextInterface* text = edit->textInterface();
  QVERIFY(text);
  // "Paper jam" has 9 characters and "typed" has 5, so the count already tells which text is read.
  QCOMPARE(text->characterCount(), 9);
  QCOMPARE(text->text(0, text->characterCount()), QString("Paper jam"));
  QCOMPARE(text->selectionCount(), 0);
}

QTEST_MAIN(tst_Accessibility)
#include "tst_accessibility.moc"
