#include "tests/support/main_window.h"

#include "tests/support/temp_dir_test.h"
#include "tests/support/ui_input.h"

void WriteSiteList(const std::vector<std::string>& sites) {
    std::string file;
    for (const std::string& site : sites) file += site + "\n";
    WriteBytes("websites.txt", file);
}

FR* OpenMainWindow(const std::vector<std::string>& sites) {
    WriteSiteList(sites);
    FR* frame = new FR;
    frame->Show();
    LetEventsRun(200);
    return frame;
}
