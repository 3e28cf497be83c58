// Helpers of the desktop tests, which run the programs' windows in this
// process on their own X server with a window manager (Xvfb and openbox,
// started by DesktopMain.cpp before the application): why they skip, the
// window system's view of a window (type, allowed actions, size hints,
// stacking order, frame and work area) read through a second connection, and
// input that goes through the X server as a user's would (xdotool).
#pragma once

#include "tests/support/HangDeadline.h"

#include <QByteArray>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace DesktopTest {

// Empty when the X server and the window manager are up, or when one did
// not come up; else which program the machine lacks.
QString SkipReason();
// Empty unless the X server or the window manager is installed but did not
// come up: which one, and how it ended.
QString StartFailure();

// Processes events until `done` holds or `ms` milliseconds have passed
// (by default only a hang reaches them); returns whether it held.
bool WaitUntil(const std::function<bool()>& done, int ms = TestSupport::kHangMs);

// The names of the atoms in a window's property (window type, state,
// allowed actions).
QStringList AtomNames(QWidget* window, const char* property);
// Whether the window manager manages the window (it has set its frame).
bool Managed(QWidget* window);
// The minimum and maximum sizes of the window's size hints (empty when not set).
QRect SizeHints(QWidget* window); // x, y: minimum; width, height: maximum
// Place of the window in the window manager's stacking order, bottom first
// (-1 when it is not there).
int StackingPlace(QWidget* window);
// The window's frame as the window manager drew it, in root coordinates.
QRect Frame(QWidget* window);
// The work area of the desktop.
QRect WorkArea();
// Asks the window manager to take the maximised state off the window, as
// its restore button does.
void Unmaximise(QWidget* window);

// Runs xdotool with these arguments (input through the X server's test
// extension); returns whether it ran and succeeded.
bool Xdo(const QStringList& arguments);
// Clicks `button` on the middle of `widget` through the X server: once its
// window is on screen where the application has it, the pointer is moved
// there, and the click follows when the server has the pointer there.
bool ClickOn(const QWidget* widget, int button = 1);

} // namespace DesktopTest
