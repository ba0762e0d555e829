// Finding the script, style and noscript elements of a page.
#include "watch/code_ranges.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/reference_text.h"

namespace {

using Ranges = std::vector<std::pair<size_t, size_t>>;

// The page text inside each range, for readable expectations.
std::vector<std::string> Texts(const std::string& page) {
    // Ranges are [begin, end) byte offsets, and end stops at the closing tag. So each text keeps
    // its opening tag and loses its closing one.
    std::vector<std::string> texts;
    for (const auto& [begin, end] : CodeRanges(page))
        texts.push_back(page.substr(begin, end - begin));
    return texts;
}

}  // namespace

TEST(CodeRanges, FromTheOpeningTagToTheClosingOne) {
    struct Case {
        std::string page;
        std::vector<std::string> code;
    };
    // Names match in any case and with attributes, even quoted ones holding '>'. Quotes in the
    // code do not hide a closing tag, and an unclosed element runs to the end of the page. Longer
    // names such as "scripts" do not count, and neither does anything inside a comment. Only the
    // element's own closing tag ends it.
    const Case cases[] = {
        {"<p>x</p>", {}},
        {"<script>a<b</script><p>t</p>", {"<script>a<b"}},
        {"<SCRIPT type=x>A</Script ><STYLE>b</STYLE>", {"<SCRIPT type=x>A", "<STYLE>b"}},
        {"<script data-x='a>b' src=\"c>d\">e</script>", {"<script data-x='a>b' src=\"c>d\">e"}},
        {"<script>var s = \"</p>'\";</script>", {"<script>var s = \"</p>'\";"}},
        {"<script>x = '</scr' + 'ipt>'</script>t", {"<script>x = '</scr' + 'ipt>'"}},
        {"<p>a</p><script>open", {"<script>open"}},
        {"<script", {"<script"}},
        {"<noscript><p>x</p></noscript>", {"<noscript><p>x</p>"}},
        {"<scripts>x</scripts><styles>y", {}},
        {"<!-- <script> --><p>t</p>", {}},
        {"<!-- open comment <script>", {}},
        {"<style>a</style><p>b</p><script>c</script>", {"<style>a", "<script>c"}},
        {"<script>a</style>b</script>", {"<script>a</style>b"}},
    };
    for (const Case& c : cases) EXPECT_EQ(Texts(c.page), c.code) << c.page;
}

TEST(CodeRangeCursor, AnswersForGrowingOffsets) {
    // Ranges are half-open, so offsets 5 and 9 are outside. Offsets are asked in growing order
    // only.
    CodeRangeCursor cursor(Ranges{{2, 5}, {8, 9}});
    const std::pair<size_t, bool> steps[] = {{0, false}, {2, true}, {4, true},  {5, false},
                                             {7, false}, {8, true}, {9, false}, {20, false}};
    for (const auto& [offset, inside] : steps) EXPECT_EQ(cursor.Contains(offset), inside) << offset;
}
