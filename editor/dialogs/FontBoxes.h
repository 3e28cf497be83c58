// The font name box and the font size box of a text format bar, with the one
// set of rules by which what the author types or picks in them reaches the
// element the bar formats. The main window's text tool bar and the button
// style designer's tool bar both hold one, so their boxes cannot drift apart:
// - a name or size is applied when it is committed (Enter, leaving the box, a
//   pick from the list, a wheel step on the box that has the focus), once,
//   as typed (no completion, nothing added to the list);
// - a wheel over a box without the focus changes nothing;
// - a size is a whole number of points within the shared font-size limits
//   (SaveFlow::ParseFontSize); a refused size, an empty name or the list's
//   separator is not applied, and the box shows the element's value again;
// - a value typed and not yet committed is applied by CommitTyped, which the
//   windows call before a save and before the save question.
#pragma once

#include "menudoc/MenuModel.h"

#include <QObject>
#include <QString>
#include <functional>

class QComboBox;
class QToolBar;

namespace Editor {

class FontBoxes final : public QObject {
public:
    // How a window shows the boxes; what they do is the same in every window.
    struct Look {
        QString nameTip;         // the name box's hint
        int nameWidth = 0;       // width of the name box
        int sizeWidth = 0;       // width of the size box
        bool fixedWidth = false; // the widths are fixed, else minimum widths
    };
    // What the boxes act on, supplied by the window.
    struct Element {
        // The font the boxes show and compare with: the element's stored font.
        std::function<FontInfo()> font;
        // Apply a name or a size that differs from the element's (the window
        // takes its undo step, sets its labels, renders or marks the change).
        std::function<void(const QString&)> setName;
        std::function<void(qint32)> setSize;
        // While true the window is filling its bar: commits are ignored.
        std::function<bool()> filling;
        // Called after the name box was committed or shown (may be empty).
        std::function<void()> nameShown;
        // Called with the text of a refused size before the box shows the
        // element's size again (may be empty: refused without a word).
        std::function<void(const QString&)> sizeRefused;
    };

    // Makes the two boxes (object names "cmbTB000" and "cmbTB001", hint "Font
    // Size" for the size box) and adds them to `bar`. The lists are the
    // window's to fill.
    FontBoxes(QToolBar* bar, const Look& look, Element element);

    QComboBox* nameBox() const { return name_; }
    QComboBox* sizeBox() const { return size_; }

    // The commits: the box's text applied to the element when it is valid
    // and differs; otherwise the box shows the element's value again.
    void CommitName();
    void CommitSize();
    // Applies what the author typed into a box and has not committed yet.
    void CommitTyped();
    // Shows a name and a size without applying them (the bar being filled):
    // the name's item when it is one (letter case included), else the name
    // as it stands, so a box never keeps another element's value.
    void Show(const QString& name, qint32 size);
    void ShowName(const QString& name);
    void ShowSize(qint32 size);
    // Stops the commits for good (a window being destroyed: the focus
    // leaving a box must not reach a window half gone).
    void Detach();

private:
    QComboBox* name_ = nullptr;
    QComboBox* size_ = nullptr;
    Element element_;
    bool detached_ = false;
};

} // namespace Editor
