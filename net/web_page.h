// One web page: downloads it with libcurl and scans its text for items and lines.
// The download goes through an EasyHandle, the scanning through a PageScanner; the
// scanning operations are the scanner's, under their names here.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "net/easy_handle.h"
#include "net/page_scanner.h"

class WebPage {
public:
    // `host` goes in front of every path given to Get; `timeout` is in seconds.
    WebPage(const std::string& host, long timeout);

    // Downloads host + path ("http://" in front when withScheme). An HTTP error status
    // still counts as success: its body becomes the page text. Bodies accumulate over
    // calls, so a second Get yields both bodies. The page text ends before the first
    // zero byte. On failure the page text is left as it was.
    bool Get(const std::string& path, bool withScheme);
    void AddHeader(const std::string& name, const std::string& value);
    // `body` is not copied: it must stay alive until Get returns.
    void SetPostFields(const char* body);

    // The write function of the download: see EasyHandle::AppendToBody.
    static size_t WriteCallback(char* data, size_t size, size_t count, void* target);

    std::string_view Page() const { return m_scanner.Page(); }
    std::string_view Line() const { return m_scanner.Line(); }
    void SetPage(std::string text) { m_scanner.SetPage(std::move(text)); }
    bool NextItem(std::string& item) { return m_scanner.NextItem(item); }
    bool SkipPast(const std::string& text) { return m_scanner.SkipPast(text); }
    bool NextLine() { return m_scanner.NextLine(); }
    bool Contains(const std::string& text) const { return m_scanner.Contains(text); }
    bool FindLine(const std::string& text) { return m_scanner.FindLine(text); }
    bool CutLineBefore(const std::string& text) { return m_scanner.CutLineBefore(text); }
    std::string QuotedValue(const std::string& text) { return m_scanner.QuotedValue(text); }
    std::string NextLineItem() { return m_scanner.NextLineItem(); }

private:
    EasyHandle m_transfer;
    PageScanner m_scanner;
    std::string m_host;
};
