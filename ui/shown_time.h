// Times as a German reader writes them: "15.12.2026, 21:00".
#pragma once

#include <wx/string.h>

#include <chrono>
#include <string_view>

// A time as history.txt keeps it ("2026-12-15 21:00:21"), shown to the minute. A text of
// any other shape shows as it stands.
wxString ShownTime(std::string_view stored);
wxString ShownTime(std::chrono::system_clock::time_point time);
