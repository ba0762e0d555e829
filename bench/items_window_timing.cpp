// Times opening the items window on a site with a large item file, in the real windows.
// The main window lists one site, on a closed loopback port, so that its first pass
// fails at once (its failure list is dismissed unseen); the site's item file holds COUNT
// lines "1item number N ...", 60 bytes each. The items window is then opened as the
// items button opens it, RUNS times for each COUNT. Needs a display (run it under
// xvfb-run -a, or tests/support/with-display.sh).
//
// Prints, from creating the window, with the program's own event loop running after Show:
//   filled   the window is made and its list filled (its constructor returned)
//   shown    Show returned: the window is mapped, with its list filled
//   drawn    the window's panel was first painted: the frame is on screen
//   answers  an event queued right after Show was handled: the toolkit has done all the
//            work the new window gave it, and the program answers again
//   tick     the first tick of a 10 ms timer started right after Show; timers run at
//            the priority of mouse and keyboard input
//   stall    the longest gap between two ticks, from Show until answers: the longest a
//            click in that time would have waited
//   closing  from the close request until the window is gone: its ticks are written back
//            and its list is emptied
// then the medians for every COUNT. The goals: at most 1.3 s to show and to answer, and
// closing no slower than showing.
//
// Usage: items_window_timing [--runs RUNS] [COUNT...]     (default: 3 runs of 500 and 50000)
#include <stdlib.h>
#include <wx/app.h>
#include <wx/checklst.h>
#include <wx/dcclient.h>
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
#include "bench/closed_port.h"
#include "bench/dismiss_dialogs.h"
#include "bench/window_bench_start.h"
#include "res/varn_icon.h"
#include "ui/items_window.h"
#include "watch/item_file.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr size_t kLineBytes = 60;  // newline included: 50,000 lines make a 3 MB file
// Ticks of a timer, which runs at the priority of mouse and keyboard input: the longest
// gap between two of them is the longest a click would have waited.
constexpr int kTickMilliseconds = 10;

double Between(Clock::time_point start, Clock::time_point end) {
    return std::chrono::duration<double>(end - start).count();
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

void WriteItemFile(const std::string& site, int count) {
    std::string text;
    text.reserve(static_cast<size_t>(count) * kLineBytes);
    for (int i = 1; i <= count; ++i) {
        std::string line = "1item number " + std::to_string(i) +
                           " of the benchmark page, a line of ordinary text here";
        line.resize(kLineBytes - 1, '.');
        text += line + '\n';
    }
    std::ofstream(ItemFileName(site), std::ios::binary) << text;
}

struct Opening {
    double filled, shown, drawn, answers, firstTick, longestStall, closing;
    unsigned lines;
};

bool IsOpen(wxWindow* window) {
    return std::find(wxTopLevelWindows.begin(), wxTopLevelWindows.end(), window) !=
           wxTopLevelWindows.end();
}

// Opens the items window of `site` as the items button does, runs the program's event
// loop until an event queued right after Show has been handled, then closes the window.
std::optional<Opening> OpenItemsWindow(FR* frame, const std::string& site) {
    wxGUIEventLoop loop;
    std::optional<Clock::time_point> answered, drawn, firstTick;
    Clock::time_point lastTick;
    double longestStall = 0;
    wxTimer ticks, watchdog;
    ticks.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        const Clock::time_point now = Clock::now();
        if (!firstTick) firstTick = now;
        longestStall = std::max(longestStall, Between(lastTick, now));
        lastTick = now;
    });
    watchdog.Bind(wxEVT_TIMER, [&loop](wxTimerEvent&) { loop.ScheduleExit(); });

    const Clock::time_point start = Clock::now();
    SS* items = new SS(frame, frame->m_messages, wxString::FromUTF8(site), frame->Passes());
    const Clock::time_point filled = Clock::now();
    wxWindow* panel = items->FindWindowByName("panel", items);
    if (panel != nullptr) {
        panel->Bind(wxEVT_PAINT, [panel, &drawn](wxPaintEvent& event) {
            wxPaintDC dc(panel);
            if (!drawn) drawn = Clock::now();
            event.Skip();
        });
    }
    items->Show();
    items->SetIcon(VarnIcon());
    const Clock::time_point shown = Clock::now();
    lastTick = shown;
    items->CallAfter([&answered, &loop] {
        answered = Clock::now();
        loop.ScheduleExit();
    });
    ticks.Start(kTickMilliseconds);
    watchdog.StartOnce(120'000);
    loop.Run();
    ticks.Stop();
    watchdog.Stop();
    if (!answered || !firstTick || !drawn) {
        std::fprintf(stderr, "items_window_timing: the program never answered\n");
        return std::nullopt;
    }
    // Until the queued event, the stall still running then counts too.
    longestStall = std::max(longestStall, Between(lastTick, *answered));
    auto* list = wxDynamicCast(wxWindow::FindWindowByName("listBox", items), wxCheckListBox);
    const unsigned lines = list == nullptr || !items->IsShownOnScreen() ? 0 : list->GetCount();

    const Clock::time_point closing = Clock::now();
    items->Close(true);
    const Clock::time_point giveUp = closing + std::chrono::seconds(120);
    while (IsOpen(items) && Clock::now() < giveUp) wxTheApp->Yield(true);
    const Clock::time_point closed = Clock::now();
    return Opening{Between(start, filled),     Between(start, shown),
                   Between(start, *drawn),     Between(start, *answered),
                   Between(start, *firstTick), longestStall,
                   Between(closing, closed),   lines};
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 3;
    std::vector<int> counts;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) {
            runs = std::max(1, std::atoi(argv[++i]));
        } else {
            counts.push_back(std::max(1, std::atoi(argv[i])));
        }
    }
    if (counts.empty()) counts = {500, 50000};

    if (!StartToolkit("items_window_timing", argv)) return 1;
    const std::string folder = WorkInFreshFolder("items-window");
    if (folder.empty()) return 1;
    const std::string site = "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/items";
    std::ofstream("websites.txt", std::ios::binary) << site << '\n';

    int status = 0;
    {
        DismissDialogs dialogs;
        FR* frame = new FR;  // its first pass fails on the closed port
        frame->Show();
        wxTheApp->Yield(true);
        std::printf("%-8s %-4s %8s %8s %8s %8s %8s %8s %8s\n", "items", "run", "filled", "shown",
                    "drawn", "answers", "tick", "stall", "closing");
        for (const int count : counts) {
            WriteItemFile(site, count);
            std::vector<double> shown, drawn, answers, stall, closing;
            for (int run = 1; run <= runs && status == 0; ++run) {
                const std::optional<Opening> opening = OpenItemsWindow(frame, site);
                if (!opening || opening->lines != static_cast<unsigned>(count)) {
                    std::fprintf(stderr, "items_window_timing: %u lines on screen, not %d\n",
                                 opening ? opening->lines : 0u, count);
                    status = 1;
                    break;
                }
                std::printf("%-8d %-4d %7.3fs %7.3fs %7.3fs %7.3fs %7.3fs %7.3fs %7.3fs\n", count,
                            run, opening->filled, opening->shown, opening->drawn, opening->answers,
                            opening->firstTick, opening->longestStall, opening->closing);
                std::fflush(stdout);
                shown.push_back(opening->shown);
                drawn.push_back(opening->drawn);
                answers.push_back(opening->answers);
                stall.push_back(opening->longestStall);
                closing.push_back(opening->closing);
            }
            if (status != 0) break;
            std::printf(
                "median %d items: shown %.3f s, drawn %.3f s, answers %.3f s, longest "
                "stall %.3f s, closed %.3f s (goal: show and answer within 1.3 s, close no "
                "slower than shown)\n",
                count, Median(shown), Median(drawn), Median(answers), Median(stall),
                Median(closing));
        }
        std::printf("dialogs dismissed: %d (the first pass's failure list)\n", dialogs.dismissed);
        frame->Destroy();
        wxTheApp->Yield(true);
    }

    std::filesystem::current_path("/");
    std::filesystem::remove_all(folder);
    wxTheApp->OnExit();
    wxEntryCleanup();
    return status;
}
