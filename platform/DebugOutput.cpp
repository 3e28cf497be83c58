/*
 * Hands out one trace sink: the installed one, or a static logger while g_out is null.
 */
#include "platform/DebugOutput.h"

#include <QLoggingCategory>

// The warning threshold leaves debug lines off by default.
Q_LOGGING_CATEGORY(qsTrace, "qs.trace", QtWarningMsg)

namespace Platform {
namespace {

class LogDebugOutput final : public DebugOutput {
public:
    void write(const QString& line) override { qCDebug(qsTrace).noquote() << line; }
};

DebugOutput* g_out = nullptr;

} // namespace

DebugOutput& debugOutput() {
    static LogDebugOutput logger;
    return g_out ? *g_out : logger;
}

void setDebugOutput(DebugOutput* out) {
    g_out = out;
}

} // namespace Platform
