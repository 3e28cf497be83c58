// The programs' application object. It is the one application-wide error
// handler: an exception that escapes an event handler is shown in an error box
// (caption: the application's display name) and the program carries on.
#pragma once

#include <QApplication>

namespace Platform {

class Application : public QApplication {
public:
    Application(int& argc, char** argv) : QApplication(argc, argv) {}
    bool notify(QObject* receiver, QEvent* event) override;
};

// Shows an escaped error the way the application's handler does.
void showUnhandledError(const QString& message);

} // namespace Platform
