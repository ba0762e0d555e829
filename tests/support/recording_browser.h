// Puts a recording xdg-open first on PATH and hides every desktop handler from GIO,
// so that the toolkit's "open in the browser" ends in our script, which writes each
// address it gets to a log. The environment is restored on destruction.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

class RecordingBrowser {
public:
    RecordingBrowser();
    ~RecordingBrowser();

    std::vector<std::string> Calls() const;
    // Waits, up to `limit`, until at least `count` calls are logged; xdg-open runs
    // as a separate process, so its log line arrives a moment after the call.
    std::vector<std::string> WaitForCalls(
        size_t count, std::chrono::milliseconds limit = std::chrono::milliseconds(5000)) const;

private:
    std::filesystem::path m_dir;
    std::filesystem::path m_log;
    std::optional<std::string> m_oldPath, m_oldDataDirs, m_oldDataHome;
};
