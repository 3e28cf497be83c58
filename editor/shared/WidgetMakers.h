// Small makers of the named controls that the editor's windows build by hand:
// a menu action and a tool button, each carrying its object name, so code and
// tests find it by name.
#pragma once

#include <QAction>
#include <QIcon>
#include <QKeySequence>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

namespace Editor {

// An action named `name` with its caption and shortcut, added to `menu` when
// there is one.
inline QAction* MakeAction(QObject* owner, QMenu* menu, const char* name, const QString& caption,
                           const QKeySequence& shortcut = QKeySequence()) {
    auto* a = new QAction(caption, owner);
    a->setObjectName(QString::fromLatin1(name));
    if (!shortcut.isEmpty()) a->setShortcut(shortcut);
    if (menu) menu->addAction(a);
    return a;
}

// A flat tool button named `name` on `bar` with its hint and icon; without an
// icon it shows `text` (the hint when that is empty).
inline QToolButton* MakeToolButton(QToolBar* bar, const char* name, const QString& hint, const QIcon& icon,
                                   const QString& text = QString()) {
    auto* b = new QToolButton(bar);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(hint);
    if (!icon.isNull())
        b->setIcon(icon);
    else
        b->setText(text.isEmpty() ? hint : text);
    b->setAutoRaise(true);
    bar->addWidget(b);
    return b;
}

} // namespace Editor
