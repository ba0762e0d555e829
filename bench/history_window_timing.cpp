// Times opening the history window on a history.txt of COUNT lines, in the real windows.
// The main window lists no site, so its first pass shows nothing; history.txt holds
// COUNT lines of changes, each with texts of about 60 bytes. The window is then opened
// as Ctrl+H opens it, RUNS times for each COUNT. Needs a display (run it under
// xvfb-run -a, or tests/support/with-display.sh).
//
// Prints, from asking for the window:
//   shown    it is made, its lists filled and mapped (the call returned)
//   answers  an event queued right after it was handled: the toolkit has done all the
//            work the new window gave it, and the program answers again
// then the medians for every COUNT.
//
// Usage: history_window_timing [--runs RUNS] [COUNT...]     (default: 5 runs of 100 and 10000)
#include <stdlib.h>
#include <wx/app.h>
#include <wx/dataview.h>
#include <wx/evtloop.h>
#include <wx/init.h>
#include <wx/timer.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "app/main_frame.h"
#include "bench/window_bench_start.h"
#include "ui/history_window.h"
#include "watch/history_log.h"

namespace {

using Clock = std::chrono::steady_clock;

double Between(Clock::time_point start, Clock::time_point end) {
    return std::chrono::duration<double>(end - start).count();
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

void WriteHistoryFile(int count) {
    std::string text;
    for (int i = 1; i <= count; ++i) {
        const std::string n = std::to_string(i);
        text +=
            FormatHistoryLine({"2024-05-01 12:00:00", "http://example.org/page/" + n, 17,
                               "preis " + n + " euro, lieferung in 3 tagen, nur solange vorrat",
                               "preis " + n + "9 euro, lieferung in 5 tagen, nur solange vorrat"}) +
            '\n';
    }
    std::ofstream(kHistoryFile, std::ios::binary) << text;
}

HistoryWindow* OpenWindow() {
    for (wxWindow* window : wxTopLevelWindows) {
        if (auto* history = dynamic_cast<HistoryWindow*>(window)) return history;
    }
    return nullptr;
}

struct Opening {
    double shown, answers;
    unsigned rows;
};

std::optional<Opening> OpenHistory(FR* frame) {
    wxGUIEventLoop loop;
    std::optional<Clock::time_point> answered;
    wxTimer watchdog;
    watchdog.Bind(wxEVT_TIMER, [&loop](wxTimerEvent&) { loop.ScheduleExit(); });

    const Clock::time_point start = Clock::now();
    frame->History().ShowWindow();
    const Clock::time_point shown = Clock::now();
    frame->CallAfter([&answered, &loop] {
        answered = Clock::now();
        loop.ScheduleExit();
    });
    watchdog.StartOnce(120'000);
    loop.Run();
    watchdog.Stop();
    HistoryWindow* window = OpenWindow();
    if (!answered || window == nullptr) {
        std::fprintf(stderr, "history_window_timing: the program never answered\n");
        return std::nullopt;
    }
    auto* list = wxDynamicCast(wxWindow::FindWindowByName("history", window), wxDataViewCtrl);
    const unsigned rows =
        list == nullptr || !window->IsShownOnScreen()
            ? 0
            : static_cast<wxDataViewVirtualListModel*>(list->GetModel())->GetCount();
    window->Destroy();
    while (OpenWindow() != nullptr) wxTheApp->Yield(true);
    return Opening{Between(start, shown), Between(start, *answered), rows};
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 5;
    std::vector<int> counts;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) {
            runs = std::max(1, std::atoi(argv[++i]));
        } else {
            counts.push_back(std::max(1, std::atoi(argv[i])));
        }
    }
    if (counts.empty()) counts = {100, 10000};

    if (!StartToolkit("history_window_timing", argv)) return 1;
    const std::string folder = WorkInFreshFolder("history-window");
    if (folder.empty()) return 1;

    int status = 0;
    {
        FR* frame = new FR;  // no site listed: its first pass shows nothing
        frame->Show();
        wxTheApp->Yield(true);
        std::printf("%-8s %-4s %8s %8s\n", "lines", "run", "shown", "answers");
        std::vector<double> answersByCount;
        for (const int count : counts) {
            WriteHistoryFile(count);
            std::vector<double> shown, answers;
            for (int run = 1; run <= runs && status == 0; ++run) {
                const std::optional<Opening> opening = OpenHistory(frame);
                if (!opening || opening->rows != static_cast<unsigned>(count)) {
                    std::fprintf(stderr, "history_window_timing: %u rows on screen, not %d\n",
                                 opening ? opening->rows : 0u, count);
                    status = 1;
                    break;
                }
                std::printf("%-8d %-4d %7.3fs %7.3fs\n", count, run, opening->shown,
                            opening->answers);
                std::fflush(stdout);
                shown.push_back(opening->shown);
                answers.push_back(opening->answers);
            }
            if (status != 0) break;
            std::printf("median %d lines: shown %.3f s, answers %.3f s\n", count, Median(shown),
                        Median(answers));
            answersByCount.push_back(Median(answers));
        }
        if (status == 0 && answersByCount.size() >= 2) {
            std::printf("answers, %d lines against %d: %.2f times\n", counts.back(), counts.front(),
                        answersByCount.back() / answersByCount.front());
        }
        frame->Destroy();
        wxTheApp->Yield(true);
    }

    std::filesystem::current_path("/");
    std::filesystem::remove_all(folder);
    wxTheApp->OnExit();
    wxEntryCleanup();
    return status;
}
