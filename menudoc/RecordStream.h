// The typed record stream under every record file of the programs (menu files,
// undo snapshots, style files, button style files, the autorun package): one
// shared stream, one sticky error flag, a writer for typed records and one
// reader per record kind. Nothing here raises on bad data: a failed step sets
// BinError and yields 0 or the empty value; callers clear the flag before a
// sequence of calls and test it once at the end.
//
// Record: kind byte (1 byte, 2 integer, 3 long, 4 string, 5 picture), for
// kinds 1-4 a 32-bit little-endian size word, then the payload. Strings are
// stored in Windows-1252.
#pragma once

#include "menudoc/MenuModel.h"

#include <QFileDevice>
#include <QString>
#include <memory>

namespace RecordStream {

enum RecordKind : quint8 { rkByte = 1, rkInteger = 2, rkLong = 3, rkString = 4, rkPicture = 5 };

// The one open record file (nullptr when none is open).
inline std::unique_ptr<QFileDevice> MenuStream;
// 1 after any failed or cancelled step; only callers clear it.
inline quint8 BinError = 0;

// Raises the error flag; the one place that does.
void SetBinError();

// What the last open or close of a record file found wrong (naming the file),
// for the caller's message; empty when nothing was.
inline QString LastFileError;

// Opens folder + fileName (the folder carries its trailing separator).
// Mode 1 writes: an existing file asks "File exists, do you wish to
// overwrite it?" when confirm is set, and a read-only one always asks the
// read-only question; any answer but Yes sets BinError and returns false,
// leaving the file untouched. The new content goes to a temporary file in the
// same folder that replaces the old file only when BinFileClose completes
// without error (SafeFile::Writer: a link or pipe at the name is replaced,
// never written through; a folder at the name is refused). Yes to the
// read-only question makes only the new file writable. Other modes open an
// existing regular file for reading (SafeFile::OpenForReading: a pipe, device
// or folder is refused without waiting); a file that cannot be opened sets
// BinError and LastFileError and returns false.
bool BinFileOpen(const QString& fileName, const QString& folder, quint8 mode, bool confirm);
// Same, with the whole path.
bool BinFileOpenPath(const QString& path, quint8 mode, bool confirm);

// Releases MenuStream. A stream opened for writing is committed here; if any
// write failed or the commit fails, the old file stays as it was and BinError
// is set. Harmless when nothing is open.
void BinFileClose();
// Drops what was written since BinFileOpen: the close that follows keeps the
// old file and sets BinError. Does nothing for a stream opened for reading.
void CancelWriting();
// Asks the system to start writing what the open save file holds so far to
// the disk, without waiting for it: the sync at BinFileClose then has less
// left to wait for. Does nothing for a stream opened for reading.
void StartWriteback();

// Appends one record of kind 1 to 4: kind 1 the low byte of value, kinds 2
// and 3 the value, kind 4 the text. A failed write sets BinError.
void BinWriteRecord(quint8 kind, qint32 value, const QString& text = QString());
// Appends the closing byte of menu and button style files.
void BinWriteEnd();

// Each reads one kind byte; on a match the size word and payload. A wrong kind
// consumes only the kind byte, sets BinError and yields 0 or "". A record cut
// short by the end of the stream, or a string longer than what remains, sets
// BinError and yields 0 or "".
qint32 BinReadInteger();
qint32 BinReadLong();
QString BinReadString();
quint8 BinReadByte();

// The font block: name, size, bold, italic, underline, alignment, colour.
void BinWriteFont(const FontInfo& font);
// Reads a font block into font: styles are set only by exactly -1;
// an alignment other than 0, 1, 2 leaves the alignment unchanged.
void BinReadFont(FontInfo& font);

// Low-level helpers for the other record layers (pictures, header, package).
// ReadRaw reads exactly `size` bytes or sets BinError and returns false.
bool ReadRaw(void* data, qint64 size);
// WriteRaw writes all bytes or sets BinError.
void WriteRaw(const void* data, qint64 size);
// While one is alive, what WriteRaw is given collects in memory and goes on
// to MenuStream in pieces of 64 KiB (larger writes go straight on after what
// was collected): a file of many small records costs a few writes instead of
// three per record. Whatever is still collected is written when it ends, at
// StartWriteback and at BinFileClose, and dropped by CancelWriting; a failed
// write sets BinError then. Nobody may seek or write MenuStream itself
// meanwhile. Nested ones change nothing.
class GatheredWrites {
public:
    GatheredWrites();
    ~GatheredWrites();
    GatheredWrites(const GatheredWrites&) = delete;
    GatheredWrites& operator=(const GatheredWrites&) = delete;

private:
    bool outermost_;
};
void WriteLE32(qint32 value);
qint32 ReadLE32(); // a short read sets BinError and yields 0
// Bytes from the stream position to the file's end (holes of a sparse file
// count: a file is judged by its length; 0 when none open): every length read
// from a file is checked against it before it is read.
qint64 BytesLeft();

// Version of a program file, from its version block: mode 1 "9.0.0.0",
// 2 "9", 3 "9.0", 4 "0", other modes "". A file without one leaves s empty
// and the four variables unchanged.
inline qint32 FileVersionMajor = 0;
inline qint32 FileVersionMinor = 0;
inline qint32 FileVersionRelease = 0;
inline qint32 FileVersionBuild = 0;
void GetFileVersionStr(const QString& path, qint32 mode, QString& s);

} // namespace RecordStream
