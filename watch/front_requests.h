// A second start in a data folder asks the program that runs there to bring its window
// to the front, through a local socket in the folder. The running program answers
// whether it could: a window still hidden behind its first pass cannot come forward.
#pragma once

#include <chrono>
#include <functional>
#include <string>

// Hidden, and not ".txt": no item file or temporary file can have this name.
inline constexpr char kFrontRequestSocket[] = ".varnwatch.socket";

// The running program's end. Make it only while holding the folder's lock: a socket
// left by a program that was killed is replaced.
class FrontRequestListener {
public:
    explicit FrontRequestListener(const std::string& folder);
    // Removes the socket.
    ~FrontRequestListener();
    FrontRequestListener(const FrontRequestListener&) = delete;
    FrontRequestListener& operator=(const FrontRequestListener&) = delete;

    bool listening() const { return m_fd >= 0; }
    // Answers every request that has come in, each with what `bringToFront` returns;
    // never waits. Returns how many there were.
    int AnswerRequests(const std::function<bool()>& bringToFront);

private:
    int m_fd = -1;
    std::string m_path;
};

// The second start's end: true when the program in `folder` answered within `wait` that
// its window came to the front.
bool AskToComeToFront(const std::string& folder, std::chrono::milliseconds wait);
