// The file of validators: written and read back as they came, and anything that is not
// wholly such a file read as holding none.
#include "watch/validator_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "tests/support/temp_dir_test.h"
#include "watch/line_file.h"

namespace {

class ValidatorFileTest : public TempDirTest {};

const std::string kKey = AddressKey("http://a.example/");
const std::string kFinal = AddressKey("http://a.example/start");

}  // namespace

TEST_F(ValidatorFileTest, EntriesComeBackAsTheServerGaveThem) {
    const KnownPages pages = {
        {kKey, {kFinal, {"W/\"66d0e1f3-66da\"", "Tue, 15 Oct 2024 08:12:31 GMT"}}},
        {AddressKey("b"), {AddressKey("b"), {"\"only an etag\"", ""}}},
        {AddressKey("c"), {AddressKey("c"), {"", "Mon, 01 Jan 2024 00:00:00 GMT"}}},
        {AddressKey("d"), {AddressKey("d"), {"\"\xc3\xa4\"", ""}}},
    };
    WriteBytes(kValidatorFile, ValidatorFileBytes(pages));
    EXPECT_EQ(ReadValidatorFile(kValidatorFile), pages);
    EXPECT_EQ(ValidatorFileBytes({}), "varnwatch validators 1\n");
}

TEST_F(ValidatorFileTest, AddressesAreKeptOnlyAsHashes) {
    const std::string address = "https://anna:geheim@shop.example/preise";
    const std::string bytes =
        ValidatorFileBytes({{AddressKey(address), {AddressKey(address), {"\"1\"", ""}}}});
    EXPECT_EQ(bytes.find("geheim"), std::string::npos);
    EXPECT_EQ(bytes.find("shop"), std::string::npos);
    EXPECT_EQ(AddressKey(address).size(), 32u);
    EXPECT_NE(AddressKey(address), AddressKey("https://anna:geheim@shop.example/preise/"));
}

TEST_F(ValidatorFileTest, AnythingButAWholeFileOfItsFormatHoldsNone) {
    const std::string good = "varnwatch validators 1\n" + kKey + "\t" + kFinal + "\t\"1\"\t\n";
    ASSERT_EQ(ReadValidatorFile(kValidatorFile), KnownPages{});  // missing
    WriteBytes(kValidatorFile, good);
    ASSERT_EQ(ReadValidatorFile(kValidatorFile).size(), 1u);

    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"empty", ""},
        {"another format", "etag-cache 1\n" + good.substr(good.find('\n') + 1)},
        {"a later version", "varnwatch validators 2\n" + good.substr(good.find('\n') + 1)},
        {"binary junk", std::string("\x7f"
                                    "ELF\x02\x01\x01\0\0\0\n",
                                    11)},
        {"the last line cut short", good.substr(0, good.size() - 1)},
        {"a line with a field too many", good + kKey + "\t" + kFinal + "\t\"1\"\t\t\n"},
        {"a key that is no hash", good + "http://b.example/\t" + kFinal + "\t\"1\"\t\n"},
        {"an upper-case key", good + std::string(32, 'A') + "\t" + kFinal + "\t\"1\"\t\n"},
        {"an entry without validators", good + AddressKey("b") + "\t" + kFinal + "\t\t\n"},
        {"a validator with a carriage return",
         good + AddressKey("b") + "\t" + kFinal + "\t\"1\"\r\t\n"},
        {"a key twice", good + kKey + "\t" + kFinal + "\t\"2\"\t\n"},
        {"line ends of another system", "varnwatch validators 1\r\n"},
    };
    for (const Case& c : cases) {
        WriteBytes(kValidatorFile, c.bytes);
        EXPECT_EQ(ReadValidatorFile(kValidatorFile), KnownPages{}) << c.what;
    }

    // Special files and one over the limit hold none either, and nothing waits for them.
    std::filesystem::remove(kValidatorFile);
    ASSERT_EQ(::mkfifo(kValidatorFile, 0600), 0);
    EXPECT_EQ(ReadValidatorFile(kValidatorFile), KnownPages{}) << "FIFO";
    std::filesystem::remove(kValidatorFile);
    std::filesystem::create_symlink("/dev/zero", kValidatorFile);
    EXPECT_EQ(ReadValidatorFile(kValidatorFile), KnownPages{}) << "link to /dev/zero";
    std::filesystem::remove(kValidatorFile);
    std::filesystem::create_directory(kValidatorFile);
    EXPECT_EQ(ReadValidatorFile(kValidatorFile), KnownPages{}) << "folder";
    std::filesystem::remove(kValidatorFile);
    WriteBytes(kValidatorFile, good);
    std::filesystem::resize_file(kValidatorFile, kMaxPageBytes + 1);
    EXPECT_EQ(ReadValidatorFile(kValidatorFile), KnownPages{}) << "over the limit";
}
