// The menu file: header, and the walkers of the record description in
// MenuFile.h. Writers and readers here only loop over the tables, so a change
// of the file's order is a change of one table.
#include "menudoc/MenuFile.h"

#include "menudoc/BmpArray.h"
#include "menudoc/PictureRecords.h"
#include "menudoc/RecordStream.h"
#include "menudoc/Utils.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <algorithm>

namespace RecordStream {

namespace {

struct OwnVersion {
    qint32 Major = QS_VERSION_MAJOR;
    qint32 Minor = QS_VERSION_MINOR;
    qint32 Release = QS_VERSION_RELEASE;
};

// The running program's version, read from its own file once: the file does
// not change while the program runs, and scanning it at every save (undo
// snapshots included) would cost a read of the whole program each time. A
// program without a readable version block falls back to the version it was
// built with, which is what that block would hold.
const OwnVersion& ownVersion() {
    static const OwnVersion v = [] {
        OwnVersion r;
        QString s;
        if (QCoreApplication::instance()) {
            GetFileVersionStr(QCoreApplication::applicationFilePath(), 2, s);
            if (!s.isEmpty()) {
                r.Major = FileVersionMajor;
                r.Minor = FileVersionMinor;
                r.Release = FileVersionRelease;
            }
        }
        return r;
    }();
    return v;
}

// Drops what was written so far: the old file stays as it was.
void discardAndClose() {
    CancelWriting();
    BinFileClose();
}

void refuseHeader(bool quiet = false) {
    if (!quiet)
        Utils::ShowMessageDlg(NotVersion8Message, Utils::mtInformation, Utils::mbOK, Utils::AppTitle, -1, 0);
    SetBinError();
}

} // namespace

void BinWriteHeader(quint8 buttonCount, qint16 picCount) {
    const OwnVersion& v = ownVersion();
    // Leave the shared version variables as a GetFileVersionStr of the
    // running program would.
    FileVersionMajor = v.Major;
    FileVersionMinor = v.Minor;
    FileVersionRelease = v.Release;
    // clang-format off
    const unsigned char header[11] = {
        'M', 'E', 'N', 'U',                                   // magic
        kMenuFileKind,                                        // file kind
        static_cast<unsigned char>(v.Major & 0xFF),           // major
        static_cast<unsigned char>(v.Minor & 0xFF),           // minor
        static_cast<unsigned char>(v.Release & 0xFF),         // release
        buttonCount,                                          // button count
        static_cast<unsigned char>(quint16(picCount) & 0xFF), // picture count, little-endian
        static_cast<unsigned char>(quint16(picCount) >> 8),
    };
    // clang-format on
    WriteRaw(header, sizeof header);
}

bool BinReadHeader(bool checkButtonCount, bool quiet) {
    unsigned char magic[4];
    unsigned char kindAndMajor[2];
    if (!ReadRaw(magic, 4) || !ReadRaw(kindAndMajor, 2)) {
        refuseHeader(quiet);
        return false;
    }
    const quint8 kind = kindAndMajor[0];
    const quint8 major = kindAndMajor[1];
    if (kind != kMenuFileKind || major < 8) {
        refuseHeader(quiet);
        return false;
    }
    unsigned char rest[5]; // minor, release, button count, picture count (16-bit)
    if (!ReadRaw(rest, 5)) {
        refuseHeader(quiet);
        return false;
    }
    // A count outside 1 to 30 would make every later record misread and
    // overrun the document's 30 button slots: refused like a wrong kind.
    if (checkButtonCount && (rest[2] == 0 || rest[2] > kMaxButtons)) {
        refuseHeader(quiet);
        return false;
    }
    HeaderMajor = major;
    HeaderMinor = rest[0];
    HeaderRelease = rest[1];
    HeaderButtonCount = rest[2];
    HeaderPicCount = qint16(quint16(rest[3]) | (quint16(rest[4]) << 8));
    return true;
}

bool CheckHeaderButtonCount() {
    if (HeaderButtonCount >= 1 && HeaderButtonCount <= kMaxButtons) return true;
    refuseHeader();
    return false;
}

std::vector<PictureSlot> MenuPictureOrder(int buttonCount, bool withBox) {
    std::vector<PictureSlot> order;
    order.push_back({0, 0, 0});
    for (int i = 1; i <= buttonCount && i <= kMaxButtons; ++i) {
        for (quint8 state = 0; state < 3; ++state) order.push_back({quint8(i), state, i});
    }
    if (withBox) {
        for (quint8 state = 0; state < 3; ++state) order.push_back({21, state, kBoxSlot});
    }
    return order;
}

QString ShortcutOf(const QString& caption) {
    const qsizetype amp = caption.indexOf(QLatin1Char('&'));
    if (amp < 0 || amp + 1 >= caption.size()) return QString();
    return caption.mid(amp + 1, 1);
}

void WriteFixedRecords(const MenuFileFields& f) {
    for (const FixedRecord& r : FixedRecords) {
        switch (r.Type) {
        case FieldType::Integer: BinWriteRecord(rkInteger, f.*r.Int); break;
        case FieldType::Flag: BinWriteRecord(rkInteger, f.*r.Int != 0 ? -1 : 0); break;
        case FieldType::Color: BinWriteRecord(rkLong, qint32(f.*r.Color)); break;
        case FieldType::String: BinWriteRecord(rkString, 0, f.*r.Text); break;
        case FieldType::Font: BinWriteFont(f.*r.Font); break;
        }
    }
}

void ReadFixedRecords(MenuFileFields& f, quint8 major, int fromRecord) {
    for (const FixedRecord& r : FixedRecords) {
        if (r.Number < fromRecord) continue;
        if (r.NeedsMajor9 && major < kFirstExtendedMajor) continue;
        switch (r.Type) {
        case FieldType::Integer:
        case FieldType::Flag: f.*r.Int = std::clamp(BinReadInteger(), r.Min, r.Max); break;
        case FieldType::Color: f.*r.Color = quint32(BinReadLong()); break;
        case FieldType::String: f.*r.Text = BinReadString(); break;
        case FieldType::Font: BinReadFont(f.*r.Font); break;
        }
    }
}

void WriteButtonRecords(MenuFileButton& b) {
    b.Shortcut = ShortcutOf(b.Caption);
    for (const ButtonRecord& r : ButtonRecords) {
        if (r.Type == FieldType::String) {
            BinWriteRecord(rkString, 0, b.*r.Text);
        } else {
            BinWriteRecord(rkInteger, b.*r.Int);
        }
    }
}

void ReadButtonRecords(MenuFileButton& b) {
    for (const ButtonRecord& r : ButtonRecords) {
        if (r.Type == FieldType::String) {
            b.*r.Text = BinReadString();
        } else {
            b.*r.Int = std::clamp(BinReadInteger(), r.Min, r.Max);
        }
    }
}

void WriteMenuPictures(const MenuFileFields& f, const QString& fileName) {
    Q_UNUSED(fileName); // it would only select link records, which are never written
    const std::vector<PictureSlot> order = MenuPictureOrder(f.ButtonCount, true);
    std::vector<QImage> pictures;
    pictures.reserve(order.size());
    for (const PictureSlot& p : order) pictures.push_back(f.Buttons[size_t(p.Slot)].Pics[p.State]);
    // What is written goes on to the disk while later pictures are still
    // being compressed, so the sync at the close finds little left to do.
    constexpr qint64 kWritebackBytes = 512 * 1024;
    qint64 pending = 0;
    BmpArrays::ZipPayloadsInOrder(pictures, [&](size_t i, const QByteArray& payload) {
        SetRecordPicPayload(1, order[i].Number, order[i].State, 0, pictures[i], payload);
        pending += payload.size();
        if (pending >= kWritebackBytes) {
            StartWriteback();
            pending = 0;
        }
    });
}

void ReadMenuPictures(MenuFileFields& f) {
    std::vector<QImage*> pictures;
    for (const PictureSlot& p : MenuPictureOrder(f.ButtonCount, f.PhotoStyleFlag == 0))
        pictures.push_back(&f.Buttons[size_t(p.Slot)].Pics[p.State]);
    GetRecordPics(pictures);
}

void WriteMenuFile(MenuFileFields& f, bool noPictures, const QString& fileName) {
    if (f.ButtonCount < 1 || f.ButtonCount > kMaxButtons) {
        SetBinError();
        return;
    }
    const GatheredWrites gathered;
    BinWriteHeader(quint8(f.ButtonCount), noPictures ? kNoPictures : qint16(3 * f.ButtonCount + 1));
    WriteFixedRecords(f);
    for (int i = 1; i <= f.ButtonCount; ++i) WriteButtonRecords(f.Buttons[size_t(i)]);
    if (!noPictures) WriteMenuPictures(f, fileName);
    BinWriteEnd();
}

MenuReadResult ReadMenuFile(MenuFileFields& f, bool withPictures) {
    MenuReadResult result;
    BinError = 0;
    ResetPictureArea();
    if (!BinReadHeader()) {
        result.Status = MenuReadStatus::Refused;
        return result;
    }
    f.ButtonCount = HeaderButtonCount;
    ReadFixedRecords(f, HeaderMajor);
    result.HasExtendedRecords = HeaderMajor >= kFirstExtendedMajor;
    for (int i = 1; i <= f.ButtonCount; ++i) ReadButtonRecords(f.Buttons[size_t(i)]);
    if (withPictures) {
        ReadMenuPictures(f);
        result.BoxPicturesRead = f.PhotoStyleFlag == 0;
    }
    if (BinError) result.Status = MenuReadStatus::Damaged;
    return result;
}

bool SaveMenuFile(const QString& path, MenuFileFields& f, bool noPictures) {
    BinError = 0;
    if (f.ButtonCount < 1 || f.ButtonCount > kMaxButtons) {
        SetBinError();
        return false;
    }
    if (!BinFileOpenPath(path, 1, false)) {
        BinFileClose();
        return false;
    }
    try {
        WriteMenuFile(f, noPictures, QFileInfo(path).fileName());
    } catch (...) {
        SetBinError();
        discardAndClose();
        throw;
    }
    if (BinError) {
        discardAndClose(); // nothing half-written replaces the old file
        return false;
    }
    BinFileClose();
    return !BinError;
}

bool PlayerShowsMenu(const MenuFileFields& f, const MenuReadResult& r) {
    const QImage& back = f.Buttons[0].Pics[0];
    return r.Status != MenuReadStatus::Refused && r.Status != MenuReadStatus::NotOpened && !back.isNull() &&
           back.width() >= 1 && back.height() >= 1;
}

MenuReadResult LoadMenuFile(const QString& path, MenuFileFields& f, bool withPictures) {
    BinError = 0;
    if (!BinFileOpenPath(path, 0, false)) {
        BinFileClose();
        MenuReadResult r;
        r.Status = MenuReadStatus::NotOpened;
        return r;
    }
    const MenuReadResult r = ReadMenuFile(f, withPictures);
    BinFileClose();
    return r;
}

namespace {

// The ten record values of buttons 1..ButtonCount and, with pictures, the
// background, the buttons' three state pictures and the box pictures, from
// one holder of a menu to the other (MenuDocument and MenuFileFields name these
// members alike). The count is copied as it stands; no slot above 30 is
// touched.
template <class From, class To> void copyButtons(const From& from, To& to, bool pictures) {
    to.ButtonCount = from.ButtonCount;
    const int n = qBound(0, from.ButtonCount, kMaxButtons);
    for (int i = 1; i <= n; ++i) {
        const auto& s = from.Buttons[size_t(i)];
        auto& d = to.Buttons[size_t(i)];
        d.Caption = s.Caption;
        d.Command = s.Command;
        d.Argument = s.Argument;
        d.Description = s.Description;
        d.MinimizeMenu = s.MinimizeMenu;
        d.ExitMenu = s.ExitMenu;
        d.Shortcut = s.Shortcut;
        d.MaximizeTarget = s.MaximizeTarget;
        d.Left = s.Left;
        d.Top = s.Top;
    }
    if (!pictures) return;
    to.Buttons[0].Pics[0] = from.Buttons[0].Pics[0];
    for (int i = 1; i <= n; ++i) {
        for (int s = 0; s < 3; ++s)
            to.Buttons[size_t(i)].Pics[size_t(s)] = from.Buttons[size_t(i)].Pics[size_t(s)];
    }
    for (int s = 0; s < 3; ++s) to.Buttons[kBoxSlot].Pics[size_t(s)] = from.Buttons[kBoxSlot].Pics[size_t(s)];
}

} // namespace

void ButtonsFromMenu(const MenuDocument& menu, MenuFileFields& f, bool pictures) {
    copyButtons(menu, f, pictures);
}

void ButtonsToMenu(const MenuFileFields& f, MenuDocument& menu, bool pictures) {
    copyButtons(f, menu, pictures);
}

} // namespace RecordStream
