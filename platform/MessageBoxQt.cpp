// Linux behaviour of the message box: a QMessageBox with the buttons in the
// order OK, Yes, No, Cancel, so a default index counts the way callers expect.
// The box stands above the window in use (also above the always-on-top
// splash), and it is at least as wide as its caption needs in the title bar.
#include "platform/MessageBox.h"
#include "platform/WindowKinds.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>
#include <vector>

namespace Platform {
namespace {

class QtMessageBox final : public MessageBox {
public:
    int show(const MessageRequest& r) override {
        // Transient for the active window, so the window manager keeps the box
        // above it even when it would not raise a new window.
        QMessageBox box(QApplication::activeWindow());
        switch (r.type) {
        case mtWarning: box.setIcon(QMessageBox::Warning); break;
        case mtError: box.setIcon(QMessageBox::Critical); break;
        case mtConfirmation: box.setIcon(QMessageBox::Question); break;
        default: box.setIcon(QMessageBox::Information); break;
        }
        box.setWindowTitle(r.caption);
        // Texts break lines with CR (alone or before LF); Qt breaks only at LF.
        box.setText(
            QString(r.text).replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n'));
        // What a box says (an address, a path) can be selected and copied.
        box.setTextInteractionFlags(Qt::TextSelectableByMouse);
        struct Choice {
            unsigned flag;
            QMessageBox::StandardButton button;
            int result;
        };
        static const Choice order[] = {{mbOK, QMessageBox::Ok, mrOk},
                                       {mbYes, QMessageBox::Yes, mrYes},
                                       {mbNo, QMessageBox::No, mrNo},
                                       {mbCancel, QMessageBox::Cancel, mrCancel}};
        std::vector<std::pair<QPushButton*, int>> shown;
        for (const Choice& c : order)
            if (r.buttons & c.flag) shown.emplace_back(box.addButton(c.button), c.result);
        if (shown.empty()) shown.emplace_back(box.addButton(QMessageBox::Ok), mrOk);
        if (r.defaultIndex >= 0 && r.defaultIndex < int(shown.size())) {
            for (auto& [button, result] : shown) button->setDefault(false);
            box.setDefaultButton(shown[r.defaultIndex].first);
            shown[r.defaultIndex].first->setFocus();
        }
        // A short text makes a narrow box, and the window manager then cuts
        // the caption: room for its text in a bold title font, with the
        // window's icon and three title bar buttons beside it.
        QFont titleFont = QApplication::font();
        titleFont.setBold(true);
        const QFontMetrics title(titleFont);
        const int captionWidth = title.horizontalAdvance(r.caption) + 4 * (title.height() + 12) + 24;
        if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
            grid->addItem(new QSpacerItem(captionWidth, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                          grid->rowCount(), 0, 1, grid->columnCount());
        StandAbove(box, WindowToStandAbove());
        box.exec();
        for (auto& [button, result] : shown)
            if (box.clickedButton() == button) return result;
        // Closed by Escape or the window's close box.
        return (r.buttons & mbCancel) ? mrCancel : (r.buttons & mbNo) ? mrNo : mrOk;
    }
};

MessageBox* g_installed = nullptr;

} // namespace

MessageBox& messageBox() {
    static QtMessageBox qtBox;
    return g_installed ? *g_installed : qtBox;
}

void setMessageBox(MessageBox* box) {
    g_installed = box;
}

QString defaultCaption(int type) {
    switch (type) {
    case mtWarning: return QStringLiteral("Warning");
    case mtError: return QStringLiteral("Error");
    case mtConfirmation: return QStringLiteral("Confirm");
    default: return QStringLiteral("Information");
    }
}

} // namespace Platform
