#include "ui/display_text.h"

#include "watch/readable_text.h"

namespace {

// Where a byte that is not shown as text travels: byte b becomes this plus b, a
// private-use character that every control keeps.
constexpr wxUint32 kByteCharacters = 0x100000;

bool IsByteCharacter(wxUint32 code_point) {
    return code_point >= kByteCharacters && code_point <= kByteCharacters + 0xFF;
}

wxUint32 DecodeUtf8(std::string_view sequence) {
    const auto byte = [&](size_t i) {
        return static_cast<wxUint32>(static_cast<unsigned char>(sequence[i]));
    };
    switch (sequence.size()) {
        case 1:
            return byte(0);
        case 2:
            return (byte(0) & 0x1F) << 6 | (byte(1) & 0x3F);
        case 3:
            return (byte(0) & 0x0F) << 12 | (byte(1) & 0x3F) << 6 | (byte(2) & 0x3F);
        default:
            return (byte(0) & 0x07) << 18 | (byte(1) & 0x3F) << 12 | (byte(2) & 0x3F) << 6 |
                   (byte(3) & 0x3F);
    }
}

void AppendUtf8(std::string& out, wxUint32 code_point) {
    if (code_point < 0x80) {
        out += static_cast<char>(code_point);
    } else if (code_point < 0x800) {
        out += static_cast<char>(0xC0 | (code_point >> 6));
        out += static_cast<char>(0x80 | (code_point & 0x3F));
    } else if (code_point < 0x10000) {
        out += static_cast<char>(0xE0 | (code_point >> 12));
        out += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code_point & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code_point >> 18));
        out += static_cast<char>(0x80 | ((code_point >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code_point & 0x3F));
    }
}

}  // namespace

wxString BytesToDisplay(const std::string& bytes) {
    wxString text;
    text.reserve(bytes.size());
    const std::string_view all(bytes);
    size_t at = 0;
    while (at < bytes.size()) {
        const size_t length = Utf8SequenceLength(all.substr(at));
        const wxUint32 code_point = length == 0 ? 0 : DecodeUtf8(all.substr(at, length));
        // A zero ends a control's text, and a character that stands for a byte would come
        // back as that byte: both travel as bytes, like everything that is not UTF-8.
        if (length == 0 || code_point == 0 || IsByteCharacter(code_point)) {
            const size_t carried = length == 0 ? 1 : length;
            for (size_t i = 0; i < carried; ++i) {
                text += wxUniChar(kByteCharacters + static_cast<unsigned char>(bytes[at + i]));
            }
            at += carried;
            continue;
        }
        text += wxUniChar(code_point);
        at += length;
    }
    return text;
}

std::string DisplayToBytes(const wxString& text) {
    std::string bytes;
    bytes.reserve(text.length());
    for (const wxUniChar c : text) {
        const wxUint32 code_point = c.GetValue();
        if (IsByteCharacter(code_point)) {
            bytes += static_cast<char>(code_point - kByteCharacters);
        } else {
            AppendUtf8(bytes, code_point);
        }
    }
    return bytes;
}

wxString ItemToDisplay(std::string_view bytes) {
    const ReadablePrefix shown = ReadableTextPrefix(bytes, kMaxShownItemCharacters);
    wxString text = wxString::FromUTF8(shown.text);
    // FromUTF8 takes the whole string, a zero included; the controls would end there.
    text.Replace(wxString(wxUniChar(0)), wxString(wxUniChar(0xFFFD)));
    if (shown.cut) text += wxUniChar(0x2026);
    return text;
}
