#include "windowsystem_p.h"

#include <QGuiApplication>
#include <QLibrary>
#include <QString>
#include <qpa/qplatformnativeinterface.h>

namespace {

bool OnWayland() { return IsWaylandPlatform(QGuiApplication::platformName()); }

} // namespace

bool IsWaylandPlatform(const QString& PlatformName) { return PlatformName.startsWith(QLatin1String("wayland")); }

bool WindowSystemPlacesWindows() { return OnWayland(); }

void FlushWindowSystem()
{
  if (!OnWayland()) return;
  QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
  void* display = native ? native->nativeResourceForIntegration("wl_display") : nullptr;
  if (!display) return;
  // The client library is loaded already, by the platform plugin: resolving the call
  // there keeps the layer free of a link to it on X11.
  using TFlush = int (*)(void*);
  static const auto flush =
      reinterpret_cast<TFlush>(QLibrary::resolve(QStringLiteral("wayland-client"), 0, "wl_display_flush"));
  if (flush) flush(display);
}
