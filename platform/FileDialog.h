// Choosing a file to open or a name to save under: the stand-in for the
// common open and save dialogs. A request carries what those dialogs are
// given (title, filter in the "Description|*.A;*.B" form, initial name and
// folder, the three options the editor uses); the Linux behaviour is Qt's
// file dialog, and tests install the scripted double so no dialog is ever
// left modal.
#pragma once

#include <QString>
#include <QStringList>
#include <deque>
#include <optional>
#include <vector>

class QWidget;

namespace Platform {

struct FileDialogRequest {
    enum Kind { Open, Save };
    Kind kind = Open;
    QString title;
    QString filter;               // "Description|*.EXT;*.EXT2" pairs, separated by "|"
    QString fileName;             // initial file name (may be empty)
    QString initialDir;           // initial folder (may be empty)
    bool overwritePrompt = false; // ask before a chosen existing file is replaced (save)
    bool pathMustExist = false;   // the chosen folder must exist
    bool noReadOnly = false;      // a read-only file may not be chosen
};

class FileDialog {
public:
    virtual ~FileDialog() = default;
    // Shows the dialog modally. Returns the chosen full path (native
    // separators), or nothing when the author cancelled.
    virtual std::optional<QString> show(QWidget* owner, const FileDialogRequest& request) = 0;
};

// The dialog in use; Qt's unless a test installed another.
FileDialog& fileDialog();
// Installs a dialog (not owned); nullptr restores Qt's.
void setFileDialog(FileDialog* dialog);

// Why the dialog refuses a chosen file under the request's options (a
// read-only file where none may be chosen, a folder that does not exist where
// it must), as the message that names the file; empty when it is taken.
QString RefusalOf(const FileDialogRequest& request, const QString& chosen);

// Whether the dialog takes `chosen`; when not, says why in a message box
// (RefusalOf), after which the dialog stays open for another choice. Every
// dialog, Qt's and the double, goes through it.
bool TakeChoice(const FileDialogRequest& request, const QString& chosen);

// Qt's name filter list for a filter of the "Description|*.A;*.B" form:
// "Description (*.A *.a *.B *.b)". Patterns are offered in both letter cases,
// since file names on Linux are case-sensitive and the editor's filters are
// written in capitals.
QStringList QtNameFilters(const QString& filter);

// Test double: answers from a script (cancel when the script is empty),
// refuses as the real dialog does, and records every request. Installs itself while it lives.
class ScriptedFileDialog final : public FileDialog {
public:
    ScriptedFileDialog() { setFileDialog(this); }
    ~ScriptedFileDialog() override { setFileDialog(nullptr); }
    ScriptedFileDialog(const ScriptedFileDialog&) = delete;
    ScriptedFileDialog& operator=(const ScriptedFileDialog&) = delete;

    // Queues the answer of the next dialog: a path, or nothing for Cancel.
    void answer(std::optional<QString> result) { script.push_back(std::move(result)); }

    // A refused answer is followed by the next one, as the dialog stays open.
    std::optional<QString> show(QWidget*, const FileDialogRequest& request) override {
        asked.push_back(request);
        while (!script.empty()) {
            const std::optional<QString> answer = script.front();
            script.pop_front();
            if (!answer) return std::nullopt;
            if (TakeChoice(request, *answer)) return answer;
        }
        return std::nullopt;
    }

    std::vector<FileDialogRequest> asked;
    std::deque<std::optional<QString>> script;
};

} // namespace Platform
