// Passes that ask each site only for a changed page, against a table of pages that
// answers as a server that sends validators does: what is asked with which validators,
// what a "not modified" leaves alone, and what the validator file keeps from one pass
// to the next.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/recording_pass_observer.h"
#include "tests/support/temp_dir_test.h"
#include "watch/item_file.h"
#include "watch/search_pass.h"
#include "watch/validator_file.h"

namespace {

using Lines = std::vector<std::string>;
using Known = std::vector<PageValidators>;

// A page as the server has it.
struct Served {
    std::string body;
    std::string etag;
    std::string lastModified;
    std::string finalAddress;  // where its redirects end; "" for the address itself
};

struct FileVersion {
    ino_t inode;
    timespec modified;

    bool operator==(const FileVersion& other) const {
        return inode == other.inode && modified.tv_sec == other.modified.tv_sec &&
               modified.tv_nsec == other.modified.tv_nsec;
    }
};

FileVersion VersionOf(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return {info.st_ino, info.st_mtim};
}

class ConditionalPassTest : public TempDirTest {
protected:
    Lines sites;
    std::map<std::string, Served> served;  // a site not served refuses the connection
    RecordingPassObserver observer;
    // Per batch of the last pass, each address as it was asked: "address" for a full
    // download, "address if [etag] [date]" for one that asks only for a changed page.
    std::vector<Lines> batches;
    int fullAnswers = 0;  // answers that brought a page, over all passes
    bool answerDialogs = true;

    // A pass, its alerts told one after the other. The pages answer last first.
    PassResult Pass(PassScope scope = PassScope::wholeList,
                    const std::multiset<std::string>& heldFiles = {}) {
        batches.clear();
        PassResult result = RunSearchPass(
            sites,
            [this](const Lines& addresses, const Known& known, const PageArrival& arrived) {
                Lines batch;
                for (size_t i = 0; i < addresses.size(); ++i) {
                    const PageValidators sent = i < known.size() ? known[i] : PageValidators{};
                    batch.push_back(addresses[i] + (sent.empty() ? ""
                                                                 : " if [" + sent.etag + "] [" +
                                                                       sent.lastModified + "]"));
                }
                batches.push_back(batch);
                for (size_t i = addresses.size(); i-- > 0;) {
                    arrived(i,
                            Answer(addresses[i], i < known.size() ? known[i] : PageValidators{}));
                }
            },
            observer, heldFiles, scope);
        if (answerDialogs) observer.PresentAll(result);
        return result;
    }

    // As a server decides: by the ETag where one was sent, by the date otherwise.
    FetchResult Answer(const std::string& address, const PageValidators& sent) {
        FetchResult result;
        const auto page = served.find(address);
        if (page == served.end()) {
            result.failure = DownloadFailure{DownloadFailure::Reason::refused, 0, {}};
            return result;
        }
        const Served& now = page->second;
        result.finalAddress = now.finalAddress.empty() ? address : now.finalAddress;
        const bool same = !sent.etag.empty()
                              ? sent.etag == now.etag
                              : !sent.lastModified.empty() && sent.lastModified == now.lastModified;
        if (same) {
            result.notModified = true;
            return result;
        }
        ++fullAnswers;
        result.page = now.body;
        result.validators = {now.etag, now.lastModified};
        return result;
    }

    SiteOutcome OutcomeOf(const PassResult& result, const std::string& site) {
        for (const auto& [address, state] : result.states) {
            if (address == site) return state.outcome;
        }
        ADD_FAILURE() << "no state for " << site;
        return SiteOutcome::failed;
    }
};

const std::string kPassDate = "Tue, 15 Oct 2024 08:12:31 GMT";
const std::string kLaterDate = "Wed, 16 Oct 2024 09:00:00 GMT";

}  // namespace

TEST_F(ConditionalPassTest, AnUnchangedPageIsAskedForOnlyIfChangedAndNothingIsComparedOrWritten) {
    sites = {"http://a.example/", "http://b.example/"};
    served["http://a.example/"] = {"<p>Preis 100 Euro</p>", "W/\"66d0-1\"", kPassDate, ""};
    served["http://b.example/"] = {"<p>Termin</p>", "", kPassDate, ""};
    Pass();
    EXPECT_EQ(batches, (std::vector<Lines>{{"http://a.example/", "http://b.example/"}}));
    const FileVersion itemsBefore = VersionOf(ItemFileName("http://a.example/"));
    const FileVersion validatorsBefore = VersionOf(kValidatorFile);

    const PassResult second = Pass();
    EXPECT_EQ(batches,
              (std::vector<Lines>{{"http://a.example/ if [W/\"66d0-1\"] [" + kPassDate + "]",
                                   "http://b.example/ if [] [" + kPassDate + "]"}}));
    EXPECT_EQ(fullAnswers, 2);
    EXPECT_TRUE(observer.events.empty());
    EXPECT_TRUE(HistoryOf(second, "now").empty());
    EXPECT_EQ(OutcomeOf(second, "http://a.example/"), SiteOutcome::unchanged);
    EXPECT_EQ(OutcomeOf(second, "http://b.example/"), SiteOutcome::unchanged);
    EXPECT_EQ(ReadBytes(ItemFileName("http://a.example/")), "1preis 100 euro\n");
    EXPECT_EQ(VersionOf(ItemFileName("http://a.example/")), itemsBefore);
    EXPECT_EQ(VersionOf(kValidatorFile), validatorsBefore);
}

TEST_F(ConditionalPassTest, APageThatChangedAfterANotModifiedIsStillFound) {
    const std::string site = "http://a.example/";
    sites = {site};
    served[site] = {"<p>Preis 100 Euro</p>", "\"v1\"", kPassDate, ""};
    Pass();
    Pass();
    ASSERT_EQ(fullAnswers, 1);
    served[site] = {"<p>Preis 90 Euro</p>", "\"v2\"", kLaterDate, ""};
    const PassResult changed = Pass();
    EXPECT_EQ(batches, (std::vector<Lines>{{site + " if [\"v1\"] [" + kPassDate + "]"}}));
    EXPECT_EQ(observer.events,
              (Lines{"beep", "browser " + site, "ask " + site + " preis 90 euro"}));
    EXPECT_EQ(OutcomeOf(changed, site), SiteOutcome::changed);
    EXPECT_EQ(ReadBytes(ItemFileName(site)), "1preis 90 euro\n");
    // The next pass asks with what came with the new page.
    observer.events.clear();
    Pass();
    EXPECT_EQ(batches, (std::vector<Lines>{{site + " if [\"v2\"] [" + kLaterDate + "]"}}));
    EXPECT_EQ(fullAnswers, 2);
    EXPECT_TRUE(observer.events.empty());
}

TEST_F(ConditionalPassTest, WithoutAValidatorFileToTrustEveryPageIsDownloadedInFull) {
    struct Case {
        const char* what;
        void (*spoil)();
        bool told;  // the pass cannot put a good file in its place, and says so
    };
    const Case cases[] = {
        {"missing", [] { std::filesystem::remove(kValidatorFile); }, false},
        {"another program's", [] { WriteBytes(kValidatorFile, "etags 3\nhttp://a/\t\"1\"\n"); },
         false},
        {"damaged", [] { WriteBytes(kValidatorFile, "varnwatch validators 1\n\x01\x02\xff"); },
         false},
        {"a FIFO",
         [] {
             std::filesystem::remove(kValidatorFile);
             ::mkfifo(kValidatorFile, 0600);
         },
         true},
        {"a link to /dev/zero",
         [] {
             std::filesystem::remove(kValidatorFile);
             std::filesystem::create_symlink("/dev/zero", kValidatorFile);
         },
         true},
    };
    const std::string site = "http://a.example/";
    sites = {site};
    served[site] = {"<p>Preis 100 Euro</p>", "\"v1\"", kPassDate, ""};
    for (const Case& c : cases) {
        std::filesystem::remove(kValidatorFile);
        Pass();
        c.spoil();
        observer.events.clear();
        const int before = fullAnswers;
        const PassResult result = Pass();
        EXPECT_EQ(batches, (std::vector<Lines>{{site}})) << c.what;
        EXPECT_EQ(fullAnswers, before + 1) << c.what;
        EXPECT_EQ(OutcomeOf(result, site), SiteOutcome::unchanged) << c.what;
        EXPECT_EQ(ReadBytes(ItemFileName(site)), "1preis 100 euro\n") << c.what;
        ASSERT_EQ(observer.events.size(), c.told ? 1u : 0u) << c.what;
        if (c.told) {
            EXPECT_EQ(observer.events[0].rfind("file error", 0), 0u) << observer.events[0];
            EXPECT_FALSE(
                std::filesystem::is_regular_file(std::filesystem::symlink_status(kValidatorFile)))
                << c.what;
            continue;
        }
        // A file of the pass's own takes its place, and the next pass asks again.
        Pass();
        EXPECT_EQ(batches, (std::vector<Lines>{{site + " if [\"v1\"] [" + kPassDate + "]"}}))
            << c.what;
    }
}

TEST_F(ConditionalPassTest, OnlyAPageWhoseItemsAreInTheItemFileIsVouchedFor) {
    const std::string site = "http://a.example/";
    const std::string file = ItemFileName(site);
    const std::string withV1 = site + " if [\"v1\"] [" + kPassDate + "]";
    const std::string withV2 = site + " if [\"v2\"] [" + kLaterDate + "]";
    struct Case {
        const char* what;
        // Done after a pass has stored the page of v1, before the pass in question.
        std::function<void(std::map<std::string, Served>& served)> meanwhile;
        std::string asked;      // how that pass asks
        std::string nextAsked;  // and the one after it, for the page of v2
    };
    const auto servedNow = [](std::string body, std::string etag, std::string date) {
        return [body, etag, date](std::map<std::string, Served>& served) {
            served["http://a.example/"] = {body, etag, date, ""};
        };
    };
    const Case cases[] = {
        {"a new page", servedNow("<p>Preis 90 Euro</p>", "\"v2\"", kLaterDate), withV1, withV2},
        {"a new page without validators", servedNow("<p>Preis 90 Euro</p>", "", ""), withV1, site},
        // The file still holds the items of v1, which its validators name.
        {"a page of frames", servedNow("<frameset></frameset>", "\"v2\"", kLaterDate), withV1,
         withV1},
        {"a page without items", servedNow("<html></html>", "\"v2\"", kLaterDate), withV1, withV1},
        {"a failed download", [](std::map<std::string, Served>& served) { served.clear(); }, withV1,
         withV1},
        // Nothing is known of what the file holds now.
        {"an item file that cannot be read",
         [file](std::map<std::string, Served>&) {
             std::filesystem::remove(file);
             std::filesystem::create_directory(file);
         },
         site, site},
        // A new site again, whose page is stored, and its validators with it.
        {"an item file removed by hand",
         [file](std::map<std::string, Served>&) { std::filesystem::remove(file); }, site, withV1},
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all(file);
        std::filesystem::remove(kValidatorFile);
        sites = {site};
        served = {{site, {"<p>Preis 100 Euro</p>", "\"v1\"", kPassDate, ""}}};
        Pass();
        c.meanwhile(served);
        Pass();
        EXPECT_EQ(batches, (std::vector<Lines>{{c.asked}})) << c.what;
        if (std::filesystem::is_directory(file)) std::filesystem::remove(file);
        served[site] = {"<p>Preis 90 Euro</p>", "\"v2\"", kLaterDate, ""};
        Pass();
        EXPECT_EQ(batches, (std::vector<Lines>{{c.nextAsked}})) << c.what;
    }
}

TEST_F(ConditionalPassTest, ASiteHeldByItsItemsWindowKeepsItsValidators) {
    sites = {"a", "b"};
    served = {{"a", {"<p>A</p>", "\"a1\"", "", ""}}, {"b", {"<p>B</p>", "\"b1\"", "", ""}}};
    Pass();
    Pass(PassScope::wholeList, {ItemFileName("b")});
    EXPECT_EQ(batches, (std::vector<Lines>{{"a if [\"a1\"] []"}}));
    // Its window closed, the site is checked alone, and asked only for a changed page.
    sites = {"b"};
    Pass(PassScope::someSites);
    EXPECT_EQ(batches, (std::vector<Lines>{{"b if [\"b1\"] []"}}));
    sites = {"a", "b"};
    Pass();
    EXPECT_EQ(batches, (std::vector<Lines>{{"a if [\"a1\"] []", "b if [\"b1\"] []"}}));
}

TEST_F(ConditionalPassTest,
       APassOverSomeSitesKeepsTheOthersValidatorsAndOneOverTheListDropsTheUnlisted) {
    sites = {"a", "b"};
    served = {{"a", {"<p>A</p>", "\"a1\"", "", ""}}, {"b", {"<p>B</p>", "\"b1\"", "", ""}}};
    Pass();
    sites = {"a"};
    Pass(PassScope::someSites);
    sites = {"a", "b"};
    Pass(PassScope::someSites);
    EXPECT_EQ(batches, (std::vector<Lines>{{"a if [\"a1\"] []", "b if [\"b1\"] []"}}));
    // Deleted from the list, and added again later: its item file may have been another
    // site's meanwhile.
    sites = {"a"};
    Pass();
    sites = {"a", "b"};
    Pass();
    EXPECT_EQ(batches, (std::vector<Lines>{{"a if [\"a1\"] []", "b"}}));
}

TEST_F(ConditionalPassTest, SitesSharingAnItemFileAreAlwaysDownloadedInFull) {
    // "news" and "news/" share news.txt: after one of them is stored, the other's
    // "not modified" would say nothing about what the file holds.
    sites = {"news"};
    served = {{"news", {"<p>Alt</p>", "\"n1\"", "", ""}},
              {"news/", {"<p>Anders</p>", "\"s1\"", "", ""}}};
    Pass();
    sites = {"news", "news/"};
    Pass();
    EXPECT_EQ(batches, (std::vector<Lines>{{"news", "news/"}}));
    Pass();
    EXPECT_EQ(batches, (std::vector<Lines>{{"news", "news/"}}));
    EXPECT_EQ(ReadBytes("news.txt"), "1anders\n");
    // Apart again, the site left has the page of the other in its file: it is downloaded
    // and compared once more before it is trusted again.
    sites = {"news"};
    observer.events.clear();
    Pass();
    EXPECT_EQ(batches, (std::vector<Lines>{{"news"}}));
    EXPECT_EQ(observer.events, (Lines{"beep", "browser news", "ask news alt"}));
    Pass();
    EXPECT_EQ(batches, (std::vector<Lines>{{"news if [\"n1\"] []"}}));
}

TEST_F(ConditionalPassTest,
       ANotModifiedFromAnotherAddressThanTheValidatorsIsDownloadedAgainInFull) {
    // The site redirected to one page, and now to another that happens to carry the
    // same ETag (nginx makes them of a file's time and size).
    const std::string site = "http://a.example/aktuell";
    sites = {site};
    served[site] = {"<p>Heft 1</p>", "\"5f3a-66d0\"", "", "http://a.example/heft1"};
    Pass();
    served[site] = {"<p>Heft 2</p>", "\"5f3a-66d0\"", "", "http://a.example/heft2"};
    Pass();
    EXPECT_EQ(batches, (std::vector<Lines>{{site + " if [\"5f3a-66d0\"] []"}, {site}}));
    EXPECT_EQ(observer.events, (Lines{"beep", "browser " + site, "ask " + site + " heft 2"}));
    // Stored, the page's validators now name the address it came from.
    Pass();
    EXPECT_EQ(batches, (std::vector<Lines>{{site + " if [\"5f3a-66d0\"] []"}}));
    EXPECT_EQ(observer.events.size(), 3u);
}

TEST_F(ConditionalPassTest, TheValidatorFileNamesNoSiteAndKeepsNoPassword) {
    const std::string site = "https://anna:geheim@shop.example/preise";
    sites = {site};
    served[site] = {"<p>Preis</p>", "\"1\"", kPassDate, "https://anna:geheim@shop.example/preise/"};
    Pass();
    const std::string bytes = ReadBytes(kValidatorFile);
    EXPECT_EQ(bytes.rfind("varnwatch validators 1\n", 0), 0u) << bytes;
    EXPECT_EQ(bytes.find("geheim"), std::string::npos) << bytes;
    EXPECT_EQ(bytes.find("shop"), std::string::npos) << bytes;
    Pass();
    EXPECT_EQ(batches, (std::vector<Lines>{{site + " if [\"1\"] [" + kPassDate + "]"}}));
}

// Passes that find every page changed, one after the other in a process of their own,
// killed at any moment: no entry of the validator file may then vouch for an item file
// that holds another version's items, or the next pass would be told "not modified" and
// never compare the page it holds.
TEST_F(ConditionalPassTest, AKillAtAnyMomentLeavesNoEntryThatVouchesForAnotherVersion) {
#if defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "ThreadSanitizer starts no threads in a child of a threaded process";
#endif
    constexpr int kSites = 20;
    const auto itemsOf = [](int site, char version) {
        return "1site " + std::to_string(site) + " version " + version + "\n";
    };
    std::mt19937 random(20241015);
    for (int round = 0; round < 12; ++round) {
        std::filesystem::remove(kValidatorFile);
        sites.clear();
        for (int i = 0; i < kSites; ++i) {
            sites.push_back("s" + std::to_string(i));
            std::filesystem::remove(sites.back() + ".txt");
        }
        const auto serve = [&](char version) {
            for (int i = 0; i < kSites; ++i) {
                served[sites[i]] = {"<p>Site " + std::to_string(i) + " version " + version + "</p>",
                                    std::string("\"") + version + "\"", "", ""};
            }
        };
        // The sites are known, with their validators, before the passes begin.
        serve('a');
        Pass();
        const pid_t passes = ::fork();
        ASSERT_GE(passes, 0);
        if (passes == 0) {
            // Answers would write the files once more, outside the pass.
            answerDialogs = false;
            for (char version = 'b';; version = version == 'a' ? 'b' : 'a') {
                serve(version);
                Pass();
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5 + random() % 200));
        ::kill(passes, SIGKILL);
        ::waitpid(passes, nullptr, 0);
        const KnownPages known = ReadValidatorFile(kValidatorFile);
        for (int i = 0; i < kSites; ++i) {
            const auto entry = known.find(AddressKey(sites[i]));
            if (entry == known.end()) continue;
            const char version = entry->second.validators.etag.at(1);
            EXPECT_EQ(ReadBytes(sites[i] + ".txt"), itemsOf(i, version))
                << "round " << round << ", site " << i;
        }
    }
}
