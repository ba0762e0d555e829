#include "net/easy_handle.h"

#include <curl/header.h>

#include <mutex>
#include <string_view>
#include <utility>

#include "net/ascii_case.h"

// Lives on the heap, so that the addresses libcurl keeps (error buffer, body) stay put
// when the handle is moved.
struct EasyHandle::State {
    CURL* handle = nullptr;
    curl_slist* headers = nullptr;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    std::string body;
    // What the header lines of the answer coming in have said so far.
    bool bodyDeclared = false;
    bool stoppedAtNotModifiedWithBody = false;

    ~State() {
        // The handle may still point at the header list, so it goes first.
        if (handle != nullptr) curl_easy_cleanup(handle);
        curl_slist_free_all(headers);
    }
};

void InitialiseCurl() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_ALL); });
}

EasyHandle::EasyHandle(long timeoutSeconds) : m_state(std::make_unique<State>()) {
    InitialiseCurl();
    CURL* handle = curl_easy_init();
    m_state->handle = handle;
    if (handle == nullptr) return;
    curl_easy_setopt(handle, CURLOPT_TIMEOUT, timeoutSeconds);
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, m_state->errorBuffer);
    curl_easy_setopt(handle, CURLOPT_HEADER, 0L);
    // An empty cookie file name switches the cookie engine on without reading a file, so
    // cookies set during a redirect chain come back on the next hop.
    curl_easy_setopt(handle, CURLOPT_COOKIEFILE, "");
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &EasyHandle::AppendToBody);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &m_state->body);
    curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, &EasyHandle::WatchHeader);
    curl_easy_setopt(handle, CURLOPT_HEADERDATA, m_state.get());
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(handle, CURLOPT_MAXREDIRS, kMaxRedirects);
    // A redirect must not turn a web page into a file, mail or FTP request.
    curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    // Servers may compress without being asked; "" announces and decodes whatever this
    // libcurl supports, so the body is always the page itself.
    curl_easy_setopt(handle, CURLOPT_ACCEPT_ENCODING, "");
    // Signals would only serve time-outs of name lookups, which the threaded resolver
    // keeps without them; in a program with windows they are a hazard.
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    // A declared size over the limit stops the transfer before its body comes.
    curl_easy_setopt(handle, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(kMaxPageBytes));
    curl_easy_setopt(handle, CURLOPT_USERAGENT, kUserAgent);
    // When libcurl cannot copy the line, the request goes without it.
    m_state->headers = curl_slist_append(nullptr, kAcceptLanguage);
    curl_easy_setopt(handle, CURLOPT_HTTPHEADER, m_state->headers);
}

EasyHandle::~EasyHandle() = default;
EasyHandle::EasyHandle(EasyHandle&& other) noexcept = default;
EasyHandle& EasyHandle::operator=(EasyHandle&& other) noexcept = default;

CURL* EasyHandle::get() const { return m_state->handle; }

bool EasyHandle::SetAddress(const std::string& address) {
    if (address.find('\0') != std::string::npos) return false;
    curl_easy_setopt(m_state->handle, CURLOPT_URL, address.c_str());
    return true;
}

void EasyHandle::SetCookies(const std::vector<std::string>& cookies) {
    CURL* handle = m_state->handle;
    if (handle == nullptr) return;
    for (const std::string& cookie : cookies) {
        curl_easy_setopt(handle, CURLOPT_COOKIELIST, cookie.c_str());
    }
}

std::vector<std::string> CookiesOfFile(const char* name) {
    InitialiseCurl();
    std::vector<std::string> lines;
    CURL* reader = curl_easy_init();
    if (reader == nullptr) return lines;
    curl_easy_setopt(reader, CURLOPT_COOKIEFILE, name);
    curl_easy_setopt(reader, CURLOPT_COOKIELIST, "RELOAD");
    curl_slist* cookies = nullptr;
    if (curl_easy_getinfo(reader, CURLINFO_COOKIELIST, &cookies) == CURLE_OK) {
        for (const curl_slist* cookie = cookies; cookie != nullptr; cookie = cookie->next) {
            lines.emplace_back(cookie->data);
        }
    }
    curl_slist_free_all(cookies);
    curl_easy_cleanup(reader);
    return lines;
}

void EasyHandle::SetBodyReceiver(curl_write_callback receive, void* target) {
    curl_easy_setopt(m_state->handle, CURLOPT_WRITEFUNCTION, receive);
    curl_easy_setopt(m_state->handle, CURLOPT_WRITEDATA, target);
}

bool EasyHandle::AskIfChanged(const PageValidators& known) {
    if (m_state->handle == nullptr) return false;
    bool asks = false;
    const auto add = [&](const char* name, const std::string& value) {
        if (value.empty()) return;
        const std::string line = std::string(name) + ": " + value;
        // When libcurl cannot copy the line, the list stays as it was, and the request
        // goes without it.
        if (curl_slist* grown = curl_slist_append(m_state->headers, line.c_str())) {
            m_state->headers = grown;
            asks = true;
        }
    };
    add("If-None-Match", known.etag);
    add("If-Modified-Since", known.lastModified);
    curl_easy_setopt(m_state->handle, CURLOPT_HTTPHEADER, m_state->headers);
    return asks;
}

namespace {

// The one header `name` of the last answer, or "" when it has none, or more than one.
std::string HeaderOfLastAnswer(CURL* handle, const char* name) {
    curl_header* header = nullptr;
    // Request -1 is the last one of the transfer: the answer its redirects ended at.
    if (curl_easy_header(handle, name, 0, CURLH_HEADER, -1, &header) != CURLHE_OK ||
        header->amount != 1) {
        return {};
    }
    std::string value = header->value;
    return IsSendableValidator(value) ? value : std::string();
}

}  // namespace

PageValidators EasyHandle::ValidatorsOfAnswer() const {
    if (m_state->handle == nullptr) return {};
    return {HeaderOfLastAnswer(m_state->handle, "ETag"),
            HeaderOfLastAnswer(m_state->handle, "Last-Modified")};
}

std::string EasyHandle::FinalAddress() const {
    const char* address = nullptr;
    if (m_state->handle == nullptr ||
        curl_easy_getinfo(m_state->handle, CURLINFO_EFFECTIVE_URL, &address) != CURLE_OK ||
        address == nullptr) {
        return {};
    }
    return address;
}

std::string& EasyHandle::Body() { return m_state->body; }

std::string EasyHandle::ContentType() const {
    const char* type = nullptr;
    if (m_state->handle != nullptr) {
        curl_easy_getinfo(m_state->handle, CURLINFO_CONTENT_TYPE, &type);
    }
    return type == nullptr ? std::string() : std::string(type);
}

size_t EasyHandle::AppendToBody(char* data, size_t size, size_t count, void* body) {
    if (body == nullptr) return 0;
    auto& text = *static_cast<std::string*>(body);
    const size_t bytes = size * count;
    if (bytes > kMaxPageBytes - text.size()) return 0;
    // No exception may cross libcurl's C frames; refusing the bytes ends the transfer.
    try {
        text.append(data, bytes);
    } catch (...) {
        return 0;
    }
    return bytes;
}

bool EasyHandle::StoppedAtNotModifiedWithBody() const {
    return m_state->stoppedAtNotModifiedWithBody;
}

namespace {

bool StartsWithIgnoringCase(std::string_view line, std::string_view start) {
    if (line.size() < start.size()) return false;
    for (size_t i = 0; i < start.size(); ++i) {
        if (LowerAsciiLetter(line[i]) != LowerAsciiLetter(start[i])) return false;
    }
    return true;
}

// Whether a Content-Length value declares a body: any length but 0.
bool DeclaresLength(std::string_view value) {
    return value.find_first_of("123456789") != std::string_view::npos;
}

}  // namespace

size_t EasyHandle::WatchHeader(char* data, size_t size, size_t count, void* state) {
    State& watched = *static_cast<State*>(state);
    const size_t bytes = size * count;
    const std::string_view line(data, bytes);
    if (StartsWithIgnoringCase(line, "HTTP/")) {
        // The status line: an answer begins, a redirect's or the last one.
        watched.bodyDeclared = false;
        watched.stoppedAtNotModifiedWithBody = false;
    } else if (StartsWithIgnoringCase(line, "Content-Length:")) {
        watched.bodyDeclared = watched.bodyDeclared || DeclaresLength(line.substr(15));
    } else if (StartsWithIgnoringCase(line, "Transfer-Encoding:")) {
        watched.bodyDeclared = true;
    } else if ((line == "\r\n" || line == "\n") && watched.bodyDeclared) {
        long status = 0;
        curl_easy_getinfo(watched.handle, CURLINFO_RESPONSE_CODE, &status);
        if (status == 304) {
            watched.stoppedAtNotModifiedWithBody = true;
            return 0;
        }
    }
    return bytes;
}
