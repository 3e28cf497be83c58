// The search for a missing file target: a first form that finds nothing, so
// the command reports the target as not found.
#include "player/launch.h"

namespace launch {

QString FindMissingTarget(const QString& path) { return path; }

} // namespace launch
