// Diagnostic trace output, the stand-in for a debugger's output window. The
// Linux behaviour logs through the Qt category "qs.trace", silent unless
// enabled (QT_LOGGING_RULES="qs.trace.debug=true"). Tests install a recorder.
#pragma once

#include <QString>
#include <QStringList>

namespace Platform {

class DebugOutput {
public:
    virtual ~DebugOutput() = default;
    virtual void write(const QString& line) = 0;
};

DebugOutput& debugOutput();
void setDebugOutput(DebugOutput* out); // not owned; nullptr restores the logger

// Test double: keeps every line; installs itself while it lives.
class RecordingDebugOutput final : public DebugOutput {
public:
    RecordingDebugOutput() { setDebugOutput(this); }
    ~RecordingDebugOutput() override { setDebugOutput(nullptr); }
    void write(const QString& line) override { lines << line; }
    QStringList lines;
};

} // namespace Platform
