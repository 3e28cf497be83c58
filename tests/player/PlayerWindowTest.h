// The fixture of the tests that run the player's menu window: the window
// `win` (made by each test's own set-up, since what must be in place before
// it differs), and on the way out the window closed first, then the
// missing-target hook removed and the package closed, so no test sees
// another's.
#pragma once

#include "player/ButtonCommand.h"
#include "player/DiscRoot.h"
#include "player/MenuWindow.h"
#include "player/PackageReader.h"
#include "tests/support/TestSupport.h"

#include <QImage>
#include <QLabel>
#include <memory>

namespace PlayerTest {

class PlayerWindowTest : public TestSupport::QsTest {
protected:
    void TearDown() override {
        win.reset();
        ButtonCommand::FindMissingTargetHook = nullptr;
        DiscRoot::Clear();
        RecordStream::ClearPackage();
        QsTest::TearDown();
    }

    // What a picture control shows, as 32-bit words to compare with a stored picture.
    static QImage shown(QLabel* label) {
        return label->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
    }

    std::unique_ptr<MenuWindow> win;
};

} // namespace PlayerTest
