// Showing one of the programs' own dialogs modally, as a replaceable
// interface (as the message box is). Programs use the Qt behaviour, which runs
// the dialog's exec(); tests install the scripted double
// (ModalDialogScripted.h), which records the dialog and answers it at once,
// so no dialog is ever left modal in a test.
#pragma once

class QDialog;

namespace Platform {

class ModalDialogs {
public:
    virtual ~ModalDialogs() = default;
    // Shows the dialog modally until it closes; returns its result.
    virtual int run(QDialog& dialog) = 0;
};

// The runner in use; the Qt behaviour unless a test installed another.
ModalDialogs& modalDialogs();
// Installs a runner (not owned); nullptr restores the Qt behaviour.
void setModalDialogs(ModalDialogs* runner);

} // namespace Platform
