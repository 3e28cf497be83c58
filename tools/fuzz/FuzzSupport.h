// What the fuzz targets share: the input bytes as the one open record file
// (an in-memory file, so MenuStream is a real QFile as in the programs) and a
// message box that answers OK without showing anything.
#pragma once

#include "menudoc/RecordStream.h"
#include "platform/MessageBox.h"

#include <QFile>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <sys/mman.h>
#include <unistd.h>

namespace FuzzSupport {

class SilentBox final : public Platform::MessageBox {
public:
    int show(const Platform::MessageRequest&) override { return Platform::mrOk; }
};

// Installs the silent box once and returns the memory file's descriptor.
inline int memoryFile() {
    static SilentBox box;
    static const int fd = [] {
        Platform::setMessageBox(&box);
        return memfd_create("qs-fuzz", 0);
    }();
    return fd;
}

// Makes the input the content of MenuStream, positioned at its start, and
// clears BinError. False when the memory file cannot be prepared.
inline bool openInput(const uint8_t* data, size_t size) {
    RecordStream::BinFileClose();
    RecordStream::BinError = 0;
    const int fd = memoryFile();
    if (fd < 0 || ftruncate(fd, 0) != 0) return false;
    size_t done = 0;
    while (done < size) {
        const ssize_t n = pwrite(fd, data + done, size - done, off_t(done));
        if (n <= 0) return false;
        done += size_t(n);
    }
    if (lseek(fd, 0, SEEK_SET) != 0) return false;
    auto file = std::make_unique<QFile>();
    if (!file->open(fd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle)) return false;
    RecordStream::MenuStream = std::move(file);
    return true;
}

} // namespace FuzzSupport
