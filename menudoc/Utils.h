// Small routines all three programs share: the one message box, the trace,
// the integer test for edit fields and the folder browser; plus each
// program's AppPath and AppTitle (every program has its own copy).
#pragma once

#include <functional>

#include "platform/MessageBox.h"

#include <QString>

class QWidget;

namespace Utils {

using Platform::mbCancel;
using Platform::mbNo;
using Platform::mbOK;
using Platform::mbYes;
using Platform::mbYesNo;
using Platform::mbYesNoCancel;
using Platform::mrCancel;
using Platform::mrNo;
using Platform::mrOk;
using Platform::mrYes;
using Platform::mtConfirmation;
using Platform::mtError;
using Platform::mtInformation;
using Platform::mtWarning;

// The running program's folder (with a trailing separator) and title.
inline QString AppPath;
inline QString AppTitle;

// Run before every message box opens and after it has closed (the editor
// hides its status toast during the box, so that no toast covers it).
// Empty: nothing runs.
inline std::function<void()> BeforeMessageBox;
inline std::function<void()> AfterMessageBox;

// Shows a modal box: text, box type (mt*), buttons (mb*), caption (empty gives
// the platform's caption for the type), index of the default button counted
// over the shown buttons in the order OK, Yes, No, Cancel (-1 keeps the
// platform's choice), help context. Returns the pressed button (mr*).
int ShowMessageDlg(const QString& text, int type, unsigned buttons, const QString& caption,
                   int defaultIndex = -1, int helpContext = 0);

// Sends "**** " + text (or the number when text is empty) + " **** " to the trace.
void DebugMsg(const QString& text, qint32 number = 0);

// True when the whole text is a 32-bit signed integer: leading blanks, one
// sign, "$" or "0x" for hexadecimal, no trailing characters, no overflow.
bool IsNumeric(const QString& text);

// Lets the author choose a folder, starting at `folder`. On OK `folder` takes
// the chosen path (no trailing separator unless it is the root) and the result
// is true; on Cancel it is unchanged and the result is false.
bool BrowseForFolder(QWidget* owner, const QString& title, QString& folder);

// Parses like IsNumeric; returns false (value untouched) when it is not one.
bool ParseInt32(const QString& text, qint32& value);

} // namespace Utils
