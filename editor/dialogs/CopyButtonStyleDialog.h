// "Custom Button Style": the dialog of Tools > "Copy Button Style...", which
// copies the buttons of one of the first fifteen built-in styles into the
// "My Background" style for the rest of the run.
#pragma once

#include <QDialog>
#include <functional>

class QComboBox;
class QLabel;
class QPushButton;

class CopyButtonStyleDialog : public QDialog {
    Q_OBJECT
public:
    // Modal, centred on the main window `owner`; the list opens on
    // CopyStyleIndex. `copy` copies the buttons of the built-in style with
    // the id given into "My Background"; false when nothing was copied.
    CopyButtonStyleDialog(QWidget& owner, std::function<bool(int builtInId)> copy);

    // OK: copies the chosen style's buttons into "My Background" (switching
    // the main window to it first), remembers the choice and closes.
    void Command3000Click();

    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label5 = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QPushButton *Command3000 = nullptr, *Command3001 = nullptr;

private:
    void FormCreate();
    std::function<bool(int builtInId)> copy_;
};
