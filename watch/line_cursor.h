// Hands out the lines of a text one after the other, without a list of them all: an
// item file of a big page holds millions of lines. A line ends at a line feed, at a
// carriage return followed by a line feed or at a lone carriage return; a last line
// without an end still counts, and a text that ends with a line end has no empty line
// after it.
#pragma once

#include <cstdint>
#include <cstring>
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

    // Hands out the next line when it is one byte (a flag) followed by `text`, which
    // holds no line break, and ends with a line feed: the line of an unchanged item,
    // taken without looking for its end.
    bool NextIfFlagAnd(std::string_view text, std::string_view& line) {
        const size_t left = m_text.size() - m_at;
        if (left < text.size() + 2) return false;
        const char* const begin = m_text.data() + m_at;
        if (begin[0] == '\n' || begin[0] == '\r' || begin[1 + text.size()] != '\n' ||
            !SameBytes(begin + 1, text.data(), text.size())) {
            return false;
        }
        line = std::string_view(begin, text.size() + 1);
        m_at += text.size() + 2;
        return true;
    }

private:
    std::string_view m_text;
    size_t m_at = 0;

    // Items are mostly a few words long: up to 16 bytes are compared as two words that
    // may overlap, without a call of the library.
    static bool SameBytes(const char* a, const char* b, size_t size) {
        if (size > 16) return std::memcmp(a, b, size) == 0;
        if (size >= 8) {
            using byte_search::Load;
            return ((Load(a) ^ Load(b)) | (Load(a + size - 8) ^ Load(b + size - 8))) == 0;
        }
        if (size >= 4) {
            return ((Load32(a) ^ Load32(b)) | (Load32(a + size - 4) ^ Load32(b + size - 4))) == 0;
        }
        for (size_t i = 0; i < size; ++i) {
            if (a[i] != b[i]) return false;
        }
        return true;
    }
    static uint32_t Load32(const char* at) {
        uint32_t word;
        std::memcpy(&word, at, sizeof word);
        return word;
    }
};
