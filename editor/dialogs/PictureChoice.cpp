/*
 * Runs the caller's open dialog, has `read` decode the chosen file, and returns path and picture
 * together, or nothing after a cancel or a call of `refuse`.
 */
#include "editor/dialogs/PictureChoice.h"

namespace PictureChoice {

std::optional<Picture> Choose(QWidget* owner, const Platform::FileDialogRequest& request, const Reader& read,
                              const Refusal& refuse) {
    const std::optional<QString> chosen = Platform::fileDialog().show(owner, request);
    if (!chosen || chosen->isEmpty()) return std::nullopt;
    Picture result;
    result.path = *chosen;
    QString why;
    // A reader that reports success but leaves the picture null counts as a refusal too; `why` may
    // then still be empty.
    if (!read(*chosen, result.picture, why) || result.picture.isNull()) {
        refuse(*chosen, why);
        return std::nullopt;
    }
    return result;
}

} // namespace PictureChoice
