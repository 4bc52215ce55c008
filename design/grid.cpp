/*
 * Rounds coordinates to the design grid and keeps the grid's settings in an INI file. Loading and
 * saving each open the settings afresh, so a file name set beforehand applies from the next call.
 */
#include "grid.h"

#include <QSettings>

#include <memory>

#include "sysutils.h"

namespace {

String& SettingsFile()
{
  static String file;
  return file;
}

std::unique_ptr<QSettings> OpenSettings()
{
  if (!SettingsFile().empty())
    return std::make_unique<QSettings>(QString::fromStdString(SettingsFile()), QSettings::IniFormat);
  return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("herald"),
                                     QStringLiteral("designer"));
}

constexpr const char* kSizeKey = "grid/size";
constexpr const char* kEnabledKey = "grid/enabled";

} // namespace

int TDesignGrid::Snap(int V) const
{
  if (!Enabled || Size <= 1) return V;
  // Nearest line, for negative places as well (a control dragged past the left edge).
  const int below = V >= 0 ? V / Size * Size : -((-V + Size - 1) / Size * Size);
  // With Size 8, 13 has 8 below it and goes to 16, while -3 has -8 below it and goes to 0. A tie
  // goes to the higher line: 4 becomes 8.
  return V - below < Size - (V - below) ? below : below + Size;
}

void SetDesignSettingsFile(const String& FileName) { SettingsFile() = FileName; }

TDesignGrid LoadGridSettings()
{
  TDesignGrid grid;
  const auto settings = OpenSettings();
  bool ok = false;
  const int size = settings->value(kSizeKey, TDesignGrid::kDefaultSize).toInt(&ok);
  // A size that is not a number or is out of range leaves the default in place.
  if (ok && size >= TDesignGrid::kMinSize && size <= TDesignGrid::kMaxSize) grid.Size = size;
  const QVariant enabled = settings->value(kEnabledKey, true);
  grid.Enabled = enabled.toString() != QLatin1String("false");
  return grid;
}

void SaveGridSettings(const TDesignGrid& Grid)
{
  const auto settings = OpenSettings();
  settings->setValue(kSizeKey, Grid.Size);
  settings->setValue(kEnabledKey, Grid.Enabled);
  // Writes now, so that the status checked next reflects a failed write.
  settings->sync();
  if (settings->status() != QSettings::NoError)
    throw Exception("Cannot write the designer's settings to " + settings->fileName().toStdString());
}
