// Desktop entries, the Linux form of the install's shortcuts, and the two
// files that make a desktop's menu show the program group: a ".directory"
// entry (the group's name and icon) and a merged ".menu" file (which entries
// the group holds). Everything here builds text; writing it is the caller's.
//
// Values follow the desktop-entry rules: string escapes for "\", line breaks
// and tabs, and in Exec lines every argument that holds a blank or a reserved
// character in double quotes, "%" written "%%", so a path with blanks, quotes
// or "$" reaches the program as one argument and never reaches a shell.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace Setup::DesktopEntries {

// One argument of an Exec line: quoted when it holds a blank, tab, line break
// or one of " ' \ > < ~ | & ; $ * ? # ( ) and backtick, with ", backtick, $
// and \ escaped inside the quotes; "%" always becomes "%%".
QString QuoteExecArgument(const QString& argument);
// The Exec value of a program and its arguments, each quoted as needed, with
// an optional field code (such as "%f") appended unquoted.
QString ExecLine(const QStringList& programAndArguments, const QString& fieldCode = {});
// A value written with the string escapes: "\" as "\\", line break "\n",
// tab "\t", carriage return "\r" and a leading blank "\s".
QString EscapeValue(const QString& value);

// The value of key in the "[Desktop Entry]" group of an entry's text, its
// string escapes undone; empty when the key is not there.
QString EntryValue(const QByteArray& entryText, const QString& key);

struct ApplicationEntry {
    QString name;     // Name
    QString comment;  // Comment; empty leaves it out
    QString exec;     // Exec, already built by ExecLine
    QString icon;     // Icon: an absolute path or an icon name; empty leaves it out
    QString mimeType; // MimeType without the final ";", empty for none
};

// "[Desktop Entry]" text of an application entry (Type=Application, Version 1.4).
QByteArray ApplicationEntryText(const ApplicationEntry& entry);
// Text of a ".directory" entry (Type=Directory) for a menu group.
QByteArray DirectoryEntryText(const QString& name, const QString& icon);
// A merged menu file that adds one sub-menu, `name`, under Applications,
// described by directoryFile and holding the entries of desktopIds.
QByteArray MergedMenuText(const QString& name, const QString& directoryFile, const QStringList& desktopIds);
// The desktop-file ID of an entry below an applications folder: its relative
// path with "/" turned into "-"; empty when the entry is not below the folder.
QString DesktopFileId(const QString& applicationsFolder, const QString& entryPath);

} // namespace Setup::DesktopEntries
