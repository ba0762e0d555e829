// Base fixture of the window tests: a fresh working directory, and every top-level
// window destroyed and its events processed before the directory goes away.
#pragma once

#include <wx/app.h>
#include <wx/toplevel.h>

#include "tests/support/dialog_testing.h"
#include "tests/support/temp_dir_test.h"

class GuiTest : public TempDirTest {
protected:
    void TearDown() override {
        while (!wxTopLevelWindows.empty()) delete wxTopLevelWindows.GetFirst()->GetData();
        wxYield();
        TempDirTest::TearDown();
    }
};

// Lets a dialog really run its modal loop, for the tests that drive one by hand.
class RealModalScope {
public:
    RealModalScope() { UnexpectedDialogGuard::allowRealDialogs = true; }
    ~RealModalScope() { UnexpectedDialogGuard::allowRealDialogs = false; }
};
