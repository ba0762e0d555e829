#include "ui/marked_text.h"

#include <gtk/gtk.h>
#include <wx/font.h>
#include <wx/stattext.h>

#include <string>

#include "watch/word_diff.h"

namespace {

// GLib's own escaping: besides "<", "&" and quotes it writes control characters as
// references that the markup parser takes back, where a raw one would void the markup.
wxString EscapedForMarkup(const wxString& text) {
    const wxScopedCharBuffer utf8 = text.utf8_str();
    gchar* escaped = g_markup_escape_text(utf8.data(), static_cast<gssize>(utf8.length()));
    wxString result = wxString::FromUTF8(escaped);
    g_free(escaped);
    return result;
}

bool ParsesAsMarkup(const wxString& markup) {
    const wxScopedCharBuffer utf8 = markup.utf8_str();
    return pango_parse_markup(utf8.data(), static_cast<int>(utf8.length()), 0, nullptr, nullptr,
                              nullptr, nullptr);
}

// Greedy line breaking: a blank becomes a line feed where the line up to the next word
// would be wider than `maxWidth`.
wxString WrapPlain(const wxString& plain, const std::function<int(const wxString&)>& widthOf,
                   int maxWidth) {
    wxString wrapped = plain;
    const int blankWidth = widthOf(wxS(" "));
    int lineWidth = 0;
    size_t lastBlank = wxString::npos;
    for (size_t start = 0; start < wrapped.length();) {
        const size_t end = wrapped.find_first_of(wxS(" \n"), start);
        const size_t wordEnd = end == wxString::npos ? wrapped.length() : end;
        const int wordWidth = widthOf(wrapped.substr(start, wordEnd - start));
        const int wanted = lineWidth == 0 && lastBlank == wxString::npos
                               ? wordWidth
                               : lineWidth + blankWidth + wordWidth;
        if (lastBlank != wxString::npos && wanted > maxWidth) {
            wrapped[lastBlank] = '\n';
            lineWidth = wordWidth;
        } else {
            lineWidth = wanted;
        }
        lastBlank = wxString::npos;
        if (wordEnd == wrapped.length()) break;
        if (wrapped[wordEnd] == '\n') {
            lineWidth = 0;
        } else {
            lastBlank = wordEnd;
        }
        start = wordEnd + 1;
    }
    return wrapped;
}

}  // namespace

void MarkedText::Add(const wxString& text, bool marked) {
    if (text.empty()) return;
    if (!m_stretches.empty() && m_stretches.back().marked == marked) {
        m_stretches.back().text += text;
    } else {
        m_stretches.push_back({text, marked});
    }
}

MarkedText& MarkedText::operator+=(const MarkedText& other) {
    for (const MarkedStretch& stretch : other.m_stretches) Add(stretch.text, stretch.marked);
    return *this;
}

wxString MarkedText::Plain() const {
    wxString plain;
    for (const MarkedStretch& stretch : m_stretches) plain += stretch.text;
    return plain;
}

wxString MarkedText::Markup() const {
    wxString markup;
    for (const MarkedStretch& stretch : m_stretches) {
        const wxString escaped = EscapedForMarkup(stretch.text);
        markup += stretch.marked ? wxS("<b>") + escaped + wxS("</b>") : escaped;
    }
    // Escaped text always parses; should it not, the text shows unmarked rather than
    // not at all.
    return ParsesAsMarkup(markup) ? markup : EscapedForMarkup(Plain());
}

MarkedText MarkedText::Wrapped(const std::function<int(const wxString&)>& widthOf,
                               int maxWidth) const {
    const wxString wrapped = WrapPlain(Plain(), widthOf, maxWidth);
    // Only blanks turned into line feeds: every stretch keeps its length.
    MarkedText result;
    size_t at = 0;
    for (const MarkedStretch& stretch : m_stretches) {
        result.Add(wrapped.substr(at, stretch.text.length()), stretch.marked);
        at += stretch.text.length();
    }
    return result;
}

std::pair<MarkedText, MarkedText> MarkChangedWords(const wxString& before, const wxString& now) {
    const std::string beforeBytes = before.utf8_string(), nowBytes = now.utf8_string();
    const WordChanges changes = ChangedWords(beforeBytes, nowBytes);
    const auto marked = [](const std::vector<MarkedPiece>& pieces) {
        MarkedText text;
        for (const MarkedPiece& piece : pieces) {
            text.Add(wxString::FromUTF8(piece.text.data(), piece.text.size()), piece.changed);
        }
        return text;
    };
    return {marked(changes.before), marked(changes.now)};
}

void SetMarkedLabel(wxStaticText* label, const MarkedText& text, int wrapWidth) {
    MarkedText shown = text;
    if (wrapWidth >= 0) {
        // Measured in bold throughout: a line never comes out wider than the width.
        wxFont bold = label->GetFont();
        bold.MakeBold();
        shown = text.Wrapped(
            [&](const wxString& piece) {
                int width = 0, height = 0;
                label->GetTextExtent(piece, &width, &height, nullptr, nullptr, &bold);
                return width;
            },
            wrapWidth);
    }
    // As text first, so that the toolkit knows the label's text with an "&" as itself;
    // then the markup straight to the label, where no "&" can become a mnemonic.
    label->SetLabelText(shown.Plain());
    gtk_label_set_markup(GTK_LABEL(label->m_widget), shown.Markup().utf8_str());
    label->InvalidateBestSize();
}
