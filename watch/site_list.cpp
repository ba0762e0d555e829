#include "watch/site_list.h"

#include "watch/line_file.h"

bool SiteList::Read(std::string& error) {
    LineFileContent content = ReadLineFile(m_path);
    if (content.status == LineFileStatus::unreadable) {
        m_unreadable = true;
        error = std::move(content.error);
        return false;
    }
    m_lines = std::move(content.lines);
    return true;
}

void SiteList::Add(const std::vector<std::string>& addresses) {
    m_lines.insert(m_lines.end(), addresses.begin(), addresses.end());
}

void SiteList::Delete(size_t index) { m_lines.erase(m_lines.begin() + index); }

SiteList::Saved SiteList::Save(std::string& error) const {
    if (m_unreadable) return Saved::keptUnreadable;
    return WriteLineFileAtomically(m_path, m_lines, error) ? Saved::written : Saved::failed;
}
