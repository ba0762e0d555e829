// The change dialog, run for real: its button and its close box decide the result.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/checkbox.h>
#include <wx/display.h>
#include <wx/scrolwin.h>
#include <wx/stattext.h>

#include <memory>

#include "app/main_frame.h"
#include "tests/support/gui_test.h"
#include "tests/support/ui_input.h"
#include "ui/change_dialog.h"
#include "ui/texts.h"
#include "watch/site_check.h"

namespace {

// wxDynamicCast yields null when the window named "check" is missing or is no checkbox, so tests
// that read its label assert it first.
wxCheckBox* WatchBox(CF& dialog) {
    return wxDynamicCast(wxWindow::FindWindowByName("check", &dialog), wxCheckBox);
}

// Returns an empty string when no static text is found, so a comparison fails instead of
// dereferencing null.
wxString ChangeDialogTextOf(CF& dialog) {
    auto* label = wxDynamicCast(wxWindow::FindWindowByName("staticText", &dialog), wxStaticText);
    return label ? label->GetLabelText() : wxString();
}

void PressButton(CF& dialog) { SendButtonClick(wxWindow::FindWindowByName("button", &dialog)); }

// Shows the dialog modally and, from inside its loop, does what a user would.
int RunDialog(FR* frame, const std::function<void(CF&)>& user) {
    RealModalScope realDialogs;
    CF dialog(frame, frame->m_messages, wxString("Changes"));
    // CallAfter queues the user's actions; they run only once ShowModal's own loop handles pending
    // events, so they act on the open modal dialog, and whatever ends that loop becomes the
    // returned result.
    dialog.CallAfter([&dialog, &user] { user(dialog); });
    return dialog.ShowModal();
}

}  // namespace

class ChangeDialogTest : public GuiTest {};

namespace {

// The stretches of the message that the label shows in bold, in order.
std::vector<std::string> BoldStretches(wxStaticText* label) {
    // The wx label is read through the GtkLabel it wraps, since only Pango's attribute list shows
    // which stretches are bold.
    PangoLayout* layout = gtk_label_get_layout(GTK_LABEL(label->m_widget));
    const std::string text = pango_layout_get_text(layout);
    std::vector<std::string> bold;
    PangoAttrList* attributes = pango_layout_get_attributes(layout);
    // A label with no attribute list has no bold at all.
    if (attributes == nullptr) return bold;
    PangoAttrIterator* it = pango_attr_list_get_iterator(attributes);
    // The iterator starts on the first range, hence do-while; each range carries one set of
    // attributes, and next returns false after the last.
    do {
        auto* weight =
            reinterpret_cast<PangoAttrInt*>(pango_attr_iterator_get(it, PANGO_ATTR_WEIGHT));
        int start = 0, end = 0;
        pango_attr_iterator_range(it, &start, &end);
        // Pango may report the last range's end as G_MAXINT, so end is clipped to the text length;
        // start and end are byte offsets into UTF-8, matching std::string::substr. Empty ranges
        // are skipped.
        if (weight != nullptr && weight->value >= PANGO_WEIGHT_BOLD && end > start) {
            bold.push_back(text.substr(start, std::min<size_t>(end, text.size()) - start));
        }
    } while (pango_attr_iterator_next(it));
    pango_attr_iterator_destroy(it);
    return bold;
}

}  // namespace

TEST_F(ChangeDialogTest, TheWordsThatChangedStandOutAndTheUsersTextStaysText) {
    FR* frame = new FR;
    ChangeList changes;
    // Characters that markup and mnemonics take for themselves, a Windows-1252 page's
    // umlauts, a position that held nothing.
    changes.listed = {{1,
                       "r&d <b>gr\xf6\xdf"
                       "e</b> \"s\"",
                       "r&d <b>gr\xf6\xdf"
                       "e</b> 'xl'"},
                      {4, "brot 2,20 \xe2\x82\xac", "brot 2,50 \xe2\x82\xac"},
                      {7, "", "neu & <da>"}};
    // The address carries "&" and "<" too, so it is checked as plain text along with the items.
    const MarkedText text =
        frame->m_messages.DescribeChanges("http://a.example/?x=1&_y=<2>", changes);
    CF dialog(frame, frame->m_messages, text);
    auto* message = wxDynamicCast(wxWindow::FindWindowByName("staticText", &dialog), wxStaticText);
    ASSERT_NE(message, nullptr);
    // The first pair shows now under "Bei Eintrag:" and before under "vorher:"; the rest show
    // before → now. That fixes the bold order: 'xl', "s", 2,20, 2,50, and for entry 7, whose
    // before is empty, all of "neu & <da>".
    const std::string shown =
        "Änderungen gefunden bei:\nhttp://a.example/?x=1&_y=<2>\nBei Eintrag:\n"
        "r&d <b>größe</b> 'xl'\nvorher:\nr&d <b>größe</b> \"s\"\n\n"
        "Weitere geänderte Einträge dieser Seite (vorher → jetzt):\n"
        "brot 2,20 € → brot 2,50 €\n"
        "(kein Eintrag an dieser Stelle) → neu & <da>\n";
    // What the user sees is the text as it stands, every "&" and "<" included...
    EXPECT_EQ(gtk_label_get_text(GTK_LABEL(message->m_widget)), shown);
    // GetLabelText drops mnemonic marks, so it matches the shown text only if every "&" is
    // literal.
    EXPECT_EQ(message->GetLabelText().utf8_string(), shown);
    // ...no letter of it a mnemonic...
    EXPECT_EQ(gtk_label_get_mnemonic_keyval(GTK_LABEL(message->m_widget)), GDK_KEY_VoidSymbol);
    // ...and the words that differ in bold, in each pair of before and now.
    EXPECT_EQ(BoldStretches(message),
              (std::vector<std::string>{"'xl'", "\"s\"", "2,20", "2,50", "neu & <da>"}));
}

TEST_F(ChangeDialogTest, ShowsTextsIconAndStyle) {
    FR* frame = new FR;
    const wxString text =
        wxString::FromUTF8("Änderungen gefunden bei:\nhttp://a/?x=1&y=2\nBei Eintrag:\nfu&ball\n");
    CF dialog(frame, frame->m_messages, text);
    EXPECT_EQ(dialog.GetTitle(), "Varn");
    // A short message gets this fixed size; the long-message test below expects a taller dialog.
    EXPECT_EQ(dialog.GetSize(), wxSize(530, 239));
    EXPECT_TRUE(dialog.HasFlag(wxSTAY_ON_TOP));
    EXPECT_FALSE(dialog.HasFlag(wxRESIZE_BORDER));
    ASSERT_EQ(dialog.GetIcons().GetIconCount(), 1u);
    EXPECT_EQ(dialog.GetIcons().GetIconByIndex(0).GetHeight(), 44);
    EXPECT_EQ(dialog.GetParent(), frame);
    auto* message = wxDynamicCast(wxWindow::FindWindowByName("staticText", &dialog), wxStaticText);
    ASSERT_NE(message, nullptr);
    // "fu&ball" and the "&" in the address come back unchanged, not taken as mnemonics.
    EXPECT_EQ(message->GetLabelText(), text);
    ASSERT_NE(WatchBox(dialog), nullptr);
    EXPECT_EQ(
        WatchBox(dialog)->GetLabel(),
        wxString::FromUTF8("Diesen Eintrag weiterhin beobachten. (Im Zweifelsfall nicht ändern.)"));
    // The box starts ticked, so pressing the button alone returns 1.
    EXPECT_TRUE(WatchBox(dialog)->GetValue());
}

TEST_F(ChangeDialogTest, ButtonReturnsWhetherTheBoxIsTicked) {
    FR* frame = new FR;
    EXPECT_EQ(RunDialog(frame, [](CF& d) { PressButton(d); }), 1);
    EXPECT_EQ(RunDialog(frame,
                        [](CF& d) {
                            WatchBox(d)->SetValue(false);
                            PressButton(d);
                        }),
              0);
    EXPECT_EQ(RunDialog(frame,
                        [](CF& d) {
                            WatchBox(d)->SetValue(false);
                            // The result follows the box as it stands when the button is pressed,
                            // not its first change.
                            WatchBox(d)->SetValue(true);
                            PressButton(d);
                        }),
              1);
}

TEST_F(ChangeDialogTest, CloseBoxReturnsCancel) {
    FR* frame = new FR;
    // Closing gives wxID_CANCEL whether or not the box is ticked, a value distinct from the 0 and
    // 1 the button returns.
    EXPECT_EQ(RunDialog(frame, [](CF& d) { d.Close(); }), wxID_CANCEL);
    EXPECT_EQ(RunDialog(frame,
                        [](CF& d) {
                            WatchBox(d)->SetValue(false);
                            d.Close();
                        }),
              wxID_CANCEL);
}

TEST_F(ChangeDialogTest, ALongMessageScrollsInADialogThatFitsTheScreen) {
    FR* frame = new FR;
    // The dialog's bounds below are checked against 7/10 of the first display's usable area.
    const wxRect screen = wxDisplay(0u).GetClientArea();
    wxString text = wxString::FromUTF8("Änderungen gefunden bei:\nhttp://a/\n");
    for (int i = 0; i < 300; ++i) {
        text += wxString::Format(wxString::FromUTF8("preis %d → preis %d\n"), i, i + 1);
    }
    // Without blanks this word cannot wrap, so the message must also scroll sideways, checked at
    // the end.
    text += wxString('x', 3000);  // a word too long to wrap
    CF dialog(frame, frame->m_messages, text);
    dialog.Show();
    // Lets the toolkit lay the shown dialog out before its size is measured.
    wxYield();
    EXPECT_GT(dialog.GetSize().y, 239);
    EXPECT_LE(dialog.GetSize().x, screen.width * 7 / 10);
    EXPECT_LE(dialog.GetSize().y, screen.height * 7 / 10);
    EXPECT_FALSE(dialog.HasFlag(wxRESIZE_BORDER));
    EXPECT_TRUE(dialog.HasFlag(wxSTAY_ON_TOP));
    EXPECT_EQ(ChangeDialogTextOf(dialog), text);
    // Box and button stay below the message, whole and inside the dialog.
    const wxRect inside(wxPoint(0, 0), dialog.GetClientSize());
    wxWindow* message = wxWindow::FindWindowByName("scrolledMessage", &dialog);
    int lastBottom = 0;
    // Each control must lie wholly inside the dialog and start no higher than the previous one's
    // bottom, so message, box and button stack top to bottom.
    for (wxWindow* control : {message, static_cast<wxWindow*>(WatchBox(dialog)),
                              wxWindow::FindWindowByName("button", &dialog)}) {
        // Screen positions are turned into client coordinates to compare with the client
        // rectangle.
        const wxRect rect(dialog.ScreenToClient(control->GetScreenPosition()), control->GetSize());
        EXPECT_TRUE(inside.Contains(rect)) << control->GetName();
        EXPECT_GE(rect.y, lastBottom) << control->GetName();
        lastBottom = rect.GetBottom();
    }
    // The message is larger than its window, which scrolls.
    auto* scrolled = wxDynamicCast(message, wxScrolledWindow);
    ASSERT_NE(scrolled, nullptr);
    // A virtual size larger than the client size in both directions means the message scrolls both
    // ways.
    EXPECT_GT(scrolled->GetVirtualSize().y, scrolled->GetClientSize().y);
    EXPECT_GT(scrolled->GetVirtualSize().x, scrolled->GetClientSize().x);
}
