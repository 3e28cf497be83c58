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

// A transparent picture to draw on, premultiplied. Every picture with
// transparency starts here: Qt stores a drawing on a straight-alpha picture
// (and converts one to straight alpha) through the processor's approximate
// reciprocal, whose last bits differ between processor models, so the same
// drawing would give other bytes on another machine.
QImage Canvas(int width, int height);

// Writes a PNG at the highest compression with no time stamp, so that a run
// over an unchanged generator leaves the committed file byte for byte; makes
// the folder first. Takes an opaque picture (RGB32) or a Canvas, whose colours
// it makes straight with integer arithmetic; refuses any other format. Reports
// a failure on stderr.
bool SavePng(const QImage& image, const QString& path);

} // namespace MakeArt
