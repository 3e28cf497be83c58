// The Qt behaviour of the modal dialog runner (see ModalDialog.h).
#include "platform/ModalDialog.h"

#include <QDialog>

namespace Platform {

namespace {

class QtModalDialogs final : public ModalDialogs {
public:
    int run(QDialog& dialog) override { return dialog.exec(); }
};

QtModalDialogs qtRunner;
ModalDialogs* current = nullptr;

} // namespace

ModalDialogs& modalDialogs() {
    return current ? *current : qtRunner;
}

void setModalDialogs(ModalDialogs* runner) {
    current = runner;
}

} // namespace Platform
