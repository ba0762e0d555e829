// One libcurl easy handle together with what must live as long as it: the header list,
// the error buffer and the body it receives. Every download of the program is set up
// here, the same way, so that a page comes down alike whoever fetches it. Only net/
// includes this: it brings libcurl's types.
#pragma once

#include <curl/curl.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "net/download_limits.h"
#include "net/page_validators.h"
#include "varnwatch_version.h"

// Who asks, and in which languages the user reads: sent with every request, so that a
// server can tell the program's requests apart and answer in German where it can.
inline constexpr char kUserAgent[] = "Varnwatch/" VARNWATCH_VERSION;
inline constexpr char kAcceptLanguage[] = "Accept-Language: de-DE,de;q=0.9,en;q=0.5";

class EasyHandle {
public:
    // A handle with every option a download needs, in this order: the time-out for the
    // whole transfer, redirects included; the error buffer; no headers in the body; the
    // cookie engine, without cookies until SetCookies gives some (none is written back);
    // the body appended to Body(); the header lines of the answers read as they come
    // (see StoppedAtNotModifiedWithBody); redirects followed, at most kMaxRedirects and only
    // to http and https; every content encoding libcurl knows asked for and decoded; no
    // signals; the page limit; and kUserAgent and kAcceptLanguage on every request.
    // When libcurl cannot make a handle, get() is null and Perform fails.
    explicit EasyHandle(long timeoutSeconds);
    ~EasyHandle();
    EasyHandle(EasyHandle&& other) noexcept;
    EasyHandle& operator=(EasyHandle&& other) noexcept;
    EasyHandle(const EasyHandle&) = delete;
    EasyHandle& operator=(const EasyHandle&) = delete;

    CURL* get() const;
    // False, and nothing is set, for an address libcurl cannot take: one with a zero
    // byte in it would be cut short there.
    bool SetAddress(const std::string& address);
    // Starts from these cookies (lines as CookiesOfFile gives them). Cookies the transfer
    // receives stay its own.
    void SetCookies(const std::vector<std::string>& cookies);
    // Hands the body to `receive` (with `target`) instead of appending it to Body().
    void SetBodyReceiver(curl_write_callback receive, void* target);
    // Asks the server to answer "not modified" (304) without the page while it is still
    // the one `known` came with: If-None-Match for its ETag and If-Modified-Since for its
    // date, each exactly as the server gave it, and only those it has. Returns whether
    // the request asks so, with either.
    bool AskIfChanged(const PageValidators& known);

    // Every byte received so far, across transfers; nothing empties it.
    std::string& Body();
    // The validators of the last transfer's final answer (never of a redirect before
    // it); each one only when it can be sent back as it came (IsSendableValidator) and
    // the answer holds it once.
    PageValidators ValidatorsOfAnswer() const;
    // The address the last transfer ended at, after its redirects.
    std::string FinalAddress() const;
    // Whether the last transfer was ended at a "not modified" (304) that said a body
    // follows. There is none to come: libcurl would leave it on the connection, where
    // it would be read as the start of the next answer, so the transfer is stopped (with
    // a write error) and its connection closed. It is a 304 all the same.
    bool StoppedAtNotModifiedWithBody() const;
    // The Content-Type of the last response, "" when it had none.
    std::string ContentType() const;

    // Appends size * count bytes to the std::string at `body`, unless that takes it past
    // kMaxPageBytes; a null `body` refuses them too. Refusing makes libcurl end the
    // transfer with a write error.
    static size_t AppendToBody(char* data, size_t size, size_t count, void* body);

private:
    struct State;
    // Reads each header line of the answers as it comes, for StoppedAtNotModifiedWithBody.
    static size_t WatchHeader(char* data, size_t size, size_t count, void* state);

    std::unique_ptr<State> m_state;
};

// The cookies of the file `name`, read and taken apart by libcurl as a download would
// read them, as lines for EasyHandle::SetCookies; none when there is no such file.
std::vector<std::string> CookiesOfFile(const char* name);

// libcurl's global set-up, done once for the process. Every EasyHandle makes sure of
// it; code that makes other libcurl objects first calls this.
void InitialiseCurl();
