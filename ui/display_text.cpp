#include "ui/display_text.h"

#include <wx/strconv.h>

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
