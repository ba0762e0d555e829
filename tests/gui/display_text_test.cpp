// Byte text shown in controls and taken back: nothing may change on the way.
#include "ui/display_text.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/listbox.h>

#include <bitset>
#include <random>

#include "tests/support/gui_test.h"

TEST(DisplayText, EveryByteSurvivesTheRoundTrip) {
    const std::string cases[] = {
        "",
        "http://example.org/a?b=1&c=2",
        "gr\xc3\xbcn \xe2\x82\xac",  // valid UTF-8
        "caf\xe9 \xff\xfe \x80",     // not UTF-8
        "\xc3",                      // a sequence cut short
        std::string("a\0b\0", 4),    // zero bytes
        std::string("\0", 1),
    };
    for (const std::string& bytes : cases) {
        EXPECT_EQ(DisplayToBytes(BytesToDisplay(bytes)), bytes) << bytes;
    }
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    EXPECT_EQ(DisplayToBytes(BytesToDisplay(all)), all);
}

namespace {

// A character the toolkit and GTK take: a code point up to U+10FFFF that is no
// surrogate and no zero.
bool ControlsTakeIt(wxUniChar c) {
    const wxUint32 code_point = c.GetValue();
    return code_point != 0 && code_point <= 0x10FFFF &&
           (code_point < 0xD800 || code_point > 0xDFFF);
}

}  // namespace

TEST(DisplayText, OldLongFormsAndOtherInvalidSequencesTravelByteByByte) {
    struct Case {
        std::string bytes;
        size_t characters;  // as shown
    };
    const Case cases[] = {
        {"\xf4\x90\x80\x80", 4},              // above U+10FFFF
        {"\xf6\x81\x81\x81", 4},              // F5-F7 lead
        {"\xf8\x88\x80\x80\x80", 5},          // five bytes
        {"\xfc\x84\x80\x80\x80\x80", 6},      // six bytes
        {"\xfe\x80\x80\x80\x80\x80\x80", 7},  // FE and six more
        {"\xff", 1},
        {"\xc0\x80", 2},          // overlong zero
        {"\xc1\xbf", 2},          // overlong
        {"\xe0\x80\xaf", 3},      // overlong
        {"\xf0\x80\x80\xaf", 4},  // overlong
        {"\xed\xa0\x80", 3},      // a surrogate
        {"\xed\xbf\xbf", 3},
        {"\xf4\x80\x80\x80", 4},  // U+100000: a carrying character itself
        {"\xf4\x80\x83\xbf", 4},  // U+1000FF
        {"\xf4\x80\x84\x80", 1},  // U+100100: an ordinary character
        {"\xf4\x8f\xbf\xbf", 1},  // U+10FFFF
        {"\xe2\x82", 2},          // cut short
    };
    for (const Case& c : cases) {
        for (const std::string& bytes : {c.bytes, "a" + c.bytes + "b"}) {
            const wxString shown = BytesToDisplay(bytes);
            EXPECT_EQ(DisplayToBytes(shown), bytes) << testing::PrintToString(bytes);
            for (wxUniChar ch : shown) {
                EXPECT_TRUE(ControlsTakeIt(ch))
                    << testing::PrintToString(bytes) << " gives U+" << std::hex << ch.GetValue();
            }
        }
        EXPECT_EQ(BytesToDisplay(c.bytes).length(), c.characters)
            << testing::PrintToString(c.bytes);
    }
}

class DisplayTextListTest : public GuiTest {};

// Random addresses, built from every byte value and from pieces that look like UTF-8
// (valid sequences, old long forms, cut sequences), go into a real list box and come
// back byte for byte.
TEST_F(DisplayTextListTest, RandomBytesSurviveTheListBox) {
    std::mt19937 random(4711);
    const auto below = [&](uint32_t n) { return static_cast<uint32_t>(random() % n); };
    const auto continuation = [&] { return static_cast<char>(0x80 + below(0x40)); };
    const auto piece = [&]() -> std::string {
        switch (below(6)) {
            case 0:
            case 1:
                return std::string(1, static_cast<char>(below(256)));
            case 2: {  // a valid sequence of a random code point
                wxUint32 code_point;
                do code_point = below(0x110000);
                while (code_point == 0 || (code_point >= 0xD800 && code_point <= 0xDFFF));
                return std::string(wxString(wxUniChar(code_point)).utf8_str());
            }
            case 3: {  // a lead byte of any length with up to seven continuation bytes
                std::string bytes(1, static_cast<char>(0xC0 + below(0x40)));
                for (uint32_t n = below(8); n > 0; --n) bytes += continuation();
                return bytes;
            }
            case 4:  // near the carrying characters, U+100000 to U+1001FF
                return std::string{'\xf4', '\x80', static_cast<char>(0x80 + below(8)),
                                   continuation()};
            default:
                return std::string(1, static_cast<char>(below(2) ? 0 : 0x7F));
        }
    };
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "list");
    wxListBox* list = new wxListBox(frame, wxID_ANY);
    frame->Show();
    std::vector<std::string> addresses;
    std::bitset<256> seen;
    for (int i = 0; i < 600; ++i) {
        std::string bytes;
        for (uint32_t n = below(24); n > 0; --n) bytes += piece();
        for (unsigned char b : bytes) seen.set(b);
        addresses.push_back(bytes);
        list->Append(BytesToDisplay(bytes));
    }
    ASSERT_TRUE(seen.all()) << "the addresses should hold every byte value";
    wxYield();
    ASSERT_EQ(list->GetCount(), addresses.size());
    for (unsigned int i = 0; i < list->GetCount(); ++i) {
        EXPECT_EQ(DisplayToBytes(list->GetString(i)), addresses[i])
            << i << ": " << testing::PrintToString(addresses[i]);
    }
}

TEST(DisplayText, ShowsUtf8ReadablyAndNoZeroCharacter) {
    EXPECT_EQ(BytesToDisplay("gr\xc3\xbcn"), wxString::FromUTF8("grün"));
    const wxString shown = BytesToDisplay(std::string("a\0b", 3));
    EXPECT_EQ(shown.length(), 3u);
    EXPECT_EQ(shown.find(wxUniChar(0)), wxString::npos);
    // Typed text is stored as UTF-8.
    EXPECT_EQ(DisplayToBytes(wxString::FromUTF8("Bücher")),
              "B\xc3\xbc"
              "cher");
}

TEST(DisplayText, ItemsShowReadablyWhateverThePagesEncoding) {
    const std::pair<std::string, const char*> cases[] = {
        {"k\xf6ln-s\xfc"
         "d",
         "köln-süd"},  // Windows-1252
        {"k\xc3\xb6ln-s\xc3\xbc"
         "d",
         "köln-süd"},  // UTF-8
        {"caf&eacute; 4,60 &#8364; &quot;neu&quot;", "café 4,60 € \"neu\""},
        {"\x84Zitat\x93 \x96 fertig", "„Zitat“ – fertig"},
        {std::string("a\0b", 3),
         "a\xef\xbf\xbd"
         "b"},  // a zero byte shows as U+FFFD
    };
    for (const auto& [bytes, shown] : cases) {
        EXPECT_EQ(ItemToDisplay(bytes).utf8_string(), shown) << bytes;
    }
}

TEST(DisplayText, AVeryLongItemIsShownCutShort) {
    const wxString shown = ItemToDisplay(std::string(50000, 'x'));
    EXPECT_EQ(shown.length(), kMaxShownItemCharacters + 1);
    EXPECT_EQ(shown.Last(), wxUniChar(0x2026));
    EXPECT_EQ(ItemToDisplay(std::string(kMaxShownItemCharacters, 'x')).length(),
              kMaxShownItemCharacters);
}
