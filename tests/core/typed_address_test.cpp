// What of a typed or pasted text becomes entries of the site list.
#include "watch/typed_address.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

struct TypedCase {
    const char* name;
    std::string text;
    Lines addresses;
};

}  // namespace

TEST(AddressesOfTypedText, TakesTheBlanksAroundEachLineAndNothingWithin) {
    const TypedCase cases[] = {
        {"as typed", "http://a.test/page", {"http://a.test/page"}},
        {"blank after", "http://a.test/page ", {"http://a.test/page"}},
        {"blanks and tabs around", " \t http://a.test/page\t  ", {"http://a.test/page"}},
        {"blanks within stay", "  http://a.test/one two  ", {"http://a.test/one two"}},
        {"no-break spaces around", "\xC2\xA0http://a.test/\xC2\xA0", {"http://a.test/"}},
        {"a byte order mark and a zero width space before",
         "\xEF\xBB\xBF\xE2\x80\x8Bhttp://a.test/",
         {"http://a.test/"}},
        {"typographic and ideographic spaces after",
         "http://a.test/\xE2\x80\x89\xE2\x80\xAF\xE3\x80\x80",
         {"http://a.test/"}},
        {"a no-break space within stays",
         "http://a.test/a\xC2\xA0"
         "b",
         {"http://a.test/a\xC2\xA0"
          "b"}},
        {"a character that merely ends like a blank stays",
         "http://a.test/\xC3\xA0",
         {"http://a.test/\xC3\xA0"}},
        {"bytes that are no UTF-8 stay", " http://a.test/\xA0 ", {"http://a.test/\xA0"}},
        {"a pasted list, each line trimmed",
         " http://a.test/ \r\n\thttp://b.test/\t\n\n   \nhttp://c.test/ ",
         {"http://a.test/", "http://b.test/", "http://c.test/"}},
        {"blanks alone", "   \t ", {}},
        {"empty", "", {}},
    };
    for (const TypedCase& c : cases) EXPECT_EQ(AddressesOfTypedText(c.text), c.addresses) << c.name;
}
