// The default install actions: this build carries no installer, so both
// operations refuse with a message the wizard shows.
#include "setup/InstallActions.h"

namespace Setup {
namespace {

class UnavailableActions final : public InstallActions {
public:
    InstallResult install(const InstallChoices&, InstallProgress&) override {
        return {false, QStringLiteral("Installing is not available in this build of the setup program."), {}};
    }
    UninstallResult uninstall(const QString&, UninstallPage&) override {
        return {false, QStringLiteral("Uninstalling is not available in this build of the setup program.")};
    }
};

UnavailableActions defaultActions;
InstallActions* current = nullptr;

} // namespace

InstallActions& installActions() {
    return current ? *current : defaultActions;
}

void setInstallActions(InstallActions* actions) {
    current = actions;
}

} // namespace Setup
