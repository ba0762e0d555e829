// Times how long the main window goes without answering: the largest gap between two
// calls of a 5 ms GLib timeout on the window's main loop, for the idle window and during
// unchanged passes started as F5 starts them. The sites come one a line on standard input
// (from bench/page_server); the window's first pass stores their items, so every pass
// measured after it compares every page and changes nothing. Needs a display (run it
// under xvfb-run -a).
//
// Prints one line per run, "idle GAP_MS" or "pass GAP_MS SECONDS", then
//   median_idle_ms   the idle window's largest gap, median of the runs
//   median_pass_ms   a pass's largest gap, median of the runs
//
// Usage: window_answer_timing [--runs RUNS] [--idle-seconds S] < sites.txt   (default 5, 2)
#include <glib.h>
#include <stdlib.h>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/init.h>
#include <wx/timer.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "app/main_frame.h"
#include "bench/dismiss_dialogs.h"
#include "bench/window_bench_start.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr unsigned kProbeMilliseconds = 5;

double Milliseconds(Clock::duration span) {
    return std::chrono::duration<double, std::milli>(span).count();
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// The probe: a GLib timeout on the main context the toolkit's loop runs, as a repaint or
// a key press would be dispatched there.
struct Probe {
    Clock::time_point last;
    Clock::duration largest{};
    std::function<bool()> done;  // asked on every call; ends the loop when true
    wxEventLoopBase* loop = nullptr;

    static gboolean Call(gpointer data) {
        auto* probe = static_cast<Probe*>(data);
        const Clock::time_point now = Clock::now();
        probe->largest = std::max(probe->largest, now - probe->last);
        probe->last = now;
        if (probe->done()) {
            probe->loop->ScheduleExit();
            return G_SOURCE_REMOVE;
        }
        return G_SOURCE_CONTINUE;
    }
};

// Runs the window's event loop with the probe until `done`; returns the largest gap.
double LargestGap(std::function<bool()> done, const std::function<void()>& start) {
    wxGUIEventLoop loop;
    Probe probe;
    probe.done = std::move(done);
    probe.loop = &loop;
    probe.last = Clock::now();
    g_timeout_add(kProbeMilliseconds, &Probe::Call, &probe);
    wxTheApp->CallAfter([&start, &probe] {
        probe.last = Clock::now();
        start();
    });
    loop.Run();
    return Milliseconds(probe.largest);
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 5;
    double idleSeconds = 2;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) {
            runs = std::max(1, std::atoi(argv[++i]));
        } else if (std::strcmp(argv[i], "--idle-seconds") == 0 && i + 1 < argc) {
            idleSeconds = std::max(0.1, std::atof(argv[++i]));
        }
    }
    std::string sites;
    for (std::string line; std::getline(std::cin, line);) sites += line + '\n';

    if (!StartToolkit("window_answer_timing", argv)) return 1;
    const std::string folder = WorkInFreshFolder("window-answer");
    if (folder.empty()) return 1;
    std::ofstream("websites.txt", std::ios::binary) << sites;

    std::vector<double> idle, passes;
    {
        DismissDialogs dialogs;
        FR* frame = new FR;  // its first pass stores every page
        frame->Show();
        wxTheApp->Yield(true);
        for (int run = 1; run <= runs; ++run) {
            const Clock::time_point until =
                Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                   std::chrono::duration<double>(idleSeconds));
            idle.push_back(LargestGap([until] { return Clock::now() >= until; }, [] {}));
            std::printf("idle %.1f\n", idle.back());
            std::fflush(stdout);

            const Clock::time_point begun = Clock::now();
            bool started = false;
            passes.push_back(LargestGap(
                [frame, &started] { return started && !frame->Schedule().PassRunning(); },
                [frame, &started] {
                    frame->Search();
                    started = true;
                }));
            std::printf("pass %.1f %.2f\n", passes.back(),
                        std::chrono::duration<double>(Clock::now() - begun).count());
            std::fflush(stdout);
        }
        if (dialogs.dismissed > 0) {
            std::fprintf(stderr, "window_answer_timing: %d dialogs dismissed (failures?)\n",
                         dialogs.dismissed);
        }
        delete frame;
    }
    std::printf("median_idle_ms %.1f\nmedian_pass_ms %.1f\n", Median(idle), Median(passes));
    std::filesystem::current_path("/");
    std::filesystem::remove_all(folder);
    wxTheApp->OnExit();
    wxEntryCleanup();
    return 0;
}
