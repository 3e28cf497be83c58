// A widget style plugin for the tests that a program never loads a shared
// library lying in its "styles" folder. Loading the library (before any of
// its code is asked for) writes the file named by QS_PLUGIN_MARKER, so a test
// sees whether the program mapped and ran it.
#include <QCommonStyle>
#include <QStylePlugin>

#include <cstdio>
#include <cstdlib>

namespace {

struct LoadMarker {
    LoadMarker() {
        const char* path = std::getenv("QS_PLUGIN_MARKER");
        if (!path) return;
        if (FILE* f = std::fopen(path, "w")) {
            std::fputs("loaded\n", f);
            std::fclose(f);
        }
    }
};
const LoadMarker marker;

} // namespace

class MarkerStylePlugin : public QStylePlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QStyleFactoryInterface_iid FILE "MarkerStylePlugin.json")
public:
    QStyle* create(const QString&) override { return new QCommonStyle; }
};

#include "MarkerStylePlugin.moc"
