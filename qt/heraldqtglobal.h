#pragma once
// What the Qt library of the strip exports: HeraldBar, and nothing of the component
// or the layer it is built on.

#include <QtCore/qglobal.h>

#if defined(HERALD_QT_BUILD)
#define HERALD_QT_EXPORT Q_DECL_EXPORT
#else
#define HERALD_QT_EXPORT Q_DECL_IMPORT
#endif
