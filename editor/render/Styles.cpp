// The built-in style table's routines: the initial StyleIdToIndex, the id and
// position look-ups with their out-of-range rules, the shadow depths a
// template's switches give, and the loading of the delivered pictures from
// the editor's resources (resources/styles, compiled into editorcore).
#include "editor/render/Styles.h"

namespace Styles {

StyleIdTable BuiltInStyleIdTable() {
    StyleIdTable table{};
    for (int p = 0; p < kBuiltInCount; ++p) table[kBuiltIn[p].Id] = p;
    return table;
}

int PositionOfId(const StyleIdTable& table, int id) {
    if (id < 0 || id >= kStyleIdCount) return -1;
    return table[id];
}

int IdOfPosition(const StyleIdTable& table, int position) {
    for (int id = 0; id < kStyleIdCount; ++id)
        if (table[id] == position) return id;
    return -1;
}

ShadowDepths ShadowDepthsOf(const QImage& templatePicture) {
    using namespace StyleTemplate;
    ShadowDepths d;
    d.Title = SwitchOn(templatePicture, kTitleShadowSwitch) ? 2 : 0;
    d.Text = SwitchOn(templatePicture, kTextShadowSwitch) ? 1 : 0;
    d.Button = SwitchOn(templatePicture, kButtonShadowSwitch) ? 1 : 0;
    return d;
}

FontInfo FontInfoOf(const FontSpec& spec) {
    FontInfo f;
    f.Name = QString::fromLatin1(spec.Name);
    f.Size = spec.Size;
    f.Bold = spec.Bold;
    f.Italic = spec.Italic;
    f.Underline = false;
    f.Alignment = spec.Alignment;
    f.Color = 0;
    return f;
}

QString ResourcePath(const char* name) {
    return QStringLiteral(":/styles/") + QString::fromLatin1(name) + QStringLiteral(".png");
}

namespace {
// A delivered picture in 32-bit format; null when the resource is missing.
QImage LoadPicture(const char* name) {
    if (!name) return QImage();
    return StyleTemplate::ToTemplateFormat(QImage(ResourcePath(name)));
}
} // namespace

QImage LoadBuiltInTemplate(int position) {
    if (position < 0 || position >= kBuiltInCount) return QImage();
    return LoadPicture(kBuiltIn[position].TemplateName);
}

QImage LoadBuiltInMask(int position) {
    if (position < 0 || position >= kBuiltInCount) return QImage();
    return LoadPicture(kBuiltIn[position].MaskName);
}

QImage LoadCanvas() {
    return LoadPicture(kCanvasName);
}
QImage LoadCanvasMask() {
    return LoadPicture(kCanvasMaskName);
}

} // namespace Styles
