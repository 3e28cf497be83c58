// Test double of the modal dialog runner: records the object name of every
// dialog it is asked to show and answers it from a script of actions, each
// given the dialog (shown, not modal) to drive with real events; unscripted,
// it accepts the dialog as its default button would. Installs itself while it
// lives.
#pragma once

#include "platform/ModalDialog.h"

#include <QDialog>
#include <QString>
#include <deque>
#include <functional>
#include <vector>

namespace Platform {

class ScriptedModalDialogs final : public ModalDialogs {
public:
    using Action = std::function<void(QDialog&)>;

    ScriptedModalDialogs() { setModalDialogs(this); }
    ~ScriptedModalDialogs() override { setModalDialogs(nullptr); }

    // Queues what happens to the next dialog.
    void answer(Action action) { script.push_back(std::move(action)); }

    int run(QDialog& dialog) override {
        shown.push_back(dialog.objectName());
        dialog.setResult(0);
        if (script.empty()) {
            dialog.accept();
        } else {
            Action action = std::move(script.front());
            script.pop_front();
            dialog.show();
            action(dialog);
            if (dialog.isVisible()) dialog.hide();
        }
        return dialog.result();
    }

    std::vector<QString> shown;
    std::deque<Action> script;
};

} // namespace Platform
