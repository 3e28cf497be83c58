// The one modal message box of the programs, as a replaceable interface.
// The shared library's ShowMessageDlg forwards here; each program uses the Qt
// behaviour (MessageBoxQt.cpp) and tests install the scripted double
// (MessageBoxScripted.h) so no box is ever left modal.
#pragma once

#include <QString>

namespace Platform {

// Box types and results use the numbers callers compare against.
enum MsgDlgType { mtWarning = 0, mtError = 1, mtInformation = 2, mtConfirmation = 3 };
enum MsgDlgButton : unsigned { mbOK = 1, mbYes = 2, mbNo = 4, mbCancel = 8 };
enum ModalResult { mrNone = 0, mrOk = 1, mrCancel = 2, mrYes = 6, mrNo = 7 };

inline constexpr unsigned mbYesNo = mbYes | mbNo;
inline constexpr unsigned mbYesNoCancel = mbYes | mbNo | mbCancel;

struct MessageRequest {
    QString text;
    int type = mtInformation;
    unsigned buttons = mbOK;
    QString caption;       // already resolved: never empty when it reaches a box
    int defaultIndex = -1; // index among the shown buttons in the order OK, Yes, No, Cancel
    int helpContext = 0;
};

class MessageBox {
public:
    virtual ~MessageBox() = default;
    // Shows the box modally and returns the pressed button (ModalResult).
    virtual int show(const MessageRequest& request) = 0;
};

// The box in use; the Qt behaviour unless a test installed another.
MessageBox& messageBox();
// Installs a box (not owned); nullptr restores the Qt behaviour.
void setMessageBox(MessageBox* box);

// The platform's caption for a box type, used when a caller passes none.
QString defaultCaption(int type);

} // namespace Platform
