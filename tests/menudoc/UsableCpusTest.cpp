// The CPU quota of the process's cgroup, read from a made-up file tree laid
// out as the kernel lays it out (v2 unified, v1 with the cpu controller,
// groups inside a cgroup name space).
#include "menudoc/UsableCpus.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QTemporaryDir>

using TestSupport::WriteFile;

namespace {

// Each case builds a small file tree in a temporary folder, runs Cpus::QuotaCpus on it and
// compares the returned number of CPUs. The case's first two texts become proc/self/cgroup, which
// names the process's group, and proc/self/mountinfo, which says where groups are mounted; the
// remaining files hold the limits. A limit's path therefore has to fit both the group and the
// mount point.
struct File {
    const char* path;
    const char* text;
};

struct QuotaCase {
    const char* label;
    const char* cgroup;    // /proc/self/cgroup
    const char* mountinfo; // /proc/self/mountinfo
    std::vector<File> files;
    // Whole CPUs, quota divided by period and rounded up: 150000 / 100000 = 1.5 gives 2. Zero
    // means that no limit was found, as for max, -1 or damaged text.
    int cpus;
};

constexpr const char* kUnifiedMount =
    "25 20 0:23 / /proc rw - proc proc rw\n"
    "30 25 0:26 / /sys/fs/cgroup rw,nosuid - cgroup2 cgroup2 rw,nsdelegate\n";
// The memory row lets a case put quota files under another controller's mount and expect 0.
constexpr const char* kV1Mounts = "32 23 0:29 / /sys/fs/cgroup rw - tmpfs tmpfs rw,mode=755\n"
                                  "33 32 0:30 / /sys/fs/cgroup/cpu,cpuacct rw - cgroup cgroup rw,cpu,cpuacct\n"
                                  "36 32 0:33 / /sys/fs/cgroup/memory rw - cgroup cgroup rw,memory\n";

TEST(UsableCpus, QuotaOfTheProcessGroupAndTheGroupsAboveIt) {
    // With limits on several levels the smallest counts: 3 CPUs in /a/b and 1 in /a give 1. In the
    // name space case the group is / and the limit lies directly in the mount point, although the
    // mount's root is /docker/c1.
    const QuotaCase cases[] = {
        {"v2 without a limit", "0::/user.slice/app\n", kUnifiedMount,
         {{"/sys/fs/cgroup/user.slice/app/cpu.max", "max 100000\n"}}, 0},
        {"v2 one and a half CPUs round up", "0::/app\n", kUnifiedMount,
         {{"/sys/fs/cgroup/app/cpu.max", "150000 100000\n"}}, 2},
        {"v2 half a CPU is one", "0::/app\n", kUnifiedMount, {{"/sys/fs/cgroup/app/cpu.max", "50000 100000\n"}}, 1},
        {"v2 the parent's limit holds", "0::/a/b\n", kUnifiedMount,
         {{"/sys/fs/cgroup/a/b/cpu.max", "max 100000\n"}, {"/sys/fs/cgroup/a/cpu.max", "200000 100000\n"}}, 2},
        {"v2 the tightest of the path", "0::/a/b\n", kUnifiedMount,
         {{"/sys/fs/cgroup/a/b/cpu.max", "300000 100000\n"}, {"/sys/fs/cgroup/a/cpu.max", "100000 100000\n"}},
         1},
        {"v2 inside a cgroup name space", "0::/\n",
         "30 25 0:26 /docker/c1 /sys/fs/cgroup rw - cgroup2 cgroup2 rw\n",
         {{"/sys/fs/cgroup/cpu.max", "400000 100000\n"}}, 4},
        {"v2 mount with a blank in its name", "0::/app\n",
         "30 25 0:26 / /mnt/cg\\040two rw - cgroup2 cgroup2 rw\n", {{"/mnt/cg two/app/cpu.max", "300000 100000\n"}},
         3},
        {"v1 without a limit", "4:memory:/x\n3:cpu,cpuacct:/x\n0::/\n", kV1Mounts,
         {{"/sys/fs/cgroup/cpu,cpuacct/x/cpu.cfs_quota_us", "-1\n"},
          {"/sys/fs/cgroup/cpu,cpuacct/x/cpu.cfs_period_us", "100000\n"}},
         0},
        {"v1 two and a half CPUs", "4:memory:/x\n3:cpu,cpuacct:/x\n0::/\n", kV1Mounts,
         {{"/sys/fs/cgroup/cpu,cpuacct/x/cpu.cfs_quota_us", "250000\n"},
          {"/sys/fs/cgroup/cpu,cpuacct/x/cpu.cfs_period_us", "100000\n"}},
         3},
        {"v1 the memory controller's folder is not read", "4:memory:/x\n3:cpu,cpuacct:/y\n", kV1Mounts,
         {{"/sys/fs/cgroup/memory/x/cpu.cfs_quota_us", "100000\n"},
          {"/sys/fs/cgroup/memory/x/cpu.cfs_period_us", "100000\n"}},
         0},
        {"no cgroup files", "", "", {}, 0},
        {"damaged limit", "0::/app\n", kUnifiedMount, {{"/sys/fs/cgroup/app/cpu.max", "lots\n"}}, 0},
    };
    for (const QuotaCase& c : cases) {
        // A new folder for each case, deleted at the end of the turn, keeps one case's limits out
        // of the next.
        QTemporaryDir root;
        ASSERT_TRUE(root.isValid());
        QDir().mkpath(root.path() + "/proc/self");
        WriteFile(root.path() + "/proc/self/cgroup", c.cgroup);
        WriteFile(root.path() + "/proc/self/mountinfo", c.mountinfo);
        for (const File& f : c.files) {
            // The listed paths start with a slash, so they are joined as text; QDir::filePath
            // would return them unchanged, outside the temporary folder.
            const QString name = root.path() + QString::fromUtf8(f.path);
            QDir().mkpath(QFileInfo(name).path());
            WriteFile(name, f.text);
        }
        EXPECT_EQ(Cpus::QuotaCpus(root.path()), c.cpus) << c.label;
    }
}

} // namespace
