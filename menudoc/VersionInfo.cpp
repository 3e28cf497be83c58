/*
 * Builds a 28-byte version block as static data and finds such a block again in a file's bytes.
 * makeBlock and ReadFileVersion must agree on the offsets, the byte order and checkWord, since the
 * scan accepts only what that layout yields. The file is read in chunks, and the first block whose
 * magic and check word both match gives the result.
 */
#include "menudoc/VersionInfo.h"

#include "menudoc/SafeFile.h"

#include <QFile>
#include <cstring>

namespace VersionInfo {
namespace {

constexpr quint32 kCheckSalt = 0xA5C3E10Fu;

constexpr quint32 checkWord(quint32 a, quint32 b, quint32 c, quint32 d) {
    return ((a << 24) ^ (b << 16) ^ (c << 8) ^ d ^ kCheckSalt);
}

// The block itself. Magic: "QSVERSIONRES" 01 00 FE EF.
struct Block {
    unsigned char bytes[28];
};

constexpr Block makeBlock() {
    Block b{};
    const char magic[] = "QSVERSIONRES";
    for (int i = 0; i < 12; ++i) b.bytes[i] = static_cast<unsigned char>(magic[i]);
    b.bytes[12] = 0x01;
    b.bytes[13] = 0x00;
    b.bytes[14] = 0xFE;
    b.bytes[15] = 0xEF;
    const quint32 words[4] = {QS_VERSION_MAJOR, QS_VERSION_MINOR, QS_VERSION_RELEASE, QS_VERSION_BUILD};
    for (int i = 0; i < 4; ++i) {
        b.bytes[16 + 2 * i] = static_cast<unsigned char>(words[i] & 0xFF);
        b.bytes[17 + 2 * i] = static_cast<unsigned char>((words[i] >> 8) & 0xFF);
    }
    const quint32 check = checkWord(words[0], words[1], words[2], words[3]);
    for (int i = 0; i < 4; ++i) b.bytes[24 + i] = static_cast<unsigned char>((check >> (8 * i)) & 0xFF);
    return b;
}

[[gnu::used]] volatile const Block kVersionBlock = makeBlock();

quint16 le16(const unsigned char* p) {
    return quint16(p[0] | (p[1] << 8));
}
quint32 le32(const unsigned char* p) {
    return quint32(p[0]) | (quint32(p[1]) << 8) | (quint32(p[2]) << 16) | (quint32(p[3]) << 24);
}

} // namespace

// A volatile read counts as a side effect, so the compiler may not drop it.
void KeepVersionBlock() {
    (void)kVersionBlock.bytes[0];
}

std::optional<Version> ReadFileVersion(const QString& path) {
    QFile f;
    if (!SafeFile::OpenForReading(f, path)) return std::nullopt;
    // The magic is rebuilt here from a shifted copy, so this routine's own
    // constants never look like a block.
    unsigned char magic[16];
    const char shifted[] = "RTWFSTJPOSFT";
    for (int i = 0; i < 12; ++i) magic[i] = static_cast<unsigned char>(shifted[i] - 1);
    magic[12] = 0x01;
    magic[13] = 0x00;
    magic[14] = 0xFE;
    magic[15] = 0xEF;
    constexpr qint64 kChunk = 1 << 20;
    QByteArray carry;
    while (true) {
        QByteArray chunk = f.read(kChunk);
        if (chunk.isEmpty()) break;
        QByteArray data = carry + chunk;
        const auto* p = reinterpret_cast<const unsigned char*>(data.constData());
        const qsizetype n = data.size();
        for (qsizetype i = 0; i + 28 <= n; ++i) {
            if (p[i] != magic[0] || std::memcmp(p + i, magic, 16) != 0) continue;
            Version v{le16(p + i + 16), le16(p + i + 18), le16(p + i + 20), le16(p + i + 22)};
            // A magic match with a wrong check word is passed over, and the scan goes on at the
            // next byte.
            if (le32(p + i + 24) == checkWord(v.Major, v.Minor, v.Release, v.Build)) return v;
        }
        // A block may straddle two chunks. 27 bytes is one short of a block, so the next chunk
        // completes a split one and no position is tested twice.
        carry = data.right(27);
    }
    return std::nullopt;
}

} // namespace VersionInfo
