// How many threads are worth running side by side: the CPUs this process may
// run on (its affinity mask), held to the CPU quota of its cgroup where one is
// set. The compression pool, the side-by-side inflate and the photo scaling
// bands all size themselves from Cpus::Usable().
#pragma once

#include <QString>

namespace Cpus {

// The CPUs in this process's affinity mask (at least 1).
int AffinityCpus();

// The whole CPUs the cgroup CPU quota of this process allows, read from the
// files below `root` ("" for the running system: /proc/self/cgroup,
// /proc/self/mountinfo and the cgroup file systems it names): the tightest
// limit of the process's cgroup and every group above it, cgroup v2
// (cpu.max) or v1 (cpu.cfs_quota_us over cpu.cfs_period_us), rounded up.
// 0 where no quota is set or none can be read.
int QuotaCpus(const QString& root = QString());

// The smaller of AffinityCpus() and a set QuotaCpus(), at least 1; worked
// out once, on first use.
int Usable();

} // namespace Cpus
