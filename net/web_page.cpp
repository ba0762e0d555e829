#include "net/web_page.h"

#include <utility>

#include "net/transfer_options.h"

namespace {

constexpr size_t npos = std::string::npos;

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

void SkipBlanks(const std::string& text, size_t& start, size_t end) {
    while (start < end && IsBlank(text[start])) ++start;
}

std::string_view Trimmed(std::string_view text) {
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && IsBlank(text[begin])) ++begin;
    while (end > begin && IsBlank(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

// Shared by the page and the line. Text between a '>' and a '<' that is blank once
// trimmed (the gap between two tags, mostly) is no item, so the search goes on.
bool TakeItem(const std::string& text, size_t& start, std::string& item) {
    item.clear();
    while (item.empty()) {
        const size_t tagEnd = text.find('>', start);
        if (tagEnd == npos) return false;
        start = tagEnd + 1;
        const size_t tagStart = text.find('<', start);
        if (tagStart == npos) return false;
        const std::string_view raw(text.data() + start, tagStart - start);
        start = tagStart + 1;
        item.assign(Trimmed(raw));
    }
    SkipBlanks(text, start, text.size());
    return true;
}

}  // namespace

WebPage::WebPage(const std::string& host, long timeout) : m_host(host) {
    // Safe to repeat: libcurl counts the calls. Never undone, as other handles of the
    // process may still be in use.
    curl_global_init(CURL_GLOBAL_ALL);
    m_handle = curl_easy_init();
    m_headers = nullptr;
    ApplyTransferOptions(m_handle, timeout, m_errorBuffer, &m_rawBody);
}

WebPage::~WebPage() {
    // The handle may still point at the header list, so it goes first.
    if (m_handle != nullptr) curl_easy_cleanup(m_handle);
    curl_slist_free_all(m_headers);
}

bool WebPage::Get(const std::string& path, bool withScheme) {
    if (m_handle == nullptr) return false;
    const std::string address = std::string(withScheme ? "http://" : "") + m_host + path;
    // libcurl takes the address as a C string: a zero byte would cut it short.
    if (address.find('\0') != std::string::npos) return false;
    curl_easy_setopt(m_handle, CURLOPT_URL, address.c_str());
    if (curl_easy_perform(m_handle) != CURLE_OK) return false;
    SetPage(PageTextOf(m_rawBody));
    return true;
}

void WebPage::AddHeader(const std::string& name, const std::string& value) {
    const std::string header = name + ": " + value;
    // On failure libcurl returns null but leaves the old list intact; keep that one
    // rather than leak it.
    if (curl_slist* list = curl_slist_append(m_headers, header.c_str())) m_headers = list;
    curl_easy_setopt(m_handle, CURLOPT_HTTPHEADER, m_headers);
}

void WebPage::SetPostFields(const char* body) {
    curl_easy_setopt(m_handle, CURLOPT_POSTFIELDS, body);
}

size_t WebPage::WriteCallback(char* data, size_t size, size_t count, void* target) {
    if (target == nullptr) return 0;
    const size_t bytes = size * count;
    // No exception may cross libcurl's C frames; refusing the bytes fails the Get.
    try {
        if (!AppendWithinPageLimit(*static_cast<std::string*>(target), data, bytes)) return 0;
    } catch (...) {
        return 0;
    }
    return bytes;
}

std::string_view WebPage::Page() const { return std::string_view(m_page).substr(m_pageStart); }

std::string_view WebPage::Line() const { return std::string_view(m_line).substr(m_lineStart); }

void WebPage::SetPage(std::string text) {
    m_page = std::move(text);
    m_pageStart = 0;
    m_lineFeedFrom = npos;
    m_lineFeedAt = npos;
}

bool WebPage::NextItem(std::string& item) { return TakeItem(m_page, m_pageStart, item); }

bool WebPage::SkipPast(const std::string& text) {
    const size_t at = m_page.find(text, m_pageStart);
    if (at == npos) return false;
    m_pageStart = at + text.size();
    return true;
}

size_t WebPage::FindLineFeed() {
    // The text never changes between SetPage calls, so an earlier answer holds as long
    // as it lies at or behind the read position.
    const bool known =
        m_lineFeedFrom <= m_pageStart && (m_lineFeedAt == npos || m_lineFeedAt >= m_pageStart);
    if (!known) {
        m_lineFeedFrom = m_pageStart;
        m_lineFeedAt = m_page.find('\n', m_pageStart);
    }
    return m_lineFeedAt;
}

bool WebPage::NextLine() {
    if (m_pageStart >= m_page.size()) return false;
    size_t lineEnd = FindLineFeed();
    // A CR counts only on pages without any LF, so CR LF ends a line at the LF.
    if (lineEnd == npos) lineEnd = m_page.find('\r', m_pageStart);
    if (lineEnd == npos) {
        m_line.assign(m_page, m_pageStart);
        m_lineStart = 0;
        m_pageStart = m_page.size();
        return true;
    }
    size_t lineBegin = m_pageStart;
    SkipBlanks(m_page, lineBegin, lineEnd);
    m_line.assign(m_page, lineBegin, lineEnd - lineBegin);
    m_lineStart = 0;
    m_pageStart = lineEnd;
    SkipBlanks(m_page, m_pageStart, m_page.size());
    return true;
}

bool WebPage::Contains(const std::string& text) const { return Line().find(text) != npos; }

bool WebPage::FindLine(const std::string& text) {
    if (Contains(text)) return true;
    while (NextLine()) {
        if (Contains(text)) return true;
    }
    return false;
}

bool WebPage::CutLineBefore(const std::string& text) {
    const size_t at = m_line.find(text, m_lineStart);
    if (at == npos) return false;
    m_lineStart = at;
    SkipBlanks(m_line, m_lineStart, m_line.size());
    return true;
}

std::string WebPage::QuotedValue(const std::string& text) {
    const size_t at = m_line.find(text, m_lineStart);
    if (at == npos) return {};
    m_lineStart = at;
    const size_t open = m_line.find('"', m_lineStart);
    if (open != npos) m_lineStart = open + 1;
    const size_t close = m_line.find('"', m_lineStart);
    std::string value;
    if (close == npos) {
        // No closing quote: the value is the rest of the line and stays in it.
        value.assign(m_line, m_lineStart);
    } else {
        value.assign(m_line, m_lineStart, close - m_lineStart);
        m_lineStart = close + 1;
    }
    SkipBlanks(m_line, m_lineStart, m_line.size());
    return value;
}

std::string WebPage::NextLineItem() {
    std::string item;
    TakeItem(m_line, m_lineStart, item);
    return item;
}
