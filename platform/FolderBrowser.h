// Choosing a folder: the stand-in for the shell's folder browser. The Linux
// behaviour is Qt's directory dialog; tests install the scripted double.
#pragma once

#include <QString>
#include <optional>

class QWidget;

namespace Platform {

class FolderBrowser {
public:
    virtual ~FolderBrowser() = default;
    // Returns the chosen folder's path, or nothing when cancelled.
    virtual std::optional<QString> browse(QWidget* owner, const QString& title, const QString& initial) = 0;
};

FolderBrowser& folderBrowser();
void setFolderBrowser(FolderBrowser* browser); // not owned; nullptr restores Qt's

class ScriptedFolderBrowser final : public FolderBrowser {
public:
    ScriptedFolderBrowser() { setFolderBrowser(this); }
    ~ScriptedFolderBrowser() override { setFolderBrowser(nullptr); }
    std::optional<QString> browse(QWidget*, const QString& title, const QString& initial) override {
        lastTitle = title;
        lastInitial = initial;
        return result;
    }
    std::optional<QString> result;
    QString lastTitle, lastInitial;
};

} // namespace Platform
