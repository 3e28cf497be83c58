// The setup program's payload: the files the setup installs, appended to its
// own program file. Layout of a setup file of S bytes (all numbers unsigned
// 32-bit little-endian, names Windows-1252 without terminator):
//   0        P bytes   the setup program itself
//   P        4         Name0Length
//   P + 4    ...       Name0: file name of the installed copy of the setup program
//            ...       entries, at least one: BlockSize (4), NameLength (4), Name,
//                      Block = UncompressedSize (4) + one zlib stream (level 9)
//   S - 12   4         P
//   S - 8    8         "INSREADY"
// The last entry ends exactly at S - 12. The installed copy of the setup program
// is its first P bytes followed by "INSTSTAT". Any other last eight bytes mean
// the file is damaged (cut short by a broken download, for one).
//
// The reader trusts nothing in the file: every offset and size is checked
// against the file before use, and a name must be a plain file name (not
// empty, no "/", "\", control character, "." or ".."), so a damaged or crafted
// setup file can never write outside the target folder.
#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace SafeFile {
class Writer;
}

namespace Payload {

inline constexpr char InstallMarker[] = "INSREADY";   // a setup file with a payload
inline constexpr char InstalledMarker[] = "INSTSTAT"; // the installed copy
inline constexpr int MarkerSize = 8;
inline constexpr int TrailerSize = 12; // P + marker
// Largest file one entry may unpack to. Blocks are inflated in pieces straight
// into their files, so memory stays small whatever size an entry claims.
inline constexpr quint32 MaxUncompressedSize = 512u * 1024 * 1024;
// Longest name a packed file may have, in bytes (the longest file name Linux
// file systems take).
inline constexpr quint32 MaxNameLength = 255;

// A damaged payload, a file that cannot be read or written; what() is the
// message for the user.
class PayloadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The last 8 bytes of the file as an 8-character string (Latin-1); empty when
// the file cannot be read or is shorter than 8 bytes.
QString ReadTrailerMarker(const QString& fileName);

// One packed file as the directory describes it.
struct Entry {
    QString name;           // plain file name
    qint64 blockOffset = 0; // offset of Block (its UncompressedSize) in the file
    quint32 blockSize = 0;
    quint32 uncompressedSize = 0;
};

struct Directory {
    quint32 programSize = 0; // P
    QString name0;           // file name of the installed copy
    std::vector<Entry> entries;
};

// Reads and checks the payload's directory from the whole setup file (or the
// open setup file, read where the directory points); throws PayloadError
// naming the first fault (trailer, P, a length, a name, an entry running past
// the trailer).
Directory ReadDirectory(const QByteArray& setupFile);
Directory ReadDirectory(QIODevice& setupFile);
// The directory of the setup file at `fileName`, opened through the programs'
// reader check; none when it cannot be read or is damaged (the extraction
// then says what is wrong with it).
std::optional<Directory> ReadDirectoryOf(const QString& fileName);

// Inflates one Block (UncompressedSize + zlib stream) into exactly
// UncompressedSize bytes; throws PayloadError when the stream is damaged, ends
// early, holds more, or the size is over MaxUncompressedSize.
QByteArray DecompressBlock(const QByteArray& block);

// The same for the Block of blockSize bytes at blockOffset of an open file,
// handing the inflated bytes to `piece` a piece at a time (never more than
// about a megabyte held); a fault is thrown once it is found, so pieces
// already handed over must be thrown away by the caller.
using InflatedPiece = std::function<void(const char* data, qint64 size)>;
void InflateBlock(QIODevice& setupFile, qint64 blockOffset, quint32 blockSize, const InflatedPiece& piece);

// A file written under a temporary name beside its target and renamed into
// place on commit, synced to disc first (SafeFile::Writer, the programs' one
// writer, with the mode of a new file). Whatever stands under the target's name (a file, a
// symbolic link, a pipe, an empty folder) is replaced as a name: a link is
// never followed, so its target stays as it was; a folder that holds anything
// is not replaced (commit throws). Modes are set on the open file, never
// through a name. Without commit, or when a write fails, nothing is left
// behind. Throws PayloadError with a message for the user.
class PlacedFile {
public:
    explicit PlacedFile(const QString& path);
    ~PlacedFile();
    PlacedFile(const PlacedFile&) = delete;
    PlacedFile& operator=(const PlacedFile&) = delete;

    void write(const char* data, qint64 size);
    void write(const QByteArray& bytes) { write(bytes.constData(), bytes.size()); }
    // Runnable by whoever may read it.
    void makeProgram() { program_ = true; }
    void commit();

private:
    QString path_;
    std::unique_ptr<SafeFile::Writer> out_; // the programs' one writer
    bool program_ = false;
};

// A whole file placed in one go (PlacedFile).
void PlaceFile(const QString& path, const QByteArray& bytes, bool program = false);

// Called with the full path of each file once it is in place.
using FileCreated = std::function<void(const QString& path)>;

// Writes the installed copy (Name0) and every packed file into folder (with or
// without its trailing separator). The whole directory is checked first, so a
// damaged payload writes nothing. Each file is a PlacedFile: a link or other
// name in the folder is replaced, never written through. A name that is the
// setup file being read (the running program, when Extract Only runs beside
// it) is never replaced: it is passed over and added to `skipped`. Throws
// PayloadError with a clear message at the first failure; files placed before
// it stay whole, the failed one leaves nothing behind. Returns the paths
// written, in payload order. When mayWrite is given, a path it answers false
// for is left as it is and added to `skipped` as well.
using MayWrite = std::function<bool(const QString& path)>;
std::vector<QString> ExtractPayload(const QString& exeFile, const QString& folder,
                                    const FileCreated& onFile = {}, std::vector<QString>* skipped = nullptr,
                                    const MayWrite& mayWrite = {});

// Builds a payload behind `program` (the build tool and tests use it).
struct PackedFile {
    QString name;
    QByteArray data;
};
QByteArray BuildSetupFile(const QByteArray& program, const QString& name0,
                          const std::vector<PackedFile>& files);

// The installed copy of a setup file: its first P bytes + "INSTSTAT".
QByteArray InstalledCopy(const QByteArray& setupFile);

// True when name is a plain file name the reader accepts.
bool IsPlainFileName(const QString& name);

} // namespace Payload
