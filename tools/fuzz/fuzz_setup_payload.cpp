// Fuzzes the setup payload reader: the input is a whole setup file. A
// directory that is accepted must describe blocks inside the file and plain
// names only; inflating a block either gives exactly its size or is refused
// with a reason. Nothing is written to disc.
#include "setup/Payload.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray file(reinterpret_cast<const char*>(data), qsizetype(size));
    Payload::Directory dir;
    try {
        dir = Payload::ReadDirectory(file);
    } catch (const Payload::PayloadError&) {
        return 0;
    }
    if (!Payload::IsPlainFileName(dir.name0)) __builtin_trap();
    if (dir.entries.empty() || qint64(dir.programSize) >= file.size()) __builtin_trap();
    for (const Payload::Entry& e : dir.entries) {
        if (!Payload::IsPlainFileName(e.name)) __builtin_trap();
        if (e.blockOffset <= qint64(dir.programSize) || e.blockOffset + e.blockSize > file.size() - 12)
            __builtin_trap();
        try {
            const QByteArray out = Payload::DecompressBlock(file.mid(e.blockOffset, e.blockSize));
            if (quint32(out.size()) != e.uncompressedSize) __builtin_trap();
        } catch (const Payload::PayloadError&) {
        }
    }
    return 0;
}
