// Fixtures of the player tests: menu files written through the shared menu
// file writer, and autorun programs assembled by hand after the package
// layout (player bytes, "FPAK", version, two reserved records, count,
// 260-byte entries, the files, the trailer), so each field can be damaged.
#pragma once

#include "menudoc/AnsiCodePage.h"
#include "menudoc/MenuFile.h"
#include "menudoc/RecordStream.h"
#include "tests/support/TestSupport.h"

#include <QImage>
#include <QTemporaryDir>
#include <QVector>
#include <QtEndian>
#include <utility>

namespace PlayerTest {

// A picture whose pixels depend on seed, position and size (no two alike).
inline QImage Picture(int w, int h, quint32 seed) {
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<quint32*>(img.scanLine(y));
        for (int x = 0; x < w; ++x)
            row[x] = 0xFF000000u | ((seed * 40 + quint32(x) * 3) & 0xFF) << 16 |
                     ((quint32(y) * 5 + seed) & 0xFF) << 8 | ((quint32(x + y) + seed * 7) & 0xFF);
    }
    return img;
}

// A menu of `buttons` buttons with pictures: background w x h, buttons
// 40 x 20 placed in a column, box pictures 21 x 9. Button i has the command
// "cmd<i>", the caption "Button &<letter>" (letters a, b, c, ...).
inline RecordStream::MenuFileFields MakeMenu(int buttons, int w = 200, int h = 150, quint32 seed = 1) {
    RecordStream::MenuFileFields f;
    f.Title = QStringLiteral("Menu %1").arg(seed);
    f.DefaultText = QStringLiteral("Welcome");
    f.TextFont.Name = QStringLiteral("DejaVu Sans");
    f.TextFont.Size = 9;
    f.TextFont.Color = 0x00FFFF;
    f.TextBoundsLeft = 10;
    f.TextBoundsTop = h - 30;
    f.TextBoundsWidth = w - 20;
    f.TextBoundsHeight = 20;
    f.ButtonCount = buttons;
    f.Buttons[0].Pics[0] = Picture(w, h, seed);
    for (int i = 1; i <= buttons; ++i) {
        auto& b = f.Buttons[size_t(i)];
        b.Caption = QStringLiteral("Button &") + QChar(u'a' + i - 1);
        b.Command = QStringLiteral("cmd%1").arg(i);
        b.Description = QStringLiteral("Button %1").arg(i);
        b.Left = 10;
        b.Top = 10 + (i - 1) * 22;
        for (int s = 0; s < 3; ++s)
            b.Pics[size_t(s)] = Picture(40, 20, seed * 100 + quint32(i) * 3 + quint32(s));
    }
    for (int s = 0; s < 3; ++s) f.Buttons[kBoxSlot].Pics[size_t(s)] = Picture(21, 9, seed + 50 + quint32(s));
    return f;
}

// The bytes of a menu file written by the shared writer (the file goes
// through a scratch folder of its own).
inline QByteArray MenuBytes(RecordStream::MenuFileFields f) {
    QTemporaryDir tmp;
    const QString path = tmp.filePath(QStringLiteral("menu.qmf"));
    if (!RecordStream::SaveMenuFile(path, f, false)) return {};
    return TestSupport::ReadFile(path);
}

inline void AppendLE32(QByteArray& out, qint32 v) {
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}

struct PackedFile {
    QString Name;
    QByteArray Bytes;
};

// An autorun program: player bytes, package, trailer. Offsets are absolute
// and 1-based, the trailer is the 1-based offset of "FPAK".
inline QByteArray Autorun(const QByteArray& player, const QVector<PackedFile>& files) {
    QByteArray out = player;
    const qint32 start = qint32(out.size());
    out += "FPAK";
    out += QByteArray("\x02\x00\x00", 3);             // version
    out += QByteArray("\x04\x00\x00\x00\x00", 5);     // reserved string record, empty
    out += QByteArray("\x01\x01\x00\x00\x00\x00", 6); // reserved byte record, 0
    out += char(files.size());                        // entry count
    qint32 data = start + 19 + 260 * qint32(files.size());
    for (const PackedFile& f : files) {
        QByteArray name = AnsiCodePage::FromUnicode(f.Name);
        name += QByteArray(256 - name.size(), ' ');
        out += name;
        AppendLE32(out, data + 1);
        data += qint32(f.Bytes.size());
    }
    for (const PackedFile& f : files) out += f.Bytes;
    AppendLE32(out, start + 1);
    return out;
}

// Offset of the first byte of the package's directory entry i within an
// Autorun() result whose player is `playerSize` bytes long.
inline qint32 EntryOffset(qint32 playerSize, int i) {
    return playerSize + 19 + 260 * i;
}

} // namespace PlayerTest
