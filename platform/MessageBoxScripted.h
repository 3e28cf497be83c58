// Test double of the message box: answers from a script and records every box
// asked for. Installs itself while it lives.
#pragma once

#include "platform/MessageBox.h"

#include <deque>
#include <vector>

namespace Platform {

class ScriptedMessageBox final : public MessageBox {
public:
    ScriptedMessageBox() { setMessageBox(this); }
    ~ScriptedMessageBox() override { setMessageBox(nullptr); }

    // Queues the result of the next box.
    void answer(int result) { script.push_back(result); }

    int show(const MessageRequest& request) override {
        asked.push_back(request);
        if (!script.empty()) {
            int result = script.front();
            script.pop_front();
            return result;
        }
        // Unscripted: the first button in the order OK, Yes, No, Cancel.
        if (request.buttons & mbOK) return mrOk;
        if (request.buttons & mbYes) return mrYes;
        if (request.buttons & mbNo) return mrNo;
        return mrCancel;
    }

    QString lastText() const { return asked.empty() ? QString() : asked.back().text; }

    std::vector<MessageRequest> asked;
    std::deque<int> script;
};

} // namespace Platform
