/*
 * Downloads pages through one EasyHandle and hands the text that PageTextOf makes of the body to
 * the PageScanner. Headers and a post body are set on that same handle, so they must be set before
 * Get runs the transfer.
 */
#include "net/web_page.h"

#include <utility>

WebPage::WebPage(const std::string& host, long timeout) : m_transfer(timeout), m_host(host) {}

bool WebPage::Get(const std::string& path, bool withScheme) {
    const std::string address = std::string(withScheme ? "http://" : "") + m_host + path;
    if (!m_transfer.SetAddress(address) || m_transfer.Perform() != CURLE_OK) return false;
    SetPage(PageTextOf(m_transfer.Body()));
    return true;
}

void WebPage::AddHeader(const std::string& name, const std::string& value) {
    m_transfer.AddHeader(name + ": " + value);
}

void WebPage::SetPostFields(const char* body) { m_transfer.SetPostFields(body); }

size_t WebPage::WriteCallback(char* data, size_t size, size_t count, void* target) {
    return EasyHandle::AppendToBody(data, size, count, target);
}
