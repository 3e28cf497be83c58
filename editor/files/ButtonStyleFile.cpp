/*
 * Stores one button style as a fixed run of typed records and reads it back, through the stream
 * and the error byte BinError that RecordStream shares among its callers. A quiet pair of
 * functions reports by return value alone, while the designer's pair adds traces and, on opening,
 * message boxes. Both pairs meet in WriteRecords and ReadButtonStyleRecords, so the record order
 * lives in those two places. The functions that open a file for reading fill a copy and hand it
 * over only once the signature has matched.
 */
#include "editor/files/ButtonStyleFile.h"

#include "editor/files/DataFolders.h"
#include "editor/files/SizedPictureRecord.h"
#include "menudoc/ButtonAnimation.h"
#include "menudoc/PictureRecords.h"
#include "menudoc/RecordStream.h"
#include "menudoc/Utils.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <algorithm>
#include <stdexcept>

namespace ButtonStyleFile {

using namespace RecordStream;

namespace {

const QString kSignaturePrefix = QStringLiteral("QSTBUTTONSTYLEFILE VERSION ");

// Falls back to the built-in major and minor numbers when no application object exists or the
// lookup leaves the text empty.
QString RunningVersion() {
    QString v;
    if (QCoreApplication::instance()) GetFileVersionStr(QCoreApplication::applicationFilePath(), 3, v);
    if (v.isEmpty()) v = QStringLiteral("%1.%2").arg(QS_VERSION_MAJOR).arg(QS_VERSION_MINOR);
    return v;
}

// Expects an open stream and leaves closing to the caller. Readers take records by position, so a
// change of order or kind here needs the same change in ReadButtonStyleRecords. Failures show only
// in BinError.
void WriteRecords(const ButtonStyle& style, const QString& signature, const QString& path) {
    BinWriteRecord(rkString, 0, signature);               // record 1
    BinWriteRecord(rkString, 0, style.StyleName);         // record 2
    BinWriteRecord(rkInteger, style.Animation);           // record 3
    BinWriteFont(style.Font);                             // record 4-10
    BinWriteRecord(rkInteger, style.ShadowDepth);         // record 11
    // The cast keeps all 32 bits: 0xFF000008 goes out as -16777208, and the reader's quint32 cast
    // turns it back.
    BinWriteRecord(rkLong, qint32(style.ShadowColor));    // record 12
    BinWriteRecord(rkInteger, style.PhotoStyle ? 1 : 0);  // record 13
    SetRecordPic(1, 0, 0, 0, style.SkinPic, path, false); // record 14
    SetRecordPic(1, 1, 0, 0, style.MaskPic, path, false); // record 15
    BinWriteEnd();
}

} // namespace

// The first call fixes the text for the whole run, so it must come after the application object
// exists; otherwise the fallback version would stick.
QString Signature() {
    static const QString s = kSignaturePrefix + RunningVersion();
    return s;
}

bool WriteButtonStyle(const QString& path, const ButtonStyle& style, const QString& signature) {
    if (!BinFileOpenPath(path, 1, false)) {
        BinFileClose();
        return false;
    }
    // BinError is cleared so that the result speaks for this write alone, then the earlier bits
    // are merged back. With 1 left from before and a clean write, the function returns true and
    // BinError ends as 1 again.
    const quint8 before = BinError;
    BinError = 0;
    WriteRecords(style, signature, path);
    // Closing comes before the test, so an error raised by the close counts as well.
    BinFileClose();
    const bool ok = BinError == 0;
    BinError = quint8(before | BinError);
    return ok;
}

ReadStatus ReadButtonStyleRecords(ButtonStyle& style, const QString& signature) {
    if (BinReadString() != signature) return ReadStatus::WrongSignature;
    style.StyleName = BinReadString();                // record 2
    style.Animation = BinReadInteger();               // record 3
    BinReadFont(style.Font);                          // record 4-10
    style.ShadowDepth = BinReadInteger();             // record 11
    style.ShadowColor = quint32(BinReadLong());       // record 12
    style.PhotoStyle = BinReadInteger() != 0 ? 1 : 0; // record 13
    // Values from elsewhere are held to what the designer offers itself.
    style.Animation = std::clamp(style.Animation, 0, ButtonAnimation::kModeCount - 1);
    style.Font.Size = std::clamp(style.Font.Size, kMinFontSize, kMaxFontSize);
    style.ShadowDepth = std::clamp(style.ShadowDepth, 0, kMaxShadowDepth);
    // Only the pictures are judged; a damaged one leaves the stream out of
    // step, so nothing is read after it.
    BinError = 0;
    // Both strips are emptied first, so a failure at either one cannot leave the caller's old
    // picture beside newly read fields.
    style.SkinPic = QImage();
    style.MaskPic = QImage();
    QImage strip;
    if (!SizedPictureRecord::Read(strip, kStripWidth, kStripHeight)) return ReadStatus::DamagedPictures;
    style.SkinPic = strip;
    if (!SizedPictureRecord::Read(strip, kStripWidth, kStripHeight)) return ReadStatus::DamagedPictures;
    style.MaskPic = strip;
    return ReadStatus::Read;
}

ReadStatus ReadButtonStyle(const QString& path, ButtonStyle& style, const QString& signature) {
    if (!QFileInfo(path).isFile()) return ReadStatus::Missing;
    if (!BinFileOpenPath(path, 0, false)) {
        BinFileClose();
        return ReadStatus::Unopenable;
    }
    auto close = qScopeGuard([] { BinFileClose(); });
    // Read into a copy, so a refused file leaves style as it was.
    ButtonStyle read = style;
    const ReadStatus status = ReadButtonStyleRecords(read, signature);
    // DamagedPictures passes too: the caller then gets the fields and any strip read before the
    // damage.
    if (status != ReadStatus::WrongSignature) style = std::move(read);
    return status;
}

SaveResult SaveButtonFile(const QString& FileName, const QString& Folder, const ButtonStyle& style) {
    const QString path = Folder + FileName;
    // The stream asks its read-only question only for an existing file that
    // is marked read-only; any other refusal is a failure, not a cancel.
    const bool asks = QFileInfo::exists(path) && !(QFile::permissions(path) & QFile::WriteOwner);
    if (!BinFileOpenPath(path, 1, false)) {
        BinFileClose();
        return asks ? SaveResult::Cancelled : SaveResult::Failed;
    }
    const QString signature = Signature();
    Utils::DebugMsg(QStringLiteral("sData: ") + signature);
    // Cleared after the open, so the result covers the records and the close. Unlike
    // WriteButtonStyle, the earlier value is not put back.
    BinError = 0;
    WriteRecords(style, signature, path);
    BinFileClose();
    return BinError == 0 ? SaveResult::Saved : SaveResult::Failed;
}

OpenResult OpenButtonFile(const QString& FileName, const QString& Folder, ButtonStyle& style) {
    using Utils::AppTitle;
    using Utils::DebugMsg;
    using Utils::ShowMessageDlg;
    const QString path = Folder + FileName;
    DebugMsg(QStringLiteral("Opening Button: ") + Folder + QStringLiteral(" | ") + FileName);
    if (!QFileInfo(path).isFile()) {
        ShowMessageDlg(QStringLiteral("Button not found."), Utils::mtInformation, Utils::mbOK, AppTitle);
        return OpenResult::NotOpened;
    }
    // The scope guard is set only after a successful open, so this path closes by hand before
    // throwing.
    if (!BinFileOpenPath(path, 0, false)) {
        BinFileClose();
        throw std::runtime_error(
            QStringLiteral("Cannot open file \"%1\" for reading.").arg(path).toLocal8Bit().toStdString());
    }
    auto close = qScopeGuard([] { BinFileClose(); });

    const QString signature = Signature();
    const QString first = BinReadString();
    DebugMsg(QStringLiteral("strTemp: ") + first);
    DebugMsg(QStringLiteral("software: ") + signature);
    if (first != signature) {
        ShowMessageDlg(QStringLiteral("The opened file contained a button style in an unrecognized format."),
                       Utils::mtWarning, Utils::mbOK, AppTitle);
        return OpenResult::NotOpened;
    }
    // Record 1 matched: read the rest through the shared reader, which reads
    // record 1 again, so the stream goes back to its start.
    MenuStream->seek(0);
    ButtonStyle read = style;
    const ReadStatus status = ReadButtonStyleRecords(read, signature);
    DebugMsg(QStringLiteral("Font Name: ") + read.Font.Name);
    // No status test is needed: the signature already matched above, so a damaged strip is the
    // expected failure here, and its partial result is kept.
    style = std::move(read);
    // The file is closed before the message box waits for the user; dismissing the guard avoids a
    // second close on return.
    close.dismiss();
    BinFileClose();
    if (status != ReadStatus::Read) {
        // The box's own caption.
        ShowMessageDlg(QStringLiteral("Error loading binary button data."), Utils::mtWarning, Utils::mbOK,
                       QString());
        return OpenResult::OpenedDamaged;
    }
    return OpenResult::Opened;
}

QStringList ReadFolders() {
    return DataFolders::FoldersForReading(DataFolders::kButtons);
}

QString SaveFolder() {
    return DataFolders::FolderForSaving(DataFolders::kButtons);
}

// A folder without its trailing separator does not match. SaveFolder() is worked out anew on each
// call, so the answer follows the program folder's current write permission.
bool IsSaveFolder(const QString& Folder) {
    return Folder == SaveFolder();
}

CustomButtonStyle ToSlot(const ButtonStyle& style, const QString& filePath) {
    CustomButtonStyle slot;
    slot.Pic = style.SkinPic;
    slot.Mask = style.MaskPic;
    slot.FontLabel = style.Font;
    // The shadow takes only its colour from the style; the other font fields stay at FontInfo's
    // defaults.
    slot.ShadowLabel = FontInfo();
    slot.ShadowLabel.Color = style.ShadowColor;
    slot.Animation = style.Animation;
    slot.ShadowDepth = style.ShadowDepth;
    slot.PhotoStyle = style.PhotoStyle ? 1 : 0;
    slot.FilePath = filePath;
    return slot;
}

} // namespace ButtonStyleFile
