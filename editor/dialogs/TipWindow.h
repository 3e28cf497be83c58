// The first-use tip: a small modal window that comes up the first time the
// author reaches a feature, with a tick box that silences the tip for good.
// The nineteen tips are items "F|text" of the hidden list lstTips: F "1"
// starts the window with the box ticked (OK alone silences the tip), "0"
// unticked; "¶" marks an empty line between paragraphs. OK and Esc both
// close the window and record the tick; F1 opens the help's contents.
#pragma once

#include <QDialog>
#include <QImage>

class QCheckBox;
class QFrame;
class QLabel;
class QListWidget;
class QPushButton;

class TipWindow : public QDialog {
    Q_OBJECT
public:
    explicit TipWindow(QWidget* parent = nullptr);

    // Puts tip n (0..18) into the window and makes it CurrentTip.
    void LoadTip(int n);

    // The background grade from colour a at the top to colour b at the
    // bottom, W x H, with its one-pixel separator at column 38 from row 7 on.
    static QImage BackgroundGrade(int W, int H, const QColor& a, const QColor& b);
    // The icon with every pixel whose blue exceeds its red and its green
    // replaced by the background's pixel at (x, y + 1), shaded by blue / 255.
    static QImage DrawHiLite(const QImage& icon, const QImage& background);
    // A tip text as shown: the text after "F|", "¶" as an empty line and
    // "&&" as one "&" (a lone "&" marks no shortcut and is dropped).
    static QString TipText(const QString& item);

    QFrame* Panel1 = nullptr;
    QLabel* Image2 = nullptr; // background
    QLabel* Image1 = nullptr; // tip icon
    QLabel* Label1 = nullptr; // tip text
    QCheckBox* CheckBox1 = nullptr;
    QPushButton* Command1 = nullptr;
    QListWidget* lstTips = nullptr;
    QAction* Help2 = nullptr;

    // OK: records the tick in TipDismissed[CurrentTip] and closes.
    void accept() override;
    // Esc acts exactly as OK.
    void reject() override;

private:
    void FormCreate();
    void Help2Click();
};

namespace Tips {
// The nineteen tip items, "F|text", by tip number.
extern const char* const kTipItems[19];
} // namespace Tips
