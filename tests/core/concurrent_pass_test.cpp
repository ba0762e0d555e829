// Whole passes against a local server, downloading up front and, for comparison, one
// site after the other as a pass used to: the user must not tell them apart.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "tests/support/recording_pass_observer.h"
#include "tests/support/temp_dir_test.h"
#include "tests/support/test_server.h"
#include "watch/item_file.h"
#include "watch/search_pass.h"

namespace {

using namespace std::chrono_literals;
using std::string_literals::operator""s;
using Lines = std::vector<std::string>;

// Everything a pass leaves behind that the user could see.
struct PassOutcome {
    Lines failed;
    Lines events;
    std::map<std::string, std::string> files;  // a directory's name ends in '/'
    Lines fetchedAlone;
    int waitingCalls = 0;
};

std::map<std::string, std::string> FilesHere() {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(".")) {
        const std::string name = entry.path().filename().string();
        if (entry.is_directory()) {
            files[name + "/"] = "";
        } else {
            files[name] = ReadBytes(entry.path());
        }
    }
    return files;
}

class ConcurrentPassTest : public TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        // A pass asks for all its sites at once; more than the default pool serves.
        server.server().new_task_queue = [] { return new httplib::ThreadPool(32); };
        server.server().Get("/cookie", [](const httplib::Request& q, httplib::Response& r) {
            r.set_content("<p>Cookie " + q.get_header_value("Cookie") + "</p>", "text/html");
        });
        server.Start();
    }

    // Runs one pass in a fresh subdirectory, after `prepare` has laid out its files
    // there. Sequential passes get nothing from the batch, so every site is fetched
    // alone, exactly as before downloads were made concurrent.
    PassOutcome PassIn(const std::string& directory, bool concurrent,
                       const std::function<void()>& prepare, RecordingPassObserver& observer) {
        std::filesystem::create_directory(directory);
        std::filesystem::current_path(directory);
        prepare();
        PassOutcome outcome;
        outcome.failed = RunSearchPass(
            [this](size_t i) {
                return i < sites.size() ? std::optional<std::string>(sites[i]) : std::nullopt;
            },
            [concurrent, &outcome](const Lines& addresses) {
                if (!concurrent) return std::vector<std::optional<std::string>>();
                return DownloadPages(addresses, [&outcome] { ++outcome.waitingCalls; });
            },
            [&outcome](const std::string& address) {
                outcome.fetchedAlone.push_back(address);
                return DownloadPage(address);
            },
            observer);
        outcome.events = observer.events;
        outcome.files = FilesHere();
        std::filesystem::current_path("..");
        return outcome;
    }

    TestServer server;
    Lines sites;
};

TEST_F(ConcurrentPassTest, SameAlertsDialogsErrorsAndFilesAsOneSiteAfterTheOther) {
    // The first site answers last; a later one answers at once.
    server.SetPage("/late", TestServer::Page{"<p>Late new</p>", 200, 500ms});
    server.SetPage("/early", "<p>Early new</p>");
    server.SetPage("/gone", TestServer::Page{"<p>Gone</p>", 404});
    server.SetPage("/frames", "<FRAMESET><frame src=a></FRAMESET>");
    server.SetPage("/zero", "<p>Kept</p>\0<p>Cut</p>"s);
    server.SetPage("/dir", "<p>D</p>");
    const std::string late = server.Url("/late"), early = server.Url("/early"),
                      blank = server.Url("/one two"), gone = server.Url("/gone"),
                      frames = server.Url("/frames"), zero = server.Url("/zero"),
                      closed = "http://127.0.0.1:1/closed", cookie = server.Url("/cookie"),
                      dir = server.Url("/dir");
    sites = {late, early, blank, gone, frames, zero, closed, cookie, dir};
    const auto prepare = [&] {
        WriteBytes("C.TXT", "127.0.0.1\tFALSE\t/\tFALSE\t0\tsession\tabc\n");
        WriteBytes(ItemFileName(late), "1late old\n");
        WriteBytes(ItemFileName(early), "1early old\n");
        WriteBytes(ItemFileName(frames), "1old frame\n");
        WriteBytes(ItemFileName(closed), "1kept as it was\n");
        std::filesystem::create_directory(ItemFileName(dir));
    };

    RecordingPassObserver sequentialObserver, concurrentObserver;
    sequentialObserver.logSearching = concurrentObserver.logSearching = true;
    // One answer of each kind, so a dialog answered for the wrong site shows.
    int asked = 0;
    concurrentObserver.whileAsking = [&] { concurrentObserver.answer = ++asked % 2 == 0; };
    int sequentialAsked = 0;
    sequentialObserver.whileAsking = [&] {
        sequentialObserver.answer = ++sequentialAsked % 2 == 0;
    };
    const PassOutcome sequential = PassIn("sequential", false, prepare, sequentialObserver);
    const PassOutcome concurrent = PassIn("concurrent", true, prepare, concurrentObserver);

    EXPECT_EQ(concurrent.failed, (Lines{blank, closed}));
    const std::string dirFile = "'" + ItemFileName(dir) + "': Is a directory";
    EXPECT_EQ(concurrent.events,
              (Lines{"searching", "beep", "browser " + late, "ask " + late + " late new",
                     "searching", "beep", "browser " + early, "ask " + early + " early new",
                     "searching", "frameset " + frames, "searching", "searching",
                     "file error can't read file " + dirFile, "searching", "beep", "browser " + dir,
                     "ask " + dir + " d", "file error can't replace file " + dirFile}));
    EXPECT_EQ(concurrent.files.at(ItemFileName(late)), "0late new\n");
    EXPECT_EQ(concurrent.files.at(ItemFileName(early)), "1early new\n");
    EXPECT_EQ(concurrent.files.at(ItemFileName(gone)), "1gone\n");
    EXPECT_EQ(concurrent.files.at(ItemFileName(frames)), "1old frame\n");
    EXPECT_EQ(concurrent.files.at(ItemFileName(zero)), "1kept\n");
    EXPECT_EQ(concurrent.files.at(ItemFileName(closed)), "1kept as it was\n");
    EXPECT_EQ(concurrent.files.at(ItemFileName(cookie)), "1cookie session=abc\n");
    EXPECT_EQ(concurrent.files.count(ItemFileName(blank)), 0u);
    EXPECT_TRUE(concurrent.fetchedAlone.empty());
    EXPECT_GE(concurrent.waitingCalls, 1);

    EXPECT_EQ(sequential.failed, concurrent.failed);
    EXPECT_EQ(sequential.events, concurrent.events);
    EXPECT_EQ(sequential.files, concurrent.files);
    EXPECT_EQ(sequential.fetchedAlone, sites);
}

TEST_F(ConcurrentPassTest, AddressReplacedDuringADialogIsFetchedAlone) {
    server.SetPage("/a", "<p>A new</p>");
    server.SetPage("/b", "<p>B</p>");
    server.SetPage("/c", "<p>C</p>");
    server.SetPage("/x", "<p>X</p>");
    sites = {server.Url("/a"), server.Url("/b"), server.Url("/c")};
    RecordingPassObserver observer;
    observer.whileAsking = [this] { sites[2] = server.Url("/x"); };
    const PassOutcome outcome = PassIn(
        "pass", true, [this] { WriteBytes(ItemFileName(server.Url("/a")), "1a old\n"); }, observer);
    EXPECT_EQ(outcome.fetchedAlone, Lines{server.Url("/x")});
    EXPECT_EQ(outcome.events,
              (Lines{"beep", "browser " + server.Url("/a"), "ask " + server.Url("/a") + " a new"}));
    EXPECT_EQ(outcome.files.at(ItemFileName(server.Url("/x"))), "1x\n");
    EXPECT_EQ(outcome.files.count(ItemFileName(server.Url("/c"))), 0u);
    // The replaced site was fetched with the others; its page went unused.
    EXPECT_EQ(server.HitCount("/c"), 1);
    EXPECT_EQ(server.HitCount("/x"), 1);
}

}  // namespace
