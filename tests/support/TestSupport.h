// Shared test helpers: a fixture that resets the shared globals and answers
// every message box from a script, and a scratch folder per test.
#pragma once

#include "menudoc/RecordStream.h"
#include "menudoc/Utils.h"
#include "platform/DebugOutput.h"
#include "platform/MessageBoxScripted.h"
#include "platform/ModalDialogScripted.h"

#include <QByteArray>
#include <QDir>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace TestSupport {

// Resets BinError, closes any stream, sets AppTitle, installs the scripted
// message box, the scripted modal dialog runner and a recording trace, and
// gives each test a scratch folder.
class QsTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Scratch folder path with a trailing separator.
    QString dir() const { return QDir::toNativeSeparators(tmp.path()) + QDir::separator(); }
    QString path(const QString& name) const { return dir() + name; }
    // The texts of the message boxes asked so far, in order.
    QStringList Messages() const;

    Platform::ScriptedMessageBox box;
    Platform::ScriptedModalDialogs modals;
    Platform::RecordingDebugOutput trace;
    QTemporaryDir tmp;
};

QByteArray ReadFile(const QString& path);
void WriteFile(const QString& path, const QByteArray& bytes);
// Bytes from a hex text such as "02 02 00 00 00".
QByteArray Hex(const char* text);

// What users may have lying at a name a program reads, where a whole file is
// expected: a named pipe, a link to /dev/zero, a folder, a sparse file of
// 2 GiB beginning with `start`, and a file cut short holding `cut`, in that
// order. Make puts its kind at a name that does not exist yet.
struct NotAWholeFile {
    const char* Label;
    std::function<void(const QByteArray& name)> Make;
};
std::vector<NotAWholeFile> NotWholeFiles(const QByteArray& start, const QByteArray& cut);

// A full disc for the code under test: while it lives, no file of this
// process may grow beyond `bytes` (writes past it fail as on a full disc;
// the signal the kernel would send is ignored meanwhile).
class FullDisc {
public:
    explicit FullDisc(qint64 bytes);
    ~FullDisc();
    FullDisc(const FullDisc&) = delete;
    FullDisc& operator=(const FullDisc&) = delete;

private:
    qint64 savedCurrent_ = 0, savedMax_ = 0;
    void (*savedHandler_)(int) = nullptr;
};

} // namespace TestSupport
