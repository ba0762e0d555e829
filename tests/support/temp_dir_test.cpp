/*
 * Gives each test a fresh directory made by mkdtemp under the system temp folder and makes it the
 * working directory. TearDown first goes back to the previous working directory, so the process
 * never stays inside the directory it deletes.
 */
#include "tests/support/temp_dir_test.h"

#include <stdlib.h>

#include <fstream>
#include <iterator>

void TempDirTest::SetUp() {
    std::string pattern = (std::filesystem::temp_directory_path() / "varnwatch-test-XXXXXX");
    // mkdtemp replaces the trailing XXXXXX in place, which is why the pattern is a writable
    // string.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    m_dir = pattern;
    m_previous = std::filesystem::current_path();
    std::filesystem::current_path(m_dir);
}

void TempDirTest::TearDown() {
    std::filesystem::current_path(m_previous);
    std::error_code ignored;
    // Restore write permission that a test may have taken away, then remove everything.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(m_dir, ignored)) {
        // Adds owner read, write and execute so that remove_all can enter and delete folders a
        // test made read-only.
        std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
    }
    std::filesystem::remove_all(m_dir, ignored);
}

std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}
