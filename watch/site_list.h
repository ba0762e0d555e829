// SiteList, the user's list of addresses as websites.txt holds it: read once, added to
// and deleted from, and written whole. A file that exists but cannot be read is never
// written over: the list in memory is then not the user's list, and saving it would
// destroy that.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

class SiteList {
public:
    explicit SiteList(std::string path) : m_path(std::move(path)) {}

    // Reads the file's lines, each one an address as it stands. A missing file is an
    // empty list. False when the file exists but cannot be read: the list stays empty,
    // `error` says why, and the file is never written.
    bool Read(std::string& error);

    const std::vector<std::string>& Lines() const { return m_lines; }
    size_t size() const { return m_lines.size(); }

    void Add(const std::vector<std::string>& addresses);
    void Delete(size_t index);

    enum class Saved {
        written,
        failed,          // `error` says why; the file is as it was
        keptUnreadable,  // the file could not be read and is left alone
    };
    // Replaces the file with the list, every line ended by one line feed.
    Saved Save(std::string& error) const;

private:
    std::string m_path;
    std::vector<std::string> m_lines;
    bool m_unreadable = false;
};
