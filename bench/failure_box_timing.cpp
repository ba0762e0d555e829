// Times how long the failure list takes to appear after a pass in which every site
// failed: the real main window, a list of 10,000 addresses on a closed loopback port.
// Needs a display (run it under xvfb-run -a, or tests/support/with-display.sh).
//
// Prints the pass alone (the core pass over the same list, measured first), the whole
// start from creating the window to the list on screen, and their difference, which is
// what the user waits for after the pass: the goal is under 2 s.
//
// Usage: failure_box_timing [COUNT]      (default 10000)
#include <stdlib.h>
#include <wx/app.h>
#include <wx/init.h>
#include <wx/modalhook.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>

#include "app/main_frame.h"
#include "bench/closed_port.h"
#include "bench/window_bench_start.h"
#include "ui/failure_dialog.h"
#include "watch/search_pass.h"

namespace {

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

class NullObserver : public SearchPassObserver {
public:
    void ReportFileError(const std::string&) override {}
};

// Lets the failure list really show, notes when it is on screen, then closes it.
class BoxWatch : public wxModalDialogHook {
public:
    BoxWatch() { Register(); }
    ~BoxWatch() { Unregister(); }

    std::optional<Clock::time_point> entered, onScreen;
    size_t lines = 0;

protected:
    int Enter(wxDialog* dialog) override {
        auto* box = dynamic_cast<FailureDialog*>(dialog);
        if (box == nullptr) return wxID_CANCEL;
        entered = Clock::now();
        lines = box->Failures().Freq('\n');
        box->CallAfter([this, box] {
            wxTheApp->Yield(true);
            onScreen = Clock::now();
            box->EndModal(wxID_OK);
        });
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}
};

}  // namespace

int main(int argc, char** argv) {
    const int count = argc > 1 ? std::atoi(argv[1]) : 10000;
    if (!StartToolkit("failure_box_timing", argv)) return 1;
    const std::string folder = WorkInFreshFolder("failure-box");
    if (folder.empty()) return 1;
    const std::string base = "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/site-";
    std::vector<std::string> sites;
    {
        std::ofstream list("websites.txt", std::ios::binary);
        for (int i = 0; i < count; ++i) {
            sites.push_back(base + std::to_string(i));
            list << sites.back() << '\n';
        }
    }

    NullObserver observer;
    const Clock::time_point corePassStart = Clock::now();
    const size_t failed = RunSearchPass(sites, DownloadPages({}), observer).failed.size();
    const double corePass = Since(corePassStart);

    BoxWatch watch;
    const Clock::time_point start = Clock::now();
    FR* frame = new FR;  // runs the first pass; its failure list follows as the window shows
    frame->Show();
    wxTheApp->Yield(true);
    frame->Destroy();
    wxTheApp->Yield(true);
    if (!watch.onScreen) {
        std::fprintf(stderr, "failure_box_timing: the failure list never showed\n");
        return 1;
    }
    const double whole = std::chrono::duration<double>(*watch.onScreen - start).count();
    const double showing = std::chrono::duration<double>(*watch.onScreen - *watch.entered).count();
    std::printf("sites %d, failed in the core pass %zu, lines in the list %zu\n", count, failed,
                watch.lines);
    std::printf("core pass alone            %.3f s\n", corePass);
    std::printf("window start to list shown %.3f s\n", whole);
    std::printf("list after the pass        %.3f s (goal: under 2 s)\n", whole - corePass);
    std::printf("  of which showing it      %.3f s\n", showing);

    std::filesystem::current_path("/");
    std::filesystem::remove_all(folder);
    wxTheApp->OnExit();
    wxEntryCleanup();
    return 0;
}
