// A widget style plugin (style key "x") for the tests that a program never
// loads a shared library lying beside it. Loading the library writes the file
// named by QS_PLUGIN_MARKER with ".style" appended.
#include "tests/plugin/LoadMarker.h"

#include <QCommonStyle>
#include <QStylePlugin>

namespace {
const LoadMarker marker(".style");
}

class MarkerStylePlugin : public QStylePlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QStyleFactoryInterface_iid FILE "MarkerStylePlugin.json")
public:
    QStyle* create(const QString&) override { return new QCommonStyle; }
};

#include "MarkerStylePlugin.moc"
