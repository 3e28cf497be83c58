// Test double of the shell layer: records every request, answers execute from
// a script (default: started) and associations from a table. Installs itself
// while it lives.
#pragma once

#include "platform/Shell.h"

#include <QMap>
#include <deque>
#include <vector>

namespace Platform {

class ScriptedShell final : public Shell {
public:
    ScriptedShell() { setShell(this); }
    ~ScriptedShell() override { setShell(nullptr); }

    // Queues the result of the next execute.
    void answer(int result) { script.push_back(result); }

    int execute(const ShellRequest& request) override {
        requests.push_back(request);
        if (script.empty()) return seOk;
        const int r = script.front();
        script.pop_front();
        return r;
    }

    // Looks up by the extension with its dot, lower case (".htm").
    QString associatedProgram(const QString& fileOrExtension) override {
        associationQueries.push_back(fileOrExtension);
        const qsizetype dot = fileOrExtension.lastIndexOf(u'.');
        const QString ext = dot < 0 ? QString() : fileOrExtension.mid(dot).toLower();
        return associations.value(ext);
    }

    std::vector<ShellRequest> requests;
    std::deque<int> script;
    QMap<QString, QString> associations;
    std::vector<QString> associationQueries;
};

} // namespace Platform
