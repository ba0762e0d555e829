// A proxy on 127.0.0.1 that forwards nothing: it answers every request, a CONNECT for an
// https address or a plain request for an http one, with the same status, and keeps each
// request's first line, so that a test sees what went through it.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class CannedProxy {
public:
    explicit CannedProxy(int status);  // listening on return
    ~CannedProxy();
    CannedProxy(const CannedProxy&) = delete;
    CannedProxy& operator=(const CannedProxy&) = delete;

    // "http://127.0.0.1:PORT", as http_proxy names it.
    std::string Url() const;
    std::vector<std::string> RequestLines() const;

private:
    void AcceptLoop();
    void Answer(int fd);

    int m_status;
    int m_fd = -1;
    int m_port = 0;
    std::atomic<bool> m_stopping{false};
    mutable std::mutex m_mutex;
    std::vector<std::string> m_requestLines;
    std::thread m_thread;
};
