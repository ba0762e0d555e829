// Hands out the lines of a text one after the other, without a list of them all: an
// item file of a big page holds millions of lines. A line ends at a line feed, at a
// carriage return followed by a line feed or at a lone carriage return; a last line
// without an end still counts, and a text that ends with a line end has no empty line
// after it.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "watch/byte_scan.h"

class LineCursor {
public:
    explicit LineCursor(std::string_view text) : m_text(text) {}

    // False once every line was handed out.
    bool Next(std::string_view& line) {
        if (m_at == m_text.size()) return false;
        const size_t lineEnd = LineEndFrom(m_at);
        line = m_text.substr(m_at, lineEnd - m_at);
        m_at = lineEnd;
        if (lineEnd == m_text.size()) return true;
        const bool crLf =
            lineEnd + 1 < m_text.size() && m_text[lineEnd] == '\r' && m_text[lineEnd + 1] == '\n';
        m_at += crLf ? 2 : 1;
        return true;
    }

    // The text from the next line on, and a step past its first `bytes`, for a reader
    // that knows where a line it recognises ends without looking for a line break. The
    // step must end where a line begins.
    std::string_view Rest() const {
        return std::string_view(m_text.data() + m_at, m_text.size() - m_at);
    }
    void Skip(size_t bytes) { m_at += bytes; }

private:
    static constexpr size_t kWindowBytes = 64;

    std::string_view m_text;
    size_t m_at = 0;
    // The line breaks among the bytes from m_windowAt up to m_windowEnd, bit i for the
    // byte at m_windowAt + i. Lines are mostly shorter than the window, so one look at
    // its bytes serves the ends of several.
    size_t m_windowAt = 0;
    size_t m_windowEnd = 0;
    uint64_t m_window = 0;

    // Where the line beginning at `at` ends: its line break, or the text's end.
    size_t LineEndFrom(size_t at) {
        for (;;) {
            if (at >= m_windowEnd) {
                if (at == m_text.size()) return at;
                LookAt(at);
            }
            const uint64_t ahead = m_window >> (at - m_windowAt);
            if (ahead != 0) return at + static_cast<size_t>(std::countr_zero(ahead));
            at = m_windowEnd;
        }
    }

    void LookAt(size_t at) {
        const size_t left = m_text.size() - at;
        m_windowAt = at;
        if (left >= kWindowBytes) {
            m_windowEnd = at + kWindowBytes;
            m_window = byte_scan::Matches64<'\n', '\r'>(m_text.data() + at);
            return;
        }
        // The text's last bytes, in a copy with zeros behind them.
        char copy[kWindowBytes] = {};
        std::memcpy(copy, m_text.data() + at, left);
        m_windowEnd = m_text.size();
        m_window = byte_scan::Matches64<'\n', '\r'>(copy);
    }
};
