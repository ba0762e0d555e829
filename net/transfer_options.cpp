#include "net/transfer_options.h"

#include "net/web_page.h"

void ApplyTransferOptions(CURL* handle, long timeoutSeconds, char* errorBuffer, std::string* body) {
    curl_easy_setopt(handle, CURLOPT_TIMEOUT, timeoutSeconds);
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(handle, CURLOPT_HEADER, 0L);
    // Naming a cookie file switches the cookie engine on, so cookies set during a
    // redirect chain come back on the next hop; a missing file is not an error.
    curl_easy_setopt(handle, CURLOPT_COOKIEFILE, "C.TXT");
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &WebPage::WriteCallback);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, body);
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(handle, CURLOPT_MAXREDIRS, kMaxRedirects);
    // A redirect must not turn a web page into a file, mail or FTP request.
    curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    // Servers may compress without being asked; "" announces and decodes whatever
    // this libcurl supports.
    curl_easy_setopt(handle, CURLOPT_ACCEPT_ENCODING, "");
    // A declared size over the limit stops the transfer before its body comes.
    curl_easy_setopt(handle, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(kMaxPageBytes));
}

bool AppendWithinPageLimit(std::string& body, const char* data, size_t bytes) {
    if (bytes > kMaxPageBytes - body.size()) return false;
    body.append(data, bytes);
    return true;
}

std::string PageTextOf(const std::string& body) { return body.substr(0, body.find('\0')); }
