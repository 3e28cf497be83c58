#include "platform/Application.h"

#include "platform/MessageBox.h"

#include <exception>

namespace Platform {

void showUnhandledError(const QString& message) {
    MessageRequest r;
    r.text = message;
    r.type = mtError;
    r.buttons = mbOK;
    r.caption = QGuiApplication::applicationDisplayName();
    if (r.caption.isEmpty()) r.caption = defaultCaption(mtError);
    messageBox().show(r);
}

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        showUnhandledError(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        showUnhandledError(QStringLiteral("An unexpected error occurred."));
    }
    return false;
}

} // namespace Platform
