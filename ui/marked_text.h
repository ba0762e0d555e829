// Text in which some stretches stand out: the words that changed between what a position
// held before and what it holds now. Shown as markup, in which every character of the
// user's text is escaped.
#pragma once

#include <wx/string.h>

#include <functional>
#include <utility>
#include <vector>

class wxStaticText;

struct MarkedStretch {
    wxString text;
    bool marked = false;
};

class MarkedText {
public:
    MarkedText() = default;
    // Plain text, nothing marked.
    MarkedText(const wxString& plain) { Add(plain); }  // NOLINT: plain text is marked text

    void Add(const wxString& text, bool marked = false);
    MarkedText& operator+=(const MarkedText& other);

    wxString Plain() const;
    // Pango markup: the text escaped, the marked stretches bold.
    wxString Markup() const;
    // The same text with line feeds in place of the blanks at which its lines break to fit
    // `maxWidth`, as `widthOf` measures a piece of text. A word wider than that keeps its
    // line.
    MarkedText Wrapped(const std::function<int(const wxString&)>& widthOf, int maxWidth) const;

private:
    std::vector<MarkedStretch> m_stretches;
};

// What a position held before and holds now, with the words that differ marked.
std::pair<MarkedText, MarkedText> MarkChangedWords(const wxString& before, const wxString& now);

// Shows `text` on `label`, its lines broken to fit `wrapWidth` pixels (none for -1). The
// label's own text (GetLabelText) is the plain text, as wrapped.
void SetMarkedLabel(wxStaticText* label, const MarkedText& text, int wrapWidth);
