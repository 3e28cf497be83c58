// Helpers of the menu file tests: pictures whose 32-bit words come from a
// formula (so each test keeps its own, known pixels), comparing two pictures
// word for word, and a fixture that writes records into a scratch file and
// opens given bytes for reading through the shared record stream.
#pragma once

#include "menudoc/RecordStream.h"
#include "tests/support/TestSupport.h"

#include <QByteArray>
#include <QImage>
#include <cstring>
#include <functional>

namespace MenuDocTest {

// A Format_RGB32 picture whose word at (x, y) is word(x, y).
template <class Word> QImage wordPicture(int w, int h, Word word) {
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<quint32*>(img.scanLine(y));
        for (int x = 0; x < w; ++x) line[x] = word(x, y);
    }
    return img;
}

// The words of a 32-bit picture, rows from the top, as one run.
inline QByteArray wordsOf(const QImage& img) {
    QByteArray out;
    for (int y = 0; y < img.height(); ++y)
        out.append(reinterpret_cast<const char*>(img.constScanLine(y)), img.width() * 4);
    return out;
}

// Whether two 32-bit pictures have the same size and the same words,
// including the byte a colour comparison would ignore.
inline bool sameWords(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return false;
    for (int y = 0; y < a.height(); ++y) {
        if (memcmp(a.constScanLine(y), b.constScanLine(y), size_t(a.width()) * 4) != 0) return false;
    }
    return true;
}

// Writes and reads records through the shared stream in the scratch folder.
class RecordFileTest : public TestSupport::QsTest {
protected:
    // The bytes that body writes into a new stream file `name`.
    QByteArray writeRecords(const std::function<void()>& body, const char* name = "r.bin") {
        EXPECT_TRUE(RecordStream::BinFileOpen(name, dir(), 1, false));
        body();
        RecordStream::BinFileClose();
        return TestSupport::ReadFile(path(QString::fromLatin1(name)));
    }
    // Opens `bytes` as the stream to read from (the file "in.bin").
    void openForReading(const QByteArray& bytes) {
        TestSupport::WriteFile(path("in.bin"), bytes);
        ASSERT_TRUE(RecordStream::BinFileOpen("in.bin", dir(), 0, false));
    }
};

} // namespace MenuDocTest
