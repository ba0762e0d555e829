// Hands out the lines of a text one after the other, without a list of them all: an
// item file of a big page holds millions of lines. A line ends at a line feed, at a
// carriage return followed by a line feed or at a lone carriage return; a last line
// without an end still counts, and a text that ends with a line end has no empty line
// after it.
#pragma once

#include <string_view>

#include "net/byte_search.h"

class LineCursor {
public:
    explicit LineCursor(std::string_view text) : m_text(text) {}

    // False once every line was handed out.
    bool Next(std::string_view& line) {
        if (m_at == m_text.size()) return false;
        const char* const begin = m_text.data() + m_at;
        const char* const end = m_text.data() + m_text.size();
        const char* const lineEnd = FindFirstOf<'\n', '\r'>(begin, end);
        line = std::string_view(begin, static_cast<size_t>(lineEnd - begin));
        m_at = static_cast<size_t>(lineEnd - m_text.data());
        if (lineEnd == end) return true;
        m_at += lineEnd + 1 < end && lineEnd[0] == '\r' && lineEnd[1] == '\n' ? 2 : 1;
        return true;
    }

private:
    std::string_view m_text;
    size_t m_at = 0;
};
