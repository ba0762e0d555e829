// Where the cost of durable item files goes. Writes the same new files into a fresh
// directory three ways and times each:
//   staged      all staged with PendingWrites and made durable by one Commit, as a
//               search pass does
//   one_by_one  WriteFileAtomically for each file in turn, each waiting for the disk
//   unsynced    plain writes that never wait for the disk: the floor
// Prints one line per run and way ("staged SECONDS"), then "median WAY SECONDS" for each.
// Between the timed writes everything is flushed, so that no way pays for the one before.
//
// Usage: durable_write_timing [--files N] [--bytes B] [--runs R] [--dir PARENT]
//   defaults: 1000 files of 20480 bytes, 3 runs, in the system's temporary directory
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "watch/durable_write.h"

namespace {

using Clock = std::chrono::steady_clock;

long Option(int argc, char** argv, const char* name, long fallback) {
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], name) == 0) return std::atol(argv[i + 1]);
    }
    return fallback;
}

std::string TextOption(int argc, char** argv, const char* name, const std::string& fallback) {
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], name) == 0) return argv[i + 1];
    }
    return fallback;
}

// Item file lines like those a pass stores: a flag byte, then the item.
std::string ItemFileBytes(long file, long bytes) {
    std::string text;
    for (long item = 1; static_cast<long>(text.size()) < bytes; ++item) {
        text += "1Site s" + std::to_string(file) + ", item " + std::to_string(item) + ": " +
                std::to_string(item * 7 % 1000) + " EUR\n";
    }
    text.resize(static_cast<size_t>(bytes));
    return text;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

using Way = bool (*)(const std::string& directory, const std::vector<std::string>& contents);

bool Staged(const std::string& directory, const std::vector<std::string>& contents) {
    PendingWrites writes;
    std::string error;
    for (size_t i = 0; i < contents.size(); ++i) {
        if (!writes.Stage(directory + "/item" + std::to_string(i) + ".txt", contents[i], error)) {
            std::fprintf(stderr, "durable_write_timing: %s\n", error.c_str());
            return false;
        }
    }
    return writes.Commit().empty();
}

bool OneByOne(const std::string& directory, const std::vector<std::string>& contents) {
    std::string error;
    for (size_t i = 0; i < contents.size(); ++i) {
        if (!WriteFileAtomically(directory + "/item" + std::to_string(i) + ".txt", contents[i],
                                 error)) {
            std::fprintf(stderr, "durable_write_timing: %s\n", error.c_str());
            return false;
        }
    }
    return true;
}

bool Unsynced(const std::string& directory, const std::vector<std::string>& contents) {
    for (size_t i = 0; i < contents.size(); ++i) {
        std::ofstream file(directory + "/item" + std::to_string(i) + ".txt", std::ios::binary);
        file << contents[i];
        if (!file.flush()) return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const long files = std::max(1L, Option(argc, argv, "--files", 1000));
    const long bytes = std::max(1L, Option(argc, argv, "--bytes", 20480));
    const long runs = std::max(1L, Option(argc, argv, "--runs", 3));
    const std::string parent =
        TextOption(argc, argv, "--dir", std::filesystem::temp_directory_path());

    std::vector<std::string> contents;
    for (long i = 0; i < files; ++i) contents.push_back(ItemFileBytes(i, bytes));

    const std::vector<std::pair<const char*, Way>> ways = {
        {"staged", Staged}, {"one_by_one", OneByOne}, {"unsynced", Unsynced}};
    std::map<std::string, std::vector<double>> timings;
    std::printf("files %ld of %ld bytes in %s\n", files, bytes, parent.c_str());
    for (long run = 0; run < runs; ++run) {
        for (const auto& [name, way] : ways) {
            std::string directory = parent + "/durable-write-XXXXXX";
            if (mkdtemp(directory.data()) == nullptr) {
                std::perror("durable_write_timing: mkdtemp");
                return 1;
            }
            ::sync();
            const Clock::time_point start = Clock::now();
            const bool ok = way(directory, contents);
            const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
            std::filesystem::remove_all(directory);
            ::sync();
            if (!ok) return 1;
            timings[name].push_back(seconds);
            std::printf("%s %.3f\n", name, seconds);
        }
    }
    for (const auto& [name, way] : ways)
        std::printf("median %s %.3f\n", name, Median(timings[name]));
    return 0;
}
