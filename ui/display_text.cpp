#include "ui/display_text.h"

#include <wx/strconv.h>

static const wxMBConvUTF8& LosslessUtf8() {
    static const wxMBConvUTF8 conversion(wxMBConvUTF8::MAP_INVALID_UTF8_TO_PUA);
    return conversion;
}

wxString BytesToDisplay(const std::string& bytes) {
    return wxString(bytes.data(), LosslessUtf8(), bytes.size());
}

std::string DisplayToBytes(const wxString& text) {
    const wxScopedCharBuffer buffer = text.mb_str(LosslessUtf8());
    return std::string(buffer.data(), buffer.length());
}
