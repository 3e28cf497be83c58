// The one save flow of the editor's two document windows (the main window's
// menu and the button style designer's style): how a save ended, the question
// asked before the document is replaced or closed, and the check that what is
// saved can be stored as the author sees it. Both windows go through these
// routines, so their questions and the way out of them cannot drift apart.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace SaveFlow {

// How a save ended: written; cancelled by the author (a name dialog, a
// declined question); or the writing failed (its message already shown).
enum class Result { Saved, Cancelled, Failed };

// The question asked before the document is replaced (New, Open, a menu
// chosen from a list) or its window closed. Nothing is asked when it is not
// modified. "Do you want to save the changes you made to <name>": No goes
// on; Cancel stops; Yes runs `save` (Save, or Save As when the document has
// no file yet) and goes on only when it saved. True to go on.
bool MayDiscardChanges(bool modified, const QString& name, const std::function<Result()>& save);

// Before a save: the texts (named as the author knows them) that the file's
// Windows-1252 strings cannot hold are listed in one warning that offers to
// save them with "?" in their place (Yes) or not to save (Cancel). True to
// write; true at once when the list is empty.
bool MaySaveLossy(const QStringList& textsOutsideCodePage);

// The overwrite question for a name the editor derived from the one chosen
// in a save dialog (an extension added): the dialog asked about `chosen`
// only. When `final` differs and names an existing file, asks "File exists,
// do you wish to overwrite it?"; true to go on (Yes, or nothing to ask).
bool MayReplace(const QString& chosen, const QString& final);

// A font size the author typed in a text bar's size box: a whole number of
// points from kMinFontSize to kMaxFontSize (surrounding blanks allowed).
bool ParseFontSize(const QString& typed, qint32& size);

} // namespace SaveFlow
