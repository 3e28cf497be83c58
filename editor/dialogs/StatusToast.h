// The status toast of the editor: a small borderless window, centred on the
// desktop, that shows one short status ("Saving...", "Loading Menu...") and
// closes itself when its timer runs out (3000 ms unless the caller sets
// another interval; setting it while shown restarts the wait). It never takes
// the focus. A toast is created anew for every use and deletes itself once
// closed, so callers hold it through a QPointer.
#pragma once

#include <QWidget>

class QLabel;
class QTimer;

class StatusToast : public QWidget {
    Q_OBJECT
public:
    explicit StatusToast(QWidget* owner = nullptr);

    // The status line; "Saving..." when created.
    void SetText(const QString& text);
    QString Text() const;
    // Closes the toast `ms` milliseconds from now (from the showing when it is
    // not shown yet).
    void SetInterval(int ms);
    // Hide every shown status toast while a message box is open, so that no
    // toast covers the box, and show them again once it has closed (a toast
    // whose time ran out meanwhile has closed itself).
    static void HideAllForMessageBox();
    static void ShowAllAfterMessageBox();

    QLabel* Label1 = nullptr;
    QTimer* Timer1 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Timer1_Timer();

    bool hiddenForBox_ = false;
};
