// The editor's tool bar and menu glyphs. Each glyph is drawn at 16 and 32
// pixels by the art tool (tools/make_art, family "glyphs") and compiled in as
// ":/glyphs/<size>/<name>.png". Standard actions (new, open, save, cut, copy,
// paste, undo, redo, help, exit) take the desktop icon theme's picture where
// the desktop provides one, so the editor looks like its neighbours; the
// drawn glyph stands in everywhere else.
#pragma once

#include <QIcon>
#include <QImage>
#include <QString>

namespace Icons {

// The glyph `name` at both sizes; with `themeName`, the theme's icon of that
// name when the desktop has one. A name without a drawn glyph gives a null icon.
QIcon EditorIcon(const QString& name, const char* themeName = nullptr);

// The drawn 16 x 16 glyph (null when there is none).
QImage Glyph16(const QString& name);

} // namespace Icons
