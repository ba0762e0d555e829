// What every benchmark of the real windows does first: start the toolkit, and work in a
// fresh temporary folder.
#pragma once

#include <stdlib.h>
#include <wx/app.h>
#include <wx/init.h>

#include <cstdio>
#include <filesystem>
#include <string>

// Starts the toolkit without arguments: it would refuse the benchmark's own. Says so on
// stderr under `name` and gives false when there is no display.
inline bool StartToolkit(const char* name, char** argv) {
    int toolkitArgc = 1;
    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(toolkitArgc, argv)) {
        std::fprintf(stderr, "%s: no display\n", name);
        return false;
    }
    wxTheApp->CallOnInit();
    return true;
}

// Makes a fresh folder "<prefix>-XXXXXX" in the system's temporary folder and works there.
// Its path, or "" when it cannot be made.
inline std::string WorkInFreshFolder(const std::string& prefix) {
    std::string folder = std::filesystem::temp_directory_path() / (prefix + "-XXXXXX");
    if (mkdtemp(folder.data()) == nullptr) return {};
    std::filesystem::current_path(folder);
    return folder;
}
