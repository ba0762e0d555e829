// history.txt: the line format, appending, cutting back and reading for the window.
#include "watch/history_log.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>

#include "tests/support/killed_writer.h"
#include "tests/support/temp_dir_test.h"
#include "watch/durable_write.h"

// Readable failures: the entry's line as the file holds it.
void PrintTo(const HistoryEntry& entry, std::ostream* out) { *out << FormatHistoryLine(entry); }

namespace {

// Entry number `serial`: its texts carry the number, so a lost or repeated line shows.
HistoryEntry Numbered(size_t serial) {
    return {"2024-05-01 12:00:00", "http://example.org/" + std::to_string(serial % 7),
            serial % 40 + 1, "before " + std::to_string(serial), "now " + std::to_string(serial)};
}

std::vector<HistoryEntry> NumberedRange(size_t first, size_t count) {
    std::vector<HistoryEntry> entries;
    for (size_t serial = first; serial < first + count; ++serial) {
        entries.push_back(Numbered(serial));
    }
    return entries;
}

void WriteNumberedFile(size_t count) {
    std::string bytes;
    for (const HistoryEntry& entry : NumberedRange(0, count)) {
        bytes += FormatHistoryLine(entry) + "\n";
    }
    WriteBytes(kHistoryFile, bytes);
}

ino_t Inode(const char* path) {
    struct stat info;
    return ::stat(path, &info) == 0 ? info.st_ino : 0;
}

size_t SerialOf(const HistoryEntry& entry) { return std::stoul(entry.now.substr(4)); }

}  // namespace

TEST(HistoryText, EscapesBackslashTabAndLineBreaksAndComesBack) {
    const std::pair<std::string, std::string> cases[] = {
        {"plain text", "plain text"},
        {"a\\b", "a\\\\b"},
        {"tab\there", "tab\\there"},
        {"two\nlines", "two\\nlines"},
        {"cr\rhere", "cr\\rhere"},
        {"\\n", "\\\\n"},  // a backslash before an n stays two characters
        {"ends in \\", "ends in \\\\"},
        {std::string("\xe4\xfc\0\x01", 4), std::string("\xe4\xfc\0\x01", 4)},
        {"", ""},
    };
    for (const auto& [bytes, escaped] : cases) {
        EXPECT_EQ(EscapeHistoryText(bytes), escaped) << bytes;
        EXPECT_EQ(UnescapeHistoryText(escaped), bytes) << escaped;
    }
}

TEST(HistoryText, TextsThatNoEscapingGivesAreRefused) {
    for (const std::string text : {"\\q", "end\\", "raw\ttab", "raw\rcr", "raw\nlf"}) {
        EXPECT_EQ(UnescapeHistoryText(text), std::nullopt) << text;
    }
}

TEST(HistoryText, LocalTimeHasDateAndSeconds) {
    const char* old = ::getenv("TZ");
    const std::optional<std::string> saved = old ? std::optional<std::string>(old) : std::nullopt;
    ::setenv("TZ", "Europe/Berlin", 1);
    ::tzset();
    // 2023-11-14 22:13:20 UTC: an hour later in Berlin in winter, two in summer.
    const auto time = std::chrono::system_clock::from_time_t(1700000000);
    EXPECT_EQ(LocalTimeText(time), "2023-11-14 23:13:20");
    EXPECT_EQ(LocalTimeText(time + std::chrono::seconds(3600 * 24 * 200)), "2024-06-02 00:13:20");
    if (saved) {
        ::setenv("TZ", saved->c_str(), 1);
    } else {
        ::unsetenv("TZ");
    }
    ::tzset();
}

class HistoryLogTest : public TempDirTest {};

TEST_F(HistoryLogTest, AppendsOneLinePerEntryAndReadsThemBack) {
    const HistoryEntry first{"2024-05-01 09:30:00", "http://a.example/x?y=1", 3, "preis 100 euro",
                             "preis 10 euro"};
    const HistoryEntry second{"2024-05-01 10:30:00", "b\tc", 12, "", "line\none \\ two"};
    std::string error;
    ASSERT_TRUE(AppendHistory(kHistoryFile, {first}, error)) << error;
    ASSERT_TRUE(AppendHistory(kHistoryFile, {second}, error)) << error;
    EXPECT_EQ(ReadBytes(kHistoryFile),
              "2024-05-01 09:30:00\thttp://a.example/x?y=1\t3\tpreis 100 euro\tpreis 10 euro\n"
              "2024-05-01 10:30:00\tb\\tc\t12\t\tline\\none \\\\ two\n");
    const HistoryContent content = ReadHistory(kHistoryFile);
    EXPECT_EQ(content.error, "");
    EXPECT_EQ(content.entries, (std::vector<HistoryEntry>{first, second}));
    // Nothing to append writes nothing, not even an empty file.
    std::filesystem::remove(kHistoryFile);
    EXPECT_TRUE(AppendHistory(kHistoryFile, {}, error));
    EXPECT_FALSE(std::filesystem::exists(kHistoryFile));
}

TEST_F(HistoryLogTest, ALastLineWithoutItsLineFeedIsNotGluedToTheNext) {
    // What a killed append leaves: half a line.
    WriteBytes(kHistoryFile, FormatHistoryLine(Numbered(1)) + "\n2024-05-01 12:00:00\thttp://x\t");
    std::string error;
    ASSERT_TRUE(AppendHistory(kHistoryFile, {Numbered(2)}, error)) << error;
    const HistoryContent content = ReadHistory(kHistoryFile);
    EXPECT_EQ(content.entries, (std::vector<HistoryEntry>{Numbered(1), Numbered(2)}));
}

TEST_F(HistoryLogTest, ALastLineCutAnywhereIsNeverReadAndIsCutOffBeforeTheNextAppend) {
    // A short write may end inside any field of the last line; read as whole, a cut inside
    // the last field would be an entry with a shortened "now".
    const std::string first = FormatHistoryLine(Numbered(1)) + "\n";
    const std::string last = FormatHistoryLine(Numbered(2));
    for (size_t cut = 0; cut <= last.size(); ++cut) {
        WriteBytes(kHistoryFile, first + last.substr(0, cut));
        EXPECT_EQ(ReadHistory(kHistoryFile).entries, (std::vector<HistoryEntry>{Numbered(1)}))
            << "cut after " << cut << " bytes";
        std::string error;
        ASSERT_TRUE(AppendHistory(kHistoryFile, {Numbered(3)}, error)) << error;
        EXPECT_EQ(ReadBytes(kHistoryFile), first + FormatHistoryLine(Numbered(3)) + "\n")
            << "cut after " << cut << " bytes";
    }
    // A file that is nothing but an unfinished line, longer than one block read from the end.
    WriteBytes(kHistoryFile, std::string(10000, 'x'));
    EXPECT_TRUE(ReadHistory(kHistoryFile).entries.empty());
    std::string error;
    ASSERT_TRUE(AppendHistory(kHistoryFile, {Numbered(3)}, error)) << error;
    EXPECT_EQ(ReadBytes(kHistoryFile), FormatHistoryLine(Numbered(3)) + "\n");
}

TEST_F(HistoryLogTest, PastTheLimitTheFileKeepsOnlyTheNewestLines) {
    struct Case {
        size_t before, appended;
        size_t keptLines, firstSerial;
    };
    const Case cases[] = {
        {11998, 2, 12000, 0},     // at the limit: kept whole
        {11999, 2, 10000, 2001},  // one past: cut back to the newest 10,000
        {0, 12001, 10000, 2001},  // one append alone past the limit
        {9000, 5000, 10000, 4000},
    };
    for (const Case& c : cases) {
        WriteNumberedFile(c.before);
        const ino_t inodeBefore = Inode(kHistoryFile);
        std::string error;
        ASSERT_TRUE(AppendHistory(kHistoryFile, NumberedRange(c.before, c.appended), error))
            << error;
        const std::string bytes = ReadBytes(kHistoryFile);
        EXPECT_EQ(static_cast<size_t>(std::count(bytes.begin(), bytes.end(), '\n')), c.keptLines)
            << c.before << " + " << c.appended;
        const HistoryContent content = ReadHistory(kHistoryFile);
        ASSERT_EQ(content.entries.size(), c.keptLines) << c.before << " + " << c.appended;
        EXPECT_EQ(SerialOf(content.entries.front()), c.firstSerial);
        EXPECT_EQ(SerialOf(content.entries.back()), c.before + c.appended - 1);
        // Appending keeps the file; cutting it back replaces it whole.
        if (c.before > 0) {
            EXPECT_EQ(Inode(kHistoryFile) == inodeBefore, c.keptLines == c.before + c.appended);
        }
        std::filesystem::remove(kHistoryFile);
    }
}

TEST_F(HistoryLogTest, AKillWhileTheFileIsCutBackLeavesItWholeOldOrNew) {
    // One append takes a full file past the limit, so it cuts the file back. Up to the
    // rename the file is the old one with the new lines at its end; from then on it is the
    // newest kHistoryKeptLines.
    constexpr size_t kAppended = 2001;
    const std::pair<WritePoint, bool> stops[] = {
        {WritePoint::linesAppended, false},    {WritePoint::appendSynced, false},
        {WritePoint::temporaryCreated, false}, {WritePoint::temporaryWritten, false},
        {WritePoint::temporarySynced, false},  {WritePoint::renamed, true},
        {WritePoint::directorySynced, true},
    };
    for (const auto& [point, cutBack] : stops) {
        const std::string where = std::string("killed at ") + WritePointName(point);
        WriteNumberedFile(kHistoryKeptLines);
        ASSERT_TRUE(KillWriterAt(point, 1, [] {
            std::string error;
            AppendHistory(kHistoryFile, NumberedRange(kHistoryKeptLines, kAppended), error);
        })) << where;

        // Old (just appended to, not yet cut) or new (cut back): never a file with lines
        // lost in between or repeated, nor a line cut short.
        const std::string bytes = ReadBytes(kHistoryFile);
        ASSERT_EQ(bytes.back(), '\n') << where;
        const HistoryContent content = ReadHistory(kHistoryFile, kHistoryMaxLines + kAppended);
        const size_t lines = static_cast<size_t>(std::count(bytes.begin(), bytes.end(), '\n'));
        ASSERT_EQ(content.entries.size(), lines) << where;
        EXPECT_EQ(lines, cutBack ? kHistoryKeptLines : kHistoryKeptLines + kAppended) << where;
        EXPECT_EQ(SerialOf(content.entries.back()), kHistoryKeptLines + kAppended - 1) << where;
        for (size_t i = 1; i < content.entries.size(); ++i) {
            ASSERT_EQ(SerialOf(content.entries[i]), SerialOf(content.entries[i - 1]) + 1)
                << where << ", line " << i;
        }
        RemoveLeftoverTemporaryFiles(".");
    }
}

TEST_F(HistoryLogTest, AFileThatCannotBeWrittenIsToldAndNothingWaits) {
    struct Case {
        const char* what;
        void (*make)();
    };
    const Case cases[] = {
        {"a directory", [] { std::filesystem::create_directory(kHistoryFile); }},
        {"a pipe without reader", [] { ASSERT_EQ(::mkfifo(kHistoryFile, 0600), 0); }},
        {"a link to /dev/zero", [] { std::filesystem::create_symlink("/dev/zero", kHistoryFile); }},
        {"a link into a missing folder",
         [] { std::filesystem::create_symlink("missing/history.txt", kHistoryFile); }},
    };
    for (const Case& c : cases) {
        c.make();
        std::string error;
        EXPECT_FALSE(AppendHistory(kHistoryFile, {Numbered(1)}, error)) << c.what;
        EXPECT_NE(error.find("history.txt"), std::string::npos) << c.what << ": " << error;
        // Reading it for the window neither waits nor fills memory.
        EXPECT_TRUE(ReadHistory(kHistoryFile).entries.empty()) << c.what;
        std::filesystem::remove(kHistoryFile);
    }
}

TEST_F(HistoryLogTest, MalformedLinesAreSkippedAndTheNewestAreKept) {
    const std::string good1 = FormatHistoryLine(Numbered(1));
    const std::string good2 = FormatHistoryLine(Numbered(2));
    const std::string good3 = FormatHistoryLine(Numbered(3));
    WriteBytes(kHistoryFile,
               good1 + "\r\n" +                                           // ended by CR LF
                   "2024-05-01 12:00:00\thttp://x\t1\tbe\rfore\tnow\n" +  // split by a lone CR
                   "2024-05-01 12:00:00\thttp://x\t1\tfour fields\n" +
                   "2024-05-01 12:00:00\thttp://x\t1\ta\tb\tsix\n" +
                   "2024-05-01 12:00:00\thttp://x\t0\tposition\tzero\n" +
                   "2024-05-01 12:00:00\thttp://x\t-1\tposition\tnegative\n" +
                   "2024-05-01 12:00:00\thttp://x\t99999999999999999999999\tbig\tposition\n" +
                   "2024-5-1 12:00\thttp://x\t1\tshort\ttime\n" +
                   "2024-05-01 12:00:00\thttp://x\t1\tbad\tescape \\q\n" + "\n" + good2 + "\n" +
                   "\r" + good3 + "\n" +
                   FormatHistoryLine(Numbered(4)));  // no line end: a write that never finished
    HistoryContent content = ReadHistory(kHistoryFile);
    EXPECT_EQ(content.error, "");
    EXPECT_EQ(content.entries, (std::vector<HistoryEntry>{Numbered(1), Numbered(2), Numbered(3)}));
    content = ReadHistory(kHistoryFile, 2);
    EXPECT_EQ(content.entries, (std::vector<HistoryEntry>{Numbered(2), Numbered(3)}));
    EXPECT_TRUE(ReadHistory("missing.txt").entries.empty());
    EXPECT_EQ(ReadHistory("missing.txt").error, "");
}
