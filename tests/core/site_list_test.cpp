// The site list: websites.txt read once, changed in memory, written whole, and never
// written over when it could not be read.
#include "watch/site_list.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/temp_dir_test.h"

using Lines = std::vector<std::string>;

class SiteListTest : public TempDirTest {};

TEST_F(SiteListTest, AddsAndDeletesInListOrderAndWritesEveryLineBackAsItWasRead) {
    // Every line end, an empty line, bytes that are not UTF-8 and a zero byte, as they stand.
    const std::string zero("http://z/\0x", 11);
    WriteBytes("websites.txt", "http://a/\r\n\rhttp://b/\xfc\n" + zero);
    SiteList list("websites.txt");
    std::string error;
    ASSERT_TRUE(list.Read(error)) << error;
    EXPECT_EQ(list.Lines(), (Lines{"http://a/", "", "http://b/\xfc", zero}));

    list.Add({"http://c/", "  http://c/  "});
    list.Delete(1);
    list.Delete(0);
    EXPECT_EQ(list.Lines(), (Lines{"http://b/\xfc", zero, "http://c/", "  http://c/  "}));
    EXPECT_EQ(list.Save(error), SiteList::Saved::written) << error;
    EXPECT_EQ(ReadBytes("websites.txt"), "http://b/\xfc\n" + zero + "\nhttp://c/\n  http://c/  \n");

    list.Delete(3);
    list.Delete(2);
    list.Delete(1);
    list.Delete(0);
    EXPECT_EQ(list.Save(error), SiteList::Saved::written) << error;
    EXPECT_TRUE(std::filesystem::exists("websites.txt"));
    EXPECT_EQ(std::filesystem::file_size("websites.txt"), 0u);
}

TEST_F(SiteListTest, AMissingFileIsAnEmptyListAndAWriteThatFailsSaysWhy) {
    SiteList list("websites.txt");
    std::string error;
    ASSERT_TRUE(list.Read(error));
    EXPECT_TRUE(list.Lines().empty());
    EXPECT_EQ(list.Save(error), SiteList::Saved::written);
    EXPECT_EQ(ReadBytes("websites.txt"), "");

    SiteList elsewhere("no/such/folder/websites.txt");
    ASSERT_TRUE(elsewhere.Read(error));
    elsewhere.Add({"http://a/"});
    EXPECT_EQ(elsewhere.Save(error), SiteList::Saved::failed);
    EXPECT_NE(error.find("no/such/folder"), std::string::npos) << error;
}

TEST_F(SiteListTest, AFileThatCannotBeReadIsNeverWrittenOverWhateverTheListBecomes) {
    // A folder in the file's place reads as an unreadable file, not as a missing one.
    std::filesystem::create_directory("websites.txt");
    WriteBytes("websites.txt/inside", "precious\n");
    SiteList list("websites.txt");
    std::string error;
    EXPECT_FALSE(list.Read(error));
    EXPECT_NE(error.find("websites.txt"), std::string::npos) << error;
    EXPECT_TRUE(list.Lines().empty());

    list.Add({"http://a/"});
    EXPECT_EQ(list.Lines(), (Lines{"http://a/"}));
    EXPECT_EQ(list.Save(error), SiteList::Saved::keptUnreadable);
    list.Delete(0);
    EXPECT_EQ(list.Save(error), SiteList::Saved::keptUnreadable);
    EXPECT_TRUE(std::filesystem::is_directory("websites.txt"));
    EXPECT_EQ(ReadBytes("websites.txt/inside"), "precious\n");
}
