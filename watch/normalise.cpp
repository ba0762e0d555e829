#include "watch/normalise.h"

void LowerAsciiLetters(std::string& text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
}

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    if (from.empty()) return;
    size_t at = text.find(from);
    if (at == std::string::npos) return;
    std::string result;
    result.reserve(text.size());
    size_t done = 0;
    for (; at != std::string::npos; at = text.find(from, done)) {
        result.append(text, done, at - done);
        result.append(to);
        done = at + from.size();
    }
    result.append(text, done, std::string::npos);
    text.swap(result);
}

std::string NormaliseItem(std::string item) {
    // Most items hold none of what the steps look for.
    if (item.find_first_of("\n\r&\xdc") == std::string::npos) return item;
    static constexpr std::string_view kSteps[][2] = {
        {"\n", ""},      {"\r", ""},       {"&amp;", "&"},    {"&#124;", "|"},
        {"&nbsp;", " "}, {"&uuml;", "ue"}, {"&ouml;", "oe"},  {"&auml;", "ae"},
        {"&lt;", "<"},   {"&gt;", ">"},    {"&szlig;", "ss"}, {"\xdc", "U"},
    };
    for (const auto& step : kSteps) ReplaceAll(item, step[0], step[1]);
    return item;
}
