// The autorun files on a disc mounted without permission to run programs
// (noexec), tried on a noexec tmpfs as the README and the help describe it:
// nothing starts from the disc, neither autorun.sh nor the program, run
// directly or through sh; a copy of the disc's files in a folder of the home
// folder starts; so does the disc mounted again with exec. Mounting needs
// the right to mount; without it the test is skipped.
#include "editor/dialogs/AutorunWizard.h"
#include "tests/support/TestSupport.h"
#include "tests/support/HangDeadline.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

namespace {

struct Outcome {
    bool started = false;
    int exitCode = -1;
    QByteArray out;
};

Outcome RunProgram(const QString& program, const QStringList& arguments) {
    QProcess p;
    p.start(program, arguments);
    Outcome r;
    r.started = p.waitForStarted(TestSupport::kHangMs);
    if (r.started && p.waitForFinished(TestSupport::kHangMs)) r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput().trimmed();
    return r;
}

class AutorunNoexec : public TestSupport::QsTest {
protected:
    void TearDown() override {
        if (mounted) RunProgram(QStringLiteral("umount"), {disc});
        QsTest::TearDown();
    }
    // Writes the wizard's autorun.sh and a stand-in program beside it that
    // prints the folder it runs in (a real ELF program, as the autorun program is).
    void WriteAutorunFiles(const QString& folder) {
        const QString pwd = QStandardPaths::findExecutable(QStringLiteral("pwd"));
        ASSERT_FALSE(pwd.isEmpty());
        ASSERT_TRUE(QFile::copy(pwd, folder + QStringLiteral("/Autorun")));
        TestSupport::WriteFile(folder + QStringLiteral("/") + Autorun::AutorunScriptName,
                               Autorun::AutorunScriptBytes(QStringLiteral("Autorun")));
        for (const QString& name : {QStringLiteral("Autorun"), Autorun::AutorunScriptName})
            ASSERT_TRUE(QFile::setPermissions(folder + u'/' + name, QFile::ReadOwner | QFile::WriteOwner |
                                                                        QFile::ExeOwner | QFile::ReadGroup |
                                                                        QFile::ExeGroup | QFile::ReadOther |
                                                                        QFile::ExeOther));
    }

    QString disc;
    bool mounted = false;
};

TEST_F(AutorunNoexec, OnlyACopyOrAnExecMountStartsTheMenu) {
    disc = QDir::cleanPath(path(QStringLiteral("disc")));
    ASSERT_TRUE(QDir().mkpath(disc));
    const Outcome mount = RunProgram(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"),
                                                           QStringLiteral("-o"), QStringLiteral("noexec,size=16m"),
                                                           QStringLiteral("tmpfs"), disc});
    // A mount that refuses says the machine gives no right to mount; one that
    // does not run to its end is a fault.
    ASSERT_TRUE(mount.started && mount.exitCode >= 0) << "mount did not run to its end";
    if (mount.exitCode != 0) GTEST_SKIP() << "no right to mount a tmpfs here";
    mounted = true;
    WriteAutorunFiles(disc);
    const QString script = disc + QStringLiteral("/") + Autorun::AutorunScriptName;

    // Nothing starts from the noexec disc.
    const struct {
        const char* way;
        QString program;
        QStringList arguments;
    } fromDisc[] = {
        {"autorun.sh", script, {}},
        {"sh autorun.sh", QStringLiteral("sh"), {script}},
        {"the program by hand", disc + QStringLiteral("/Autorun"), {}},
    };
    for (const auto& w : fromDisc) {
        const Outcome r = RunProgram(w.program, w.arguments);
        EXPECT_TRUE(!r.started || r.exitCode != 0) << w.way << " started from a noexec disc";
        EXPECT_NE(r.out, disc.toUtf8()) << w.way;
    }

    // A copy of the disc's files in a folder of the home folder starts, in the copy.
    const QString copy = QDir::cleanPath(path(QStringLiteral("home/Disc copy")));
    ASSERT_TRUE(QDir().mkpath(copy));
    for (const QString& name : QDir(disc).entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(disc + u'/' + name, copy + u'/' + name));
    const Outcome fromCopy = RunProgram(copy + QStringLiteral("/") + Autorun::AutorunScriptName, {});
    EXPECT_EQ(fromCopy.exitCode, 0);
    EXPECT_EQ(fromCopy.out, copy.toUtf8());

    // The disc mounted again with exec starts it from the disc.
    ASSERT_EQ(RunProgram(QStringLiteral("mount"), {QStringLiteral("-o"), QStringLiteral("remount,exec"), disc})
                  .exitCode,
              0);
    const Outcome withExec = RunProgram(script, {});
    EXPECT_EQ(withExec.exitCode, 0);
    EXPECT_EQ(withExec.out, disc.toUtf8());
}

} // namespace
