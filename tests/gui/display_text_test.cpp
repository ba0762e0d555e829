// Byte text shown in controls and taken back: nothing may change on the way.
#include "ui/display_text.h"

#include <gtest/gtest.h>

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
