/*
 * Answers Qt Designer's questions about the strip with fixed texts, decodes its palette icon from
 * a bitmap linked into the plugin, and makes a real HeraldBar for each form that asks for one; the
 * only state is the flag that initialize sets.
 */
#include "heraldbarplugin.h"

#include <QIcon>
#include <QPixmap>

#include <cstddef>
#include <cstdint>

#include "heraldbar.h"

// The palette bitmap of the strip (package/therald.grid, made by bmpgen).
extern const std::uint8_t HeraldBarIcon_bmp[];
// The array is declared without a bound, so sizeof cannot give its length.
extern const std::size_t HeraldBarIcon_bmp_size;

HeraldBarPlugin::HeraldBarPlugin(QObject* parent) : QObject(parent) {}

QString HeraldBarPlugin::name() const { return QStringLiteral("HeraldBar"); }

QString HeraldBarPlugin::group() const { return QStringLiteral("Specials"); }

QString HeraldBarPlugin::toolTip() const { return QStringLiteral("Status strip with timed, coloured warnings"); }

QString HeraldBarPlugin::whatsThis() const
{
  return QStringLiteral("A status strip docked at the bottom of a window: warning() shows a message in the colours "
                        "of its level, beeps, clears it after warningTime and emits timerFired(); a locked warning "
                        "waits for the unlock key or the padlock and gives the focus back.");
}

QString HeraldBarPlugin::includeFile() const { return QStringLiteral("heraldbar.h"); }

QIcon HeraldBarPlugin::icon() const
{
  QPixmap pixmap;
  // If the data does not decode, the pixmap stays null and the icon is empty.
  pixmap.loadFromData(HeraldBarIcon_bmp, static_cast<uint>(HeraldBarIcon_bmp_size), "BMP");
  return QIcon(pixmap);
}

// Keeps Designer from dropping other widgets into the strip.
bool HeraldBarPlugin::isContainer() const { return false; }

// The parent, when there is one, owns the new bar and deletes it.
QWidget* HeraldBarPlugin::createWidget(QWidget* parent) { return new HeraldBar(parent); }

bool HeraldBarPlugin::isInitialized() const { return m_initialized; }

void HeraldBarPlugin::initialize(QDesignerFormEditorInterface*) { m_initialized = true; }

QString HeraldBarPlugin::domXml() const
{
  // The class has to match name(). The name attribute is what a newly dropped bar is called, and
  // uic makes it the member, as in ui.heraldBar.
  return QStringLiteral("<ui language=\"c++\" displayname=\"HeraldBar\">\n"
                        " <widget class=\"HeraldBar\" name=\"heraldBar\"/>\n"
                        "</ui>\n");
}
