// An input context plugin (key "fcitx", what QT_IM_MODULE=fcitx asks for) for
// the tests that a program never loads a shared library lying beside it.
// Loading the library writes the file named by QS_PLUGIN_MARKER with ".im"
// appended.
#include "tests/plugin/LoadMarker.h"

#include <qpa/qplatforminputcontext.h>
#include <qpa/qplatforminputcontextplugin_p.h>

namespace {
const LoadMarker marker(".im");
}

class MarkerInputContextPlugin : public QPlatformInputContextPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QPlatformInputContextFactoryInterface_iid FILE "MarkerInputContextPlugin.json")
public:
    QPlatformInputContext* create(const QString&, const QStringList&) override {
        return new QPlatformInputContext;
    }
};

#include "MarkerInputContextPlugin.moc"
