#include "watch/normalise.h"

#include <gtest/gtest.h>

TEST(NormaliseItem, DecodesInFixedOrder) {
    const std::pair<std::string, std::string> cases[] = {
        {"fu&amp;szlig;ball", "fussball"},
        {"preis &lt; 5", "preis < 5"},
        {"a &gt; b", "a > b"},
        {"&amp;lt;", "<"},
        {"x&nbsp;y&nbsp;", "x y "},
        {"gr&uuml;n &ouml;l &auml;rger", "gruen oel aerger"},
        {"a&#124;b", "a|b"},
        {"zwei\nzeilen\r\nhier", "zweizeilenhier"},
        {"\xdc"
         "bung",
         "Ubung"},
        {"&euro; &quot; &UUML;", "&euro; &quot; &UUML;"},  // untouched
        {"&amp;amp;", "&amp;"},                            // one level per step, never again
        {"\xfc\xe4", "\xfc\xe4"},
    };
    for (const auto& [item, expected] : cases) EXPECT_EQ(NormaliseItem(item), expected) << item;
}

TEST(LowerAsciiLetters, LowersOnlyAToZ) {
    std::string text = "ABC xyz \xdc\xc4 </FRAMESET> @[`{";
    LowerAsciiLetters(text);
    EXPECT_EQ(text, "abc xyz \xdc\xc4 </frameset> @[`{");
}

TEST(ReplaceAll, NeverRescansInsertedText) {
    std::string text = "aaa";
    ReplaceAll(text, "a", "aa");
    EXPECT_EQ(text, "aaaaaa");
    text = "%1%";
    ReplaceAll(text, "%1%", "%1%%1%");
    EXPECT_EQ(text, "%1%%1%");
    text = "abc";
    ReplaceAll(text, "", "x");
    EXPECT_EQ(text, "abc");
}
