/*
 * Tests a scanner that holds a page text and a current line, checking each call by what it returns
 * and by what it leaves in Page() and Line(). Item calls take trimmed text between a '>' and the
 * next '<' and drop everything up to that '<'. Line calls move text from the page into the current
 * line, and line-level calls cut only the current line. SetPage restarts scanning on new text but
 * keeps the current line, which lets LoadLine followed by SetPage test line calls against a
 * different page.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/page_scanner.h"

namespace {

// One call of a scanning operation and what it must leave behind.
struct Step {
    // The expected return value of the call.
    bool ok;
    // The expected item, or the expected current line for line calls.
    std::string result;
    // The expected Page() after the call, or Line() where the test says so.
    std::string rest;
};

// Steps run in order on one scanner, so each step starts where the previous one stopped.
struct ScanCase {
    std::string text;
    std::vector<Step> steps;
};

// Puts `text` into the current line through the page, as the caller does.
void LoadLine(PageScanner& page, const std::string& text) {
    // An ASSERT here only ends this helper, not the calling test. A text with a line break would
    // be split and then fail the check below.
    page.SetPage(text);
    ASSERT_TRUE(page.NextLine());
    ASSERT_EQ(page.Line(), text);
}

}  // namespace

// "before>after" fails yet still drops up to the '>'. Gaps holding only blanks are skipped. In the
// comment case the first '>' ends the "tag", so the item is "b -->Z".
TEST(PageScannerNextItem, YieldsTrimmedTextBetweenTagsAndLeavesTheRest) {
    // The length argument keeps the embedded NUL; a plain literal would end at it.
    const std::string binary = std::string(">\xe4\0\xff<", 5);
    const ScanCase cases[] = {
        {"<p>Hello <b>World</b></p>",
         {{true, "Hello", "b>World</b></p>"}, {true, "World", "/b></p>"}, {false, "", ""}}},
        {"no markup at all", {{false, "", "no markup at all"}}},
        {"before>after", {{false, "", "after"}}},
        {"lead<p>x</p>tail", {{true, "x", "/p>tail"}, {false, "", "tail"}}},
        {"<a>  \n\t </a><b> x </b>", {{true, "x", "/b>"}, {false, "", ""}}},
        {"<!-- a > b -->Z</p>", {{true, "b -->Z", "/p>"}, {false, "", ""}}},
        {"<p>line one\r\n  line two</p>", {{true, "line one\r\n  line two", "/p>"}}},
        {"<td>&amp;&nbsp;x</td>", {{true, "&amp;&nbsp;x", "/td>"}}},
        {"<p>\v\f\r x\v\f\r</p>", {{true, "x", "/p>"}}},
        {"<p>x<  \n y>", {{true, "x", "y>"}}},
        {"> a <", {{true, "a", ""}, {false, "", ""}}},
        {"<a><b><c>", {{false, "", ""}}},
        {binary, {{true, std::string("\xe4\0\xff", 3), ""}}},
        {"", {{false, "", ""}}},
    };
    for (const ScanCase& c : cases) {
        PageScanner page;
        page.SetPage(c.text);
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const Step& step = c.steps[i];
            // Seeding "stale" proves that a failing call clears the item to "".
            std::string item = "stale";
            EXPECT_EQ(page.NextItem(item), step.ok) << c.text << " step " << i;
            EXPECT_EQ(item, step.result) << c.text << " step " << i;
            EXPECT_EQ(page.Page(), step.rest) << c.text << " step " << i;
        }
    }
}

TEST(PageScannerNextItem, ScanningRestartsAtTheFrontOfNewText) {
    PageScanner page;
    page.SetPage("<p>old</p><p>older</p>");
    std::string item;
    ASSERT_TRUE(page.NextItem(item));
    // The leftover "/p><p>older</p>" is discarded, so "older" is never returned.
    page.SetPage("<i>new</i>");
    ASSERT_TRUE(page.NextItem(item));
    EXPECT_EQ(item, "new");
    EXPECT_EQ(page.Page(), "/i>");
}

TEST(PageScannerSkipPast, RemovesUpToAndIncludingTheFirstOccurrence) {
    struct Case {
        std::string text, needle;
        bool ok;
        std::string rest;
    };
    // An empty needle succeeds without removing anything. Matching is case-sensitive, and a failed
    // search leaves the page untouched.
    const Case cases[] = {
        {"abc<table>def", "<table>", true, "def"},
        {"abc", "x", false, "abc"},
        {"abc", "", true, "abc"},
        {"a b  c", "b", true, "  c"},
        {"xx", "xx", true, ""},
        {"<TABLE>", "<table>", false, "<TABLE>"},
        {"a1a2", "a", true, "1a2"},
        {"ab", "abc", false, "ab"},
    };
    for (const Case& c : cases) {
        PageScanner page;
        page.SetPage(c.text);
        EXPECT_EQ(page.SkipPast(c.needle), c.ok) << c.text << " / " << c.needle;
        EXPECT_EQ(page.Page(), c.rest) << c.text << " / " << c.needle;
    }
}

TEST(PageScannerSkipPast, LaterSearchesStartBehindTheSkippedText) {
    PageScanner page;
    page.SetPage("<p>one</p><table><p>two</p>");
    ASSERT_TRUE(page.SkipPast("<table>"));
    std::string item;
    ASSERT_TRUE(page.NextItem(item));
    EXPECT_EQ(item, "two");
    // "one" lies before the cut, so it can no longer be found, and the failed search keeps "/p>".
    EXPECT_FALSE(page.SkipPast("one"));
    EXPECT_EQ(page.Page(), "/p>");
}

// For "a\rb\nc\rd", an LF exists, so the split is at it and "a\rb" stays whole. The rest, "c\rd",
// has no LF, so it splits at the CR. Blank lines are skipped and leading blanks are trimmed.
TEST(PageScannerNextLine, SplitsAtLineFeedOrElseCarriageReturn) {
    // Step result is the current line after the call; a failing call keeps it.
    const ScanCase cases[] = {
        {"abc\r\ndef", {{true, "abc\r", "def"}, {true, "def", ""}, {false, "def", ""}}},
        {"one\n\n\n   two\nthree", {{true, "one", "two\nthree"}, {true, "two", "three"}}},
        {"  indented\nx", {{true, "indented", "x"}}},
        {"a\rb\rc", {{true, "a", "b\rc"}, {true, "b", "c"}, {true, "c", ""}}},
        {"a\rb\nc\rd", {{true, "a\rb", "c\rd"}, {true, "c", "d"}, {true, "d", ""}}},
        {"a\nb\rc", {{true, "a", "b\rc"}, {true, "b", "c"}}},
        {"  lead \t", {{true, "  lead \t", ""}, {false, "  lead \t", ""}}},
        {"\nabc", {{true, "", "abc"}}},
        {"  \t\nabc", {{true, "", "abc"}}},
        {"x\n \t\n", {{true, "x", ""}, {false, "x", ""}}},
        {"", {{false, "", ""}}},
    };
    for (const ScanCase& c : cases) {
        PageScanner page;
        page.SetPage(c.text);
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const Step& step = c.steps[i];
            EXPECT_EQ(page.NextLine(), step.ok) << c.text << " step " << i;
            EXPECT_EQ(page.Line(), step.result) << c.text << " step " << i;
            EXPECT_EQ(page.Page(), step.rest) << c.text << " step " << i;
        }
    }
}

// If the missing LF were remembered, the second text would split at its CR and give "c".
TEST(PageScannerNextLine, NewTextIsSearchedAfresh) {
    // The first text has no LF at all; that must not carry over to the next one.
    PageScanner page;
    page.SetPage("aaaa\rb");
    ASSERT_TRUE(page.NextLine());
    EXPECT_EQ(page.Line(), "aaaa");
    page.SetPage("c\rd\ne");
    ASSERT_TRUE(page.NextLine());
    EXPECT_EQ(page.Line(), "c\rd");
    EXPECT_EQ(page.Page(), "e");
}

// LoadLine set the line; the later page "elsewhere" is not searched. "eur" fails because the match
// is case-sensitive.
TEST(PageScannerContains, SearchesOnlyTheRestOfTheLine) {
    PageScanner page;
    LoadLine(page, "Price: 12 EUR");
    page.SetPage("elsewhere");
    EXPECT_TRUE(page.Contains("12"));
    EXPECT_TRUE(page.Contains(""));
    EXPECT_FALSE(page.Contains("eur"));
    EXPECT_FALSE(page.Contains("elsewhere"));
    ASSERT_TRUE(page.CutLineBefore("12"));
    EXPECT_FALSE(page.Contains("Price"));
}

// A current line that already holds the text counts, so the second call stays on "two price". A
// miss consumes every line, leaving "four" and an empty page.
TEST(PageScannerFindLine, StopsAtTheFirstLineContainingTheText) {
    PageScanner page;
    page.SetPage("one\n  two price\nthree price\nfour");
    ASSERT_TRUE(page.FindLine("price"));
    EXPECT_EQ(page.Line(), "two price");
    ASSERT_TRUE(page.FindLine("price"));
    EXPECT_EQ(page.Line(), "two price");
    EXPECT_EQ(page.Page(), "three price\nfour");
    ASSERT_TRUE(page.FindLine("three"));
    EXPECT_EQ(page.Line(), "three price");
    EXPECT_FALSE(page.FindLine("missing"));
    EXPECT_EQ(page.Line(), "four");
    EXPECT_EQ(page.Page(), "");
}

TEST(PageScannerCutLineBefore, KeepsTheOccurrenceAtTheFront) {
    struct Case {
        std::string line, needle;
        bool ok;
        std::string rest;
    };
    // With " 12", the cut lands at index 7, giving " 12 EUR", and the leading blank is trimmed to
    // "12 EUR".
    const Case cases[] = {
        {"Price:  12 EUR", "12", true, "12 EUR"},
        {"Price:  12 EUR", " 12", true, "12 EUR"},
        {"Price:  12 EUR", "x", false, "Price:  12 EUR"},
        {"a-b-c", "-", true, "-b-c"},
        {"abc", "", true, "abc"},
    };
    for (const Case& c : cases) {
        PageScanner page;
        LoadLine(page, c.line);
        EXPECT_EQ(page.CutLineBefore(c.needle), c.ok) << c.line << " / " << c.needle;
        EXPECT_EQ(page.Line(), c.rest) << c.line << " / " << c.needle;
    }
}

TEST(PageScannerQuotedValue, TakesTheQuotedTextAtOrBehindTheOccurrence) {
    struct Case {
        std::string line, needle, value, rest;
    };
    // The value lies between the first two quotes at or behind the needle, and the line keeps what
    // follows, trimmed. With "=", the first '=' belongs to a, so the value is "1". With no closing
    // quote, the value is everything after the opening quote.
    const Case cases[] = {
        {R"(<a href="next.html">Next</a>)", "href", "next.html", ">Next</a>"},
        {R"(<a href="x">)", "src", "", R"(<a href="x">)"},
        {R"(a="1" b="2")", "b", "2", ""},
        {R"(a="1" b="2")", "=", "1", R"(b="2")"},
        {R"(pre v="a b"  post)", "v=", "a b", "post"},
        {R"("quoted" rest)", R"("quoted)", "quoted", "rest"},
        {R"(v="" after)", "v", "", "after"},
        {R"(x="abc)", "x", "abc", "abc"},
        {R"(x="  abc)", "x", "  abc", "abc"},
        {"href=plain >x", "href", "href=plain >x", "href=plain >x"},
    };
    for (const Case& c : cases) {
        PageScanner page;
        LoadLine(page, c.line);
        EXPECT_EQ(page.QuotedValue(c.needle), c.value) << c.line << " / " << c.needle;
        EXPECT_EQ(page.Line(), c.rest) << c.line << " / " << c.needle;
    }
}

TEST(PageScannerNextLineItem, WorksOnTheLineAndLeavesThePageAlone) {
    const ScanCase cases[] = {
        {"<td>1</td><td> 2 </td>",
         {{true, "1", "/td><td> 2 </td>"}, {true, "2", "/td>"}, {false, "", ""}}},
        {"no markup", {{false, "", "no markup"}}},
        {"x>  <p>y<  z", {{true, "y", "z"}}},
    };
    for (const ScanCase& c : cases) {
        PageScanner page;
        LoadLine(page, c.text);
        // Setting the page after loading the line shows that line items never touch the page, as
        // checked at the end.
        page.SetPage("<p>page</p>");
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const Step& step = c.steps[i];
            // A failing NextLineItem returns "".
            EXPECT_EQ(page.NextLineItem(), step.result) << c.text << " step " << i;
            EXPECT_EQ(page.Line(), step.rest) << c.text << " step " << i;
        }
        EXPECT_EQ(page.Page(), "<p>page</p>");
    }
}

// In the page below, " Hello" starts at offset 3, right behind the '>' of "<p>". "<i> </i>" holds
// only a blank, so it yields no item.
TEST(PageScannerNextItem, TellsWhereEachItemBeginsInThePage) {
    // Offsets of the byte behind each item's '>', blanks before the text included; gaps
    // between tags that hold no item do not count.
    const std::string page = "<p> Hello <b>World</b>\n<i> </i><u>!</u>";
    PageScanner scanner;
    scanner.SetPage(page);
    std::vector<std::pair<std::string, size_t>> found;
    std::string item;
    while (scanner.NextItem(item)) found.emplace_back(item, scanner.LastItemOffset());
    EXPECT_EQ(found, (std::vector<std::pair<std::string, size_t>>{{"Hello", page.find(" Hello")},
                                                                  {"World", page.find("World")},
                                                                  {"!", page.find("!")}}));
}
