// A platform theme plugin for the tests that a program never loads a shared
// library lying beside it. Its keys are the theme names Qt asks for on the
// GNOME desktop, the generic theme it always asks for, and the offscreen
// platform's. Loading the library writes the file named by QS_PLUGIN_MARKER
// with ".theme" appended.
#include "tests/plugin/LoadMarker.h"

#include <qpa/qplatformtheme.h>
#include <qpa/qplatformthemeplugin.h>

namespace {
const LoadMarker marker(".theme");
}

class MarkerThemePlugin : public QPlatformThemePlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QPlatformThemeFactoryInterface_iid FILE "MarkerThemePlugin.json")
public:
    QPlatformTheme* create(const QString&, const QStringList&) override { return new QPlatformTheme; }
};

#include "MarkerThemePlugin.moc"
