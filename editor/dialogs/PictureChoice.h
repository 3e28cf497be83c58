// The one way the editor lets the author choose a picture file for the menu
// or a button style (Open Photo, the designer's Open Image): the open
// dialog, then the decoder, and only a picture read whole comes back. Cancel
// and a refused picture both give nothing, so that a caller changes nothing
// of what the author has until the new picture is in hand.
#pragma once

#include "platform/FileDialog.h"

#include <QImage>
#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace PictureChoice {

struct Picture {
    QString path; // as the dialog gave it
    QImage picture;
};

// Decodes `path` into `picture`; false with `why` set (possibly empty) when
// the picture is refused, `picture` then untouched.
using Reader = std::function<bool(const QString& path, QImage& picture, QString& why)>;
// The message shown for a refused picture, from its path and the reader's why.
using Refusal = std::function<void(const QString& path, const QString& why)>;

// Shows `request` over `owner` and reads the chosen file with `read`. Nothing
// when the dialog is cancelled or gives an empty name (no message), and
// nothing after `refuse` was called for a picture the reader refused. Nothing
// of the caller's state is touched here.
std::optional<Picture> Choose(QWidget* owner, const Platform::FileDialogRequest& request, const Reader& read,
                              const Refusal& refuse);

} // namespace PictureChoice
