// A page server that accepts connections slowly, as a busy one does: its listen queue
// holds 5 connections and it pauses before taking each. The kernel drops connection
// attempts beyond the queue, and the client only tries them again after 1, 3 and 7 s.
// Every connection gets one answer, "<p>page PATH</p>" for the path asked for, and is
// closed.
#pragma once

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

class SlowAcceptServer {
public:
    explicit SlowAcceptServer(std::chrono::milliseconds pause = std::chrono::milliseconds(20));
    ~SlowAcceptServer();
    SlowAcceptServer(const SlowAcceptServer&) = delete;
    SlowAcceptServer& operator=(const SlowAcceptServer&) = delete;

    // "http://127.0.0.1:PORT" followed by path (which starts with '/').
    std::string Url(const std::string& path) const;
    // How many requests it has answered.
    int Answered() const { return m_answered; }

private:
    void AcceptLoop();
    void Answer(int fd);

    std::chrono::milliseconds m_pause;
    int m_fd = -1;
    int m_port = 0;
    std::atomic<bool> m_stopping{false};
    std::atomic<int> m_answered{0};
    std::thread m_thread;
};
