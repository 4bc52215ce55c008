#include <QtTest>

#include <QKeyEvent>

#include "vkeys_p.h"

// Virtual-key codes of native key events, as the X11 and the Wayland platforms deliver
// them: Qt's key from the layout, the key's place as an XKB key code (evdev + 8).
class tst_VirtualKeys : public QObject {
  Q_OBJECT
private slots:
  void virtualKeyOf_data();
  void virtualKeyOf();
};

void tst_VirtualKeys::virtualKeyOf_data()
{
  QTest::addColumn<QString>("platform"); // empty: the platform the test runs on
  QTest::addColumn<int>("key");
  QTest::addColumn<bool>("keypad");
  QTest::addColumn<int>("place");
  QTest::addColumn<int>("expected");
  const int ef = 0x0424, omega = 0x03A9; // Cyrillic and Greek capitals, as Qt names letters
  for (const char* platform : {"xcb", "wayland", "wayland-egl"}) {
    auto row = [platform](const char* name) -> QTestData& {
      return QTest::addRow("%s: %s", platform, name) << QString(platform);
    };
    row("Escape") << int(Qt::Key_Escape) << false << 9 << int(VK_ESCAPE);
    row("Enter") << int(Qt::Key_Return) << false << 36 << int(VK_RETURN);
    // A layout with Latin letters gives its own letter, wherever the key is.
    row("German Z at the Y place") << int(Qt::Key_Z) << false << 29 << int('Z');
    row("French A at the Q place") << int(Qt::Key_A) << false << 24 << int('A');
    // One without them gives the Latin letter of the key's place.
    row("Cyrillic EF at the A place") << ef << false << 38 << int('A');
    row("Greek OMEGA at the V place") << omega << false << 55 << int('V');
    row("Cyrillic EF at a place without a letter") << ef << false << 9 << int(VK_UNMAPPED);
    row("keypad 7") << int(Qt::Key_7) << true << 79 << int(VK_NUMPAD0 + 7);
  }
  // Platforms that do not number the keys by place know only the layout's keys; any
  // other is still a key.
  QTest::newRow("offscreen: Escape") << "offscreen" << int(Qt::Key_Escape) << false << 0 << int(VK_ESCAPE);
  QTest::newRow("offscreen: Cyrillic EF") << "offscreen" << ef << false << 38 << int(VK_UNMAPPED);
  QTest::newRow("this platform: Cyrillic EF") << "" << ef << false << 38 << int(VK_UNMAPPED);
}

void tst_VirtualKeys::virtualKeyOf()
{
  QFETCH(QString, platform);
  QFETCH(int, key);
  QFETCH(bool, keypad);
  QFETCH(int, place);
  QFETCH(int, expected);
  const QKeyEvent event(QEvent::KeyPress, key, keypad ? Qt::KeypadModifier : Qt::NoModifier, quint32(place), 0, 0);
  const Word vk =
      platform.isEmpty() ? VirtualKeyOf(event) : VirtualKeyOf(event, NativeKeyCodesOf(platform.toStdString()));
  QCOMPARE(int(vk), expected);
}

QTEST_MAIN(tst_VirtualKeys)
#include "tst_vkeys.moc"
