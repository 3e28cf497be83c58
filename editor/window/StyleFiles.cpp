// Style files of the main window: the "styles" folder loaded at start-up
// (GetStyles) and one file loaded into the next free Menu Style list position
// (OpenStyle, also used by the import of a style file opened as a menu).
// Positions 18 to 30 take style files; 31 is the custom-button canvas, so a
// file that would need it or a later one is skipped.
#include "editor/files/DataFolders.h"
#include "editor/window/MainWindow.h"
#include "editor/files/StyleFile.h"
#include "editor/render/Styles.h"
#include "menudoc/MenuFile.h"
#include "menudoc/RecordStream.h"
#include "menudoc/Utils.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>

using namespace Editor;
using namespace RecordStream;

void MainWindow::GetStyles() {
    for (const QString& folder : DataFolders::FoldersForReading(DataFolders::kStyles)) {
        // The order the file system lists them in; ids follow it.
        const QStringList names = DataFolders::RegularFiles(folder, StyleFile::kPattern);
        for (const QString& name : names) {
            if (ComboBox1->count() >= Styles::kMaxStyles) return;
            OpenStyle(folder + name);
        }
    }
}

bool MainWindow::OpenStyle(const QString& FilePath) {
    // Positions 18..30 only; nothing is read for a full list.
    const int n = ComboBox1->count();
    if (n < Styles::kFirstFileSlot || n >= Styles::kMaxStyles) return false;

    // The header's button count means nothing in a style file. A file
    // whose header or records break off or whose pictures are damaged is
    // refused as a whole rather than filling a slot with empty parts, with
    // one message that names it.
    BinError = 0;
    StyleFile::Style style;
    bool read = false;
    {
        auto close = qScopeGuard([] { BinFileClose(); });
        // Only a regular file is opened: a named pipe would block here for ever.
        read = QFileInfo(FilePath).isFile() && BinFileOpenPath(FilePath, 0, false) &&
               BinReadHeader(false, true) && StyleFile::ReadStyleRecords(style);
    }
    BinError = 0;
    if (!read) {
        // Named, so that each of several refused files can be found.
        Utils::ShowMessageDlg(QStringLiteral("Style file could not be read.\r\r") +
                                  QDir::toNativeSeparators(FilePath),
                              Utils::mtError, Utils::mbOK, Utils::AppTitle);
        return false;
    }

    // The style takes the next place in the list.
    const size_t p = size_t(n);
    StyleIdToIndex[p] = n;
    ComboBox1->addItem(style.StyleName);
    // Its animation, fonts and title place.
    StyleAnimLabels[p] = StyleLabel();
    StyleAnimLabels[p].Caption = QString::number(style.DefaultAnimation);
    StyleTextLabels[p] = StyleLabel();
    StyleTextLabels[p].Font = style.TextFont;
    StyleButtonLabels[p] = StyleLabel();
    StyleButtonLabels[p].Font = style.ButtonFont;
    StyleTitleLabels[p] = StyleLabel();
    StyleTitleLabels[p].Font = style.TitleFont;
    StyleTitleLabels[p].Left = style.TitleLeft;
    StyleTitleLabels[p].Top = style.TitleTop;
    // Its template and mask pictures.
    StyleImages[p] = style.TemplatePic;
    StyleMasks[p] = style.MaskPic;
    return true;
}
