// The registry of make_art: each picture family (splash, tip icons, tool bar
// glyphs, designer defaults, setup art, ...) lives in its own source file and
// registers one drawing routine under a name with a static ArtRegistrar. The
// routine writes its pictures below the repository root it is given and
// returns false when a file could not be written.
#pragma once

#include <QDir>
#include <QImage>
#include <QString>
#include <functional>
#include <map>

namespace MakeArt {

using DrawFamily = std::function<bool(const QDir& root)>;

// Families by name, in name order (so "make_art <root>" runs them in a fixed order).
std::map<QString, DrawFamily>& Families();

struct ArtRegistrar {
    ArtRegistrar(const QString& name, DrawFamily draw) { Families()[name] = std::move(draw); }
};

// Writes a PNG at the highest compression with no time stamp, so that a run
// over an unchanged generator leaves the committed file byte for byte; makes
// the folder first. Reports a failure on stderr.
bool SavePng(const QImage& image, const QString& path);

} // namespace MakeArt
