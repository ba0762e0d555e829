#include "ui/display_text.h"

#include <wx/strconv.h>

#include "watch/readable_text.h"

static const wxMBConvUTF8& LosslessUtf8() {
    static const wxMBConvUTF8 conversion(wxMBConvUTF8::MAP_INVALID_UTF8_TO_PUA);
    return conversion;
}

// Where the conversion puts a byte that is not UTF-8: byte b becomes this plus b.
constexpr wxUint32 kByteCharacters = 0x100000;

wxString BytesToDisplay(const std::string& bytes) {
    wxString text(bytes.data(), LosslessUtf8(), bytes.size());
    // A zero byte is valid UTF-8, but the controls end their text at it; carried as the
    // private-use character of byte 0 it survives, and converts back to a zero byte.
    if (bytes.find('\0') != std::string::npos) {
        text.Replace(wxString(wxUniChar(0)), wxString(wxUniChar(kByteCharacters)));
    }
    return text;
}

std::string DisplayToBytes(const wxString& text) {
    const wxScopedCharBuffer buffer = text.mb_str(LosslessUtf8());
    return std::string(buffer.data(), buffer.length());
}

wxString ItemToDisplay(std::string_view bytes) {
    wxString text = wxString::FromUTF8(ReadableText(bytes));
    // FromUTF8 takes the whole string, a zero included; the controls would end there.
    text.Replace(wxString(wxUniChar(0)), wxString(wxUniChar(0xFFFD)));
    if (text.length() > kMaxShownItemCharacters) {
        text.Truncate(kMaxShownItemCharacters);
        text += wxUniChar(0x2026);
    }
    return text;
}
