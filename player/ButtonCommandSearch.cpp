// A command's missing file target is looked for by the search of SearchWindow,
// in the player's folder and on the player's drive. A search the user
// cancels counts as not found: the path comes back unchanged, so the shell
// reports the missing file and nothing is run in its place.
#include "player/ButtonCommand.h"
#include "player/SearchWindow.h"

namespace ButtonCommand {

QString FindMissingTarget(const QString& path) {
    return Search::FindMissingTarget(path);
}

} // namespace ButtonCommand
