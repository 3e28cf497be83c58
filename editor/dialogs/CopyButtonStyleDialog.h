// "Custom Button Style": the dialog of Tools > "Copy Button Style...", which
// copies the buttons of one of the first fifteen built-in styles into the
// "My Background" style for the rest of the run.
#pragma once

#include <QDialog>

class MainWindow;
class QComboBox;
class QLabel;
class QPushButton;

class CopyButtonStyleDialog : public QDialog {
    Q_OBJECT
public:
    // Modal, centred on the main window; the list opens on CopyStyleIndex.
    explicit CopyButtonStyleDialog(MainWindow& owner);

    // OK: copies the chosen style's buttons into "My Background" (switching
    // the main window to it first), remembers the choice and closes.
    void Command3000Click();

    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label5 = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QPushButton *Command3000 = nullptr, *Command3001 = nullptr;

private:
    void FormCreate();
    MainWindow& owner_;
};
