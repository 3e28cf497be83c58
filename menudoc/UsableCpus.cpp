#include "menudoc/UsableCpus.h"

#include <QByteArray>
#include <QFile>
#include <QList>

#include <algorithm>
#include <sched.h>
#include <thread>

namespace Cpus {

namespace {

QByteArray ReadSmallFile(const QString& name) {
    QFile f(name);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.read(1 << 20);
}

// A mount point as /proc/self/mountinfo writes it: blanks, tabs, new lines
// and back slashes as three octal digits after a back slash.
QByteArray Unescape(const QByteArray& field) {
    QByteArray out;
    for (qsizetype i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size()) {
            bool ok = false;
            const int code = field.mid(i + 1, 3).toInt(&ok, 8);
            if (ok && code < 256) {
                out.append(char(code));
                i += 3;
                continue;
            }
        }
        out.append(field[i]);
    }
    return out;
}

// CPUs of a quota over a period, rounded up; 0 for no quota.
int OfQuota(qint64 quota, qint64 period) {
    if (quota <= 0 || period <= 0) return 0;
    return int(std::min<qint64>((quota + period - 1) / period, 1 << 20));
}

// cgroup v2: "max 100000" or "<quota> <period>".
int OfCpuMax(const QByteArray& text) {
    const QList<QByteArray> f = text.simplified().split(' ');
    if (f.size() != 2 || f[0] == "max") return 0;
    bool quotaOk = false, periodOk = false;
    const qint64 quota = f[0].toLongLong(&quotaOk), period = f[1].toLongLong(&periodOk);
    return quotaOk && periodOk ? OfQuota(quota, period) : 0;
}

// cgroup v1: cpu.cfs_quota_us (-1 for none) over cpu.cfs_period_us.
int OfCfsFiles(const QString& dir) {
    bool quotaOk = false, periodOk = false;
    const qint64 quota = ReadSmallFile(dir + QStringLiteral("/cpu.cfs_quota_us")).trimmed().toLongLong(&quotaOk);
    const qint64 period =
        ReadSmallFile(dir + QStringLiteral("/cpu.cfs_period_us")).trimmed().toLongLong(&periodOk);
    return quotaOk && periodOk ? OfQuota(quota, period) : 0;
}

// The tightest limit from `group` (a path inside the mount) up to the
// mount's top, each folder's own read by `limitOf`.
template <typename LimitOf>
int Tightest(const QString& mountPoint, QByteArray group, LimitOf limitOf) {
    int tightest = 0;
    while (true) {
        const int limit = limitOf(mountPoint + QString::fromLocal8Bit(group));
        if (limit > 0) tightest = tightest == 0 ? limit : std::min(tightest, limit);
        if (group.isEmpty() || group == "/") break;
        const qsizetype slash = group.lastIndexOf('/');
        group = slash <= 0 ? QByteArray() : group.left(slash);
    }
    return tightest;
}

// The process's group as seen inside a mount whose own top is `mountRoot`
// (a cgroup name space shows the group from its top, the mount's root "/").
QByteArray InsideMount(const QByteArray& group, const QByteArray& mountRoot) {
    if (mountRoot == "/" || mountRoot.isEmpty()) return group == "/" ? QByteArray() : group;
    if (group == mountRoot) return {};
    if (group.startsWith(mountRoot + '/')) return group.mid(mountRoot.size());
    return group == "/" ? QByteArray() : group;
}

} // namespace

int AffinityCpus() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) == 0) return std::max(1, CPU_COUNT(&set));
    return int(std::max(1u, std::thread::hardware_concurrency()));
}

int QuotaCpus(const QString& root) {
    const QByteArray groups = ReadSmallFile(root + QStringLiteral("/proc/self/cgroup"));
    const QByteArray mounts = ReadSmallFile(root + QStringLiteral("/proc/self/mountinfo"));
    // The process's group in the unified (v2) tree and in the v1 tree that
    // holds the cpu controller.
    QByteArray unifiedGroup, cpuGroup;
    bool hasUnified = false, hasCpu = false;
    for (const QByteArray& line : groups.split('\n')) {
        const qsizetype first = line.indexOf(':'), second = line.indexOf(':', first + 1);
        if (first < 0 || second < 0) continue;
        const QByteArray controllers = line.mid(first + 1, second - first - 1);
        const QByteArray group = line.mid(second + 1);
        if (line.left(first) == "0" && controllers.isEmpty()) {
            unifiedGroup = group;
            hasUnified = true;
        } else if (controllers.split(',').contains("cpu")) {
            cpuGroup = group;
            hasCpu = true;
        }
    }
    int tightest = 0;
    auto take = [&](int limit) {
        if (limit > 0) tightest = tightest == 0 ? limit : std::min(tightest, limit);
    };
    // mountinfo: id parent dev root mount-point options [optional...] - type source super-options
    for (const QByteArray& line : mounts.split('\n')) {
        const QList<QByteArray> f = line.split(' ');
        const qsizetype dash = f.indexOf("-");
        if (dash < 5 || dash + 3 >= f.size()) continue;
        const QByteArray type = f[dash + 1];
        const QByteArray mountRoot = Unescape(f[3]);
        const QString mountPoint = root + QString::fromLocal8Bit(Unescape(f[4]));
        if (type == "cgroup2" && hasUnified) {
            take(Tightest(mountPoint, InsideMount(unifiedGroup, mountRoot), [](const QString& dir) {
                return OfCpuMax(ReadSmallFile(dir + QStringLiteral("/cpu.max")));
            }));
        } else if (type == "cgroup" && hasCpu && f[dash + 3].split(',').contains("cpu")) {
            take(Tightest(mountPoint, InsideMount(cpuGroup, mountRoot), OfCfsFiles));
        }
    }
    return tightest;
}

int Usable() {
    static const int usable = [] {
        const int affinity = AffinityCpus();
        const int quota = QuotaCpus();
        return std::max(1, quota > 0 ? std::min(affinity, quota) : affinity);
    }();
    return usable;
}

} // namespace Cpus
