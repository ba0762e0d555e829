// One web page: downloads it with libcurl and scans its text for items and lines.
// Text stays raw bytes throughout; nothing converts character sets.
//
// Scanning consumes the page text and the current line from the front. Both keep a
// read position instead of erasing what was consumed, so scanning a whole page costs
// time in proportion to its size, not to its size squared.
#pragma once

#include <curl/curl.h>

#include <cstddef>
#include <string>
#include <string_view>

class WebPage {
public:
    // `host` goes in front of every path given to Get; `timeout` is in seconds.
    WebPage(const std::string& host, long timeout);
    ~WebPage();

    WebPage(const WebPage&) = delete;
    WebPage& operator=(const WebPage&) = delete;

    // Downloads host + path ("http://" in front when withScheme). An HTTP error status
    // still counts as success: its body becomes the page text. Bodies accumulate over
    // calls, so a second Get yields both bodies. The page text ends before the first
    // zero byte. On failure the page text is left as it was.
    bool Get(const std::string& path, bool withScheme);
    void AddHeader(const std::string& name, const std::string& value);
    // `body` is not copied: it must stay alive until Get returns.
    void SetPostFields(const char* body);

    // Appends size * count bytes to the std::string at `target`; a null target, or a
    // body that would grow past the page limit, refuses the data, which makes libcurl
    // abort the transfer.
    static size_t WriteCallback(char* data, size_t size, size_t count, void* target);

    // Page text and current line not yet consumed.
    std::string_view Page() const;
    std::string_view Line() const;
    // Replaces the page text; scanning restarts at its front. The line is kept.
    void SetPage(std::string text);

    // Next trimmed, non-empty text between a '>' and the following '<'. Markup is not
    // parsed: every '>' and '<' counts, also inside comments and attributes.
    bool NextItem(std::string& item);
    bool SkipPast(const std::string& text);
    // Moves the next line of the page into the current line (left-trimmed), then drops
    // the line break, blank lines and indentation that follow it.
    bool NextLine();
    bool Contains(const std::string& text) const;
    // Advances line by line until the current line contains `text`; stays put when it
    // already does.
    bool FindLine(const std::string& text);
    bool CutLineBefore(const std::string& text);
    // Value of the first quoted string at or after `text` in the line, consumed with
    // its closing quote; "" when `text` is not in the line.
    std::string QuotedValue(const std::string& text);
    // NextItem for the current line; "" where NextItem would fail.
    std::string NextLineItem();

private:
    CURL* m_handle = nullptr;
    curl_slist* m_headers = nullptr;
    char m_errorBuffer[CURL_ERROR_SIZE] = {};
    std::string m_rawBody;
    std::string m_page;
    size_t m_pageStart = 0;
    std::string m_line;
    size_t m_lineStart = 0;
    std::string m_host;
    // Where the first '\n' at or after m_lineFeedFrom lies (npos: none). Without it a
    // page broken by lone CRs would be searched to its end for a '\n' on every line.
    size_t m_lineFeedFrom = std::string::npos;
    size_t m_lineFeedAt = std::string::npos;

    size_t FindLineFeed();
};
