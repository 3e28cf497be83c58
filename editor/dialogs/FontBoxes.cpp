// The font name and size boxes of a text format bar; see FontBoxes.h.
#include "editor/dialogs/FontBoxes.h"

#include "editor/dialogs/FontList.h"
#include "editor/dialogs/SaveFlow.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QToolBar>

namespace Editor {

namespace {

// Lets a box take the wheel only while it has the keyboard focus: a wheel
// passing over the bar changes no font. Unfocused, the wheel goes on to the
// window (the main window moves its palette column with it).
class WheelWhenFocused final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Wheel) return false;
        auto* box = static_cast<QWidget*>(watched);
        const QWidget* focus = QApplication::focusWidget();
        if (focus && (focus == box || box->isAncestorOf(focus))) return false;
        event->ignore();
        return true;
    }
};

QComboBox* MakeBox(QToolBar* bar, const char* name, const QString& tip, int width, bool fixed, int rows) {
    auto* box = new QComboBox(bar);
    box->setObjectName(QString::fromLatin1(name));
    box->setEditable(true);
    box->setToolTip(tip);
    box->setMaxVisibleItems(rows);
    if (fixed)
        box->setFixedWidth(width);
    else
        box->setMinimumWidth(width);
    // What the author types stays as typed: no completion, nothing added to
    // the list by Enter.
    box->setCompleter(nullptr);
    box->setInsertPolicy(QComboBox::NoInsert);
    // A wheel over a box neither focuses it nor, unfocused, changes it.
    box->setFocusPolicy(Qt::StrongFocus);
    box->installEventFilter(new WheelWhenFocused(box));
    bar->addWidget(box);
    return box;
}

} // namespace

FontBoxes::FontBoxes(QToolBar* bar, const Look& look, Element element)
    : QObject(bar), element_(std::move(element)) {
    setObjectName(QStringLiteral("FontBoxes"));
    name_ = MakeBox(bar, "cmbTB000", look.nameTip, look.nameWidth, look.fixedWidth, 24);
    size_ = MakeBox(bar, "cmbTB001", QStringLiteral("Font Size"), look.sizeWidth, look.fixedWidth, 16);
    // Enter and leaving the box end the editing; the list, a wheel step or
    // an arrow key activates an item. Each commit is checked against the
    // element, so the pair of signals one Enter gives applies it once.
    connect(name_, &QComboBox::activated, this, &FontBoxes::CommitName);
    connect(name_->lineEdit(), &QLineEdit::editingFinished, this, &FontBoxes::CommitName);
    connect(size_, &QComboBox::activated, this, &FontBoxes::CommitSize);
    connect(size_->lineEdit(), &QLineEdit::editingFinished, this, &FontBoxes::CommitSize);
}

void FontBoxes::Detach() {
    detached_ = true;
    for (QComboBox* box : {name_, size_}) {
        box->disconnect(this);
        box->lineEdit()->disconnect(this);
    }
}

void FontBoxes::CommitName() {
    if (detached_ || (element_.filling && element_.filling())) return;
    const QString typed = name_->currentText();
    const QString current = element_.font().Name;
    name_->lineEdit()->setModified(false);
    // The separator between the common and the installed fonts is no font
    // name, nor is an empty box: the element's own name comes back.
    if (typed == current || typed.isEmpty() || typed == FontList::Separator()) {
        ShowName(current);
    } else {
        element_.setName(typed);
    }
    if (element_.nameShown) element_.nameShown();
}

void FontBoxes::CommitSize() {
    if (detached_ || (element_.filling && element_.filling())) return;
    const QString typed = size_->currentText();
    const qint32 current = element_.font().Size;
    size_->lineEdit()->setModified(false);
    // A text that is no whole number of points, or a size outside the
    // limits, is not taken: the box shows the element's size again.
    qint32 size = 0;
    if (!SaveFlow::ParseFontSize(typed, size)) {
        // Shown again before a message, which takes the focus from the box.
        ShowSize(current);
        if (element_.sizeRefused) element_.sizeRefused(typed.trimmed());
        return;
    }
    if (size == current) {
        ShowSize(current);
        return;
    }
    element_.setSize(size);
}

void FontBoxes::CommitTyped() {
    if (detached_ || (element_.filling && element_.filling())) return;
    // A box the author typed in and the program has not filled since; a
    // commit that changes nothing changes nothing here either.
    if (name_->lineEdit()->isModified()) CommitName();
    if (size_->lineEdit()->isModified()) CommitSize();
}

void FontBoxes::Show(const QString& name, qint32 size) {
    ShowName(name);
    ShowSize(size);
}

void FontBoxes::ShowName(const QString& name) {
    const QSignalBlocker quiet(name_);
    const int idx = name_->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (idx >= 0) {
        name_->setCurrentIndex(idx);
    } else {
        name_->setCurrentIndex(-1);
        name_->setEditText(name);
    }
}

void FontBoxes::ShowSize(qint32 size) {
    const QSignalBlocker quiet(size_);
    size_->setEditText(QString::number(size));
}

} // namespace Editor
