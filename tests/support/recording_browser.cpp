/*
 * Makes a private temporary directory holding an xdg-open shell script that appends its arguments
 * to a log. It puts that script's bin directory first on PATH, points both XDG data variables at
 * an empty share directory, and undoes all of it on destruction. Calls rereads the log each time,
 * and WaitForCalls polls it until enough lines exist or time runs out.
 */
#include "tests/support/recording_browser.h"

#include <stdlib.h>

#include <fstream>
#include <thread>

#include "tests/support/temp_dir_test.h"

namespace {

std::optional<std::string> GetEnv(const char* name) {
    const char* value = ::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

void RestoreEnv(const char* name, const std::optional<std::string>& value) {
    if (value) {
        ::setenv(name, value->c_str(), 1);
    } else {
        ::unsetenv(name);
    }
}

}  // namespace

RecordingBrowser::RecordingBrowser() {
    std::string pattern = (std::filesystem::temp_directory_path() / "varnwatch-browser-XXXXXX");
    // mkdtemp replaces the trailing XXXXXX in place, so pattern ends up naming the created
    // directory.
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    m_dir = pattern;
    m_log = m_dir / "calls.log";
    const std::filesystem::path script = m_dir / "bin" / "xdg-open";
    std::filesystem::create_directories(script.parent_path());
    std::filesystem::create_directories(m_dir / "share");
    // One line per call: the arguments joined by a tab, so a split address would show.
    WriteBytes(script, "#!/bin/sh\nIFS='\t'\nprintf '%s\\n' \"$*\" >> '" + m_log.string() + "'\n");
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);

    m_oldPath = GetEnv("PATH");
    m_oldDataDirs = GetEnv("XDG_DATA_DIRS");
    m_oldDataHome = GetEnv("XDG_DATA_HOME");
    // When PATH is unset, /usr/bin:/bin goes behind the script's directory, so the variable never
    // holds the script's directory alone.
    const std::string path = (m_dir / "bin").string() + ":" + m_oldPath.value_or("/usr/bin:/bin");
    ::setenv("PATH", path.c_str(), 1);
    ::setenv("XDG_DATA_DIRS", (m_dir / "share").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (m_dir / "share").c_str(), 1);
}

RecordingBrowser::~RecordingBrowser() {
    RestoreEnv("PATH", m_oldPath);
    RestoreEnv("XDG_DATA_DIRS", m_oldDataDirs);
    RestoreEnv("XDG_DATA_HOME", m_oldDataHome);
    std::error_code ignored;
    // Removal errors are swallowed through the error_code overload, so the destructor does not
    // throw over a leftover file.
    std::filesystem::remove_all(m_dir, ignored);
}

std::vector<std::string> RecordingBrowser::Calls() const {
    std::vector<std::string> calls;
    std::ifstream in(m_log);
    for (std::string line; std::getline(in, line);) calls.push_back(line);
    return calls;
}

std::vector<std::string> RecordingBrowser::WaitForCalls(size_t count,
                                                        std::chrono::milliseconds limit) const {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    std::vector<std::string> calls = Calls();
    // Polls every 20 milliseconds. At the deadline it returns whatever is logged, which may be
    // fewer than count lines.
    while (calls.size() < count && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        calls = Calls();
    }
    return calls;
}
