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
}

std::string PageTextOf(const std::string& body) { return body.substr(0, body.find('\0')); }
