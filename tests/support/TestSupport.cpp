#include "tests/support/TestSupport.h"

#include <QFile>

namespace TestSupport {

void QsTest::SetUp() {
    RecordStream::BinFileClose();
    RecordStream::BinError = 0;
    Utils::AppTitle = QStringLiteral("Test Title");
    ASSERT_TRUE(tmp.isValid());
}

void QsTest::TearDown() {
    RecordStream::BinFileClose();
    RecordStream::BinError = 0;
}

QStringList QsTest::Messages() const {
    QStringList t;
    for (const auto& r : box.asked) t << r.text;
    return t;
}

QByteArray ReadFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (f.open(QIODevice::WriteOnly)) f.write(bytes);
}

QByteArray Hex(const char* text) {
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

} // namespace TestSupport
