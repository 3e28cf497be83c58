// A command's missing file target is looked for by the search of frmsearch,
// in the player's folder and on the player's drive. A search the user
// cancels counts as not found: the path comes back unchanged, so the shell
// reports the missing file and nothing is run in its place.
#include "player/frmsearch.h"
#include "player/launch.h"

namespace launch {

QString FindMissingTarget(const QString& path) {
    return frmsearch::FindMissingTarget(path);
}

} // namespace launch
