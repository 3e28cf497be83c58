// The editor's splash: a borderless, always-on-top picture with the program's
// version and a short notice, shaped by its picture (lime pixels let the
// desktop show through). At start-up it is shown without waiting and closes
// itself when the timer the start-up sets runs out; as the About box it shows
// the full notice and a "[Close]" label instead, and stays until that is
// clicked. Either way it frees itself once closed.
#pragma once

#include <QDialog>

class QLabel;
class QTimer;

class QKeyEvent;

class SplashWindow : public QDialog {
    Q_OBJECT
public:
    explicit SplashWindow(QWidget* parent = nullptr);

    // Starts the closing timer: the splash closes `ms` milliseconds from now.
    void SetInterval(int ms);
    // Turns the window into the About box: the full notice and "[Close]".
    void MakeAboutBox();

    QLabel* Image1 = nullptr; // the splash picture
    QLabel* lblVer = nullptr; // "VERSION: a.b.c.d"
    QLabel* Label2 = nullptr; // short notice
    QLabel* Label3 = nullptr; // full notice (About box)
    QLabel* Label1 = nullptr; // "[Close]" (About box)
    QTimer* Timer1 = nullptr;

    // The version label's text for a program file ("VERSION: " and its
    // four-part version; "VERSION: " alone when the file carries none).
    static QString VersionText(const QString& programFile);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Enter closes the About box as Esc does.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Form_Load();
    void Timer1_Timer();
    void Label1Click();
};
