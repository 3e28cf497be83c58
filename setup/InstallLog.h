// The install log "setup.log": what the install created, one entry per line,
// which the uninstaller reads back. The writer ends every line with CR LF and
// flushes each entry to disk before it returns, so an install that stops half
// way leaves a log of everything made up to then. Text is UTF-8, the code page
// of the system's file names, so every path reads back exactly as written.
//
// Readers look an entry up by its leading key, without regard to case; the
// numbered keys carry their colon ("Created file (1):"), so entry 10 is never
// taken for entry 1.
#pragma once

#include <QFile>
#include <QString>
#include <QStringList>
#include <functional>
#include <stdexcept>

namespace Setup {

// The log cannot be created, written or read; what() is the message for the user.
class InstallLogError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Entry texts as the uninstaller and people read them.
namespace LogText {
inline constexpr char SetupStart[] = "Setup start: ";
inline constexpr char Desktop[] = "Desktop directory detected as: ";
inline constexpr char InstallPath[] = "Installation Path:";
inline constexpr char InvalidPath[] = "Invalid installation path entered.";
inline constexpr char FoldersBegin[] = "Beggining folder creation";
inline constexpr char LookingForNext[] = "Looking for Next Backslash in ";
inline constexpr char BackslashLocation[] = "BackSlash Location: ";
inline constexpr char LookingAtFolder[] = "Looking at folder: ";
inline constexpr char CreatingFolder[] = "Creating folder: ";
inline constexpr char ExtractionBegin[] = "Beginning File Extraction, please wait...";
inline constexpr char ExtractionEnd[] = "File extraction complete.";
inline constexpr char AssociationCreated[] = "Created association: .qmf";
inline constexpr char EarlierLog[] = "Taking over the entries of the earlier install log: ";
inline constexpr char SetupEnd[] = "Setup End: ";
inline constexpr char SetupCancelled[] = "Setup cancelled: ";
inline constexpr char SetupFailed[] = "Setup failed: ";
} // namespace LogText

// "Created file (n):" and "Created folder (n):", the keys of the numbered entries.
QString CreatedFileKey(int n);
QString CreatedFolderKey(int n);

// Writes one install log. FileLogCount and FolderLogCount count the numbered
// entries written so far, each from 1.
class InstallLogWriter {
public:
    InstallLogWriter() = default;
    ~InstallLogWriter();
    InstallLogWriter(const InstallLogWriter&) = delete;
    InstallLogWriter& operator=(const InstallLogWriter&) = delete;

    // Creates the log at path, replacing an old one as a name (as openPrivate
    // then moveTo); throws InstallLogError when it cannot be created.
    void open(const QString& path);
    // Starts the log in a private temporary file (only the user may read it),
    // until the folder it belongs in exists. The file is locked while this
    // writer has it; the private logs of setups that were stopped (no lock
    // held) are cleared first, with the empty folders they record.
    void openPrivate();
    // Moves the log, with every entry so far, to path (a PlacedFile: a file or
    // link of that name is replaced as a name) and goes on writing there. The
    // temporary file goes. Throws InstallLogError when it cannot.
    void moveTo(const QString& path);
    // Closes the log and removes it: a log of nothing the user must undo.
    void discard();
    bool isOpen() const { return file_.isOpen(); }
    QString path() const { return file_.fileName(); }
    // Writes one entry and its CR LF and flushes it to disk; throws
    // InstallLogError when the entry cannot be written.
    void write(const QString& entry);
    // "Created file (n): " + path, n = ++FileLogCount.
    void LogCreatedFile(const QString& path);
    // "Created folder (n): " + path, n = ++FolderLogCount.
    void LogCreatedFolder(const QString& path);
    void close();

    int FileLogCount = 0;
    int FolderLogCount = 0;

    // Called after each entry is on disk; tests stop a setup there as a kill
    // would.
    static inline std::function<void()> entryWritten;

private:
    void releasePrivate();
    QFile file_;
    QString private_;  // the private temporary file while the log is there
    int privateLock_ = -1;
};

// Clears what setups that were stopped left in the temporary folder: each
// private log of ours that no running setup holds goes, after the folders it
// records ("Creating folder:" and folder entries) that are empty, deepest
// first.
void RemoveAbandonedLogs();

// The lines of a log read into memory. Throws InstallLogError naming the file
// when it is missing or cannot be read.
QStringList LoadInstallLog(const QString& path);

// True when lines are an install log of ours for the install folder: the
// first line is the start entry and the path entry names that folder (as it
// is on disk). Another program's "setup.log" is never taken for ours.
bool IsOurLog(const QStringList& lines, const QString& installFolder);

// The value of the first line that starts with key (compared without regard
// to case): the rest of the line after the key and one more character (the
// blank), with leading and trailing blanks and control characters removed.
// Empty when no line starts with the key.
QString ReadLogValue(const QStringList& lines, const QString& key);

// The date and time text of the start and end entries: the locale's short
// date and long time.
QString LogTimestamp();

} // namespace Setup
