// The editor's one save flow; see SaveFlow.h.
#include "editor/dialogs/SaveFlow.h"

#include "menudoc/MenuModel.h"
#include "menudoc/Utils.h"

#include <QFileInfo>

namespace SaveFlow {

// `save` runs only after Yes, so it must be callable whenever `modified` is true.
bool MayDiscardChanges(bool modified, const QString& name, const std::function<Result()>& save) {
    if (!modified) return true;
    const int answer =
        Utils::ShowMessageDlg(QStringLiteral("Do you want to save the changes you made to ") + name,
                              Utils::mtWarning, Utils::mbYesNoCancel, Utils::AppTitle);
    if (answer == Utils::mrNo) return true;
    // Whatever is neither No nor Yes stops the caller, so an unexpected answer never discards
    // changes.
    if (answer != Utils::mrYes) return false;
    // A cancelled name dialog or a failed save keeps the document and its
    // history: nothing is lost.
    return save() == Result::Saved;
}

bool MaySaveLossy(const QStringList& textsOutsideCodePage) {
    if (textsOutsideCodePage.isEmpty()) return true;
    const int answer = Utils::ShowMessageDlg(
        QStringLiteral("Files of Quorlin Studio store texts in the Windows-1252 character set. These "
                       "texts hold characters it cannot hold, which would be saved as \"?\":\r\r") +
            textsOutsideCodePage.join(QStringLiteral("\r")) +
            QStringLiteral("\r\rSave anyway? Choose Cancel to change them first."),
        Utils::mtWarning, Utils::mbYes | Utils::mbCancel, Utils::AppTitle);
    return answer == Utils::mrYes;
}

bool MayReplace(const QString& chosen, const QString& final) {
    // An equal name was already asked about by the dialog. If "menu" was chosen and the extension
    // made it "menu.abc", the dialog never looked at "menu.abc", so its existence is tested here.
    if (final == chosen || !QFileInfo::exists(final)) return true;
    return Utils::ShowMessageDlg(QStringLiteral("File exists, do you wish to overwrite it?"),
                                 Utils::mtConfirmation, Utils::mbYesNoCancel,
                                 Utils::AppTitle) == Utils::mrYes;
}

// Parses into a local first, so `size` keeps its old value whenever false is returned. " 12 " is
// trimmed and read as 12, then tested against both limits, which are themselves allowed.
bool ParseFontSize(const QString& typed, qint32& size) {
    qint32 value = 0;
    if (!Utils::ParseInt32(typed.trimmed(), value) || value < kMinFontSize || value > kMaxFontSize)
        return false;
    size = value;
    return true;
}

} // namespace SaveFlow
