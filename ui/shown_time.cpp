#include "ui/shown_time.h"

#include "watch/history_log.h"

namespace {

bool HasStoredShape(std::string_view text) {
    constexpr std::string_view shape = "0000-00-00 00:00:00";
    if (text.size() != shape.size()) return false;
    for (size_t i = 0; i < shape.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        if (shape[i] == '0' ? !digit : text[i] != shape[i]) return false;
    }
    return true;
}

}  // namespace

wxString ShownTime(std::string_view stored) {
    if (!HasStoredShape(stored)) return wxString::FromUTF8(stored.data(), stored.size());
    const auto part = [&](size_t at, size_t length) {
        return wxString::FromAscii(stored.data() + at, length);
    };
    return part(8, 2) + wxS(".") + part(5, 2) + wxS(".") + part(0, 4) + wxS(", ") + part(11, 5);
}

wxString ShownTime(std::chrono::system_clock::time_point time) {
    return ShownTime(LocalTimeText(time));
}
