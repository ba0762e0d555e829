/*
 * Builds misbehaving routes for fetch tests, plus a listener that never accepts. Compressed routes
 * encode a fixed page with zlib and label it with a non-text type so the server passes the bytes
 * through. Redirect routes build their targets from the test's path prefix. /endless and
 * /throttled stream through content providers: the first counts bytes and requests into atomics
 * that HostileRoutes shares with its handler, the second paces every answer through one
 * SharedLine. Handlers hold these by shared pointer, so they live as long as the server keeps the
 * handlers.
 */
#include "tests/support/hostile_routes.h"

#include <unistd.h>
#include <zlib.h>

#include <chrono>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "tests/support/loopback_socket.h"

namespace {

// windowBits 15 gives the zlib format ("deflate" in HTTP), 31 the gzip format.
std::string Compress(const std::string& bytes, int windowBits) {
    z_stream stream{};
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY) !=
        Z_OK) {
        throw std::runtime_error("deflateInit2 failed");
    }
    // deflateBound is the most the output can need, so a single Z_FINISH call must finish the
    // stream; the string is trimmed to total_out afterwards.
    std::string out(deflateBound(&stream, bytes.size()), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    // deflateEnd has already run, so the stream is freed even when deflate failed.
    if (result != Z_STREAM_END) throw std::runtime_error("deflate failed");
    return out;
}

void Compressed(httplib::Response& response, const std::string& encoding, const std::string& body) {
    response.set_header("Content-Encoding", encoding);
    // Not a text type, so the server's own compression leaves the bytes alone.
    response.set_content(body, "application/octet-stream");
}

// A slow line shared by every answer sent over it: a kilobyte takes 10 ms of the
// line's time, whoever sends it.
class SharedLine {
public:
    void WaitForKilobyte() {
        std::chrono::steady_clock::time_point turn;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // Each kilobyte books a 10 ms slot after the last one booked, or after now if the line
            // is idle, so concurrent senders queue: two asking at once get slots at +10 ms and +20
            // ms.
            m_next =
                std::max(m_next, std::chrono::steady_clock::now()) + std::chrono::milliseconds(10);
            turn = m_next;
        }
        // Sleeping outside the lock lets other senders book their slots in the meantime.
        std::this_thread::sleep_until(turn);
    }

private:
    std::mutex m_mutex;
    std::chrono::steady_clock::time_point m_next{};
};

}  // namespace

std::string Gzip(const std::string& bytes) { return Compress(bytes, 31); }
std::string Deflate(const std::string& bytes) { return Compress(bytes, 15); }

HostileRoutes::HostileRoutes(TestServer& server) {
    // Redirects name the test's own paths.
    const std::string prefix = server.Path("");
    server.Get("/gzip", [](const httplib::Request&, httplib::Response& r) {
        Compressed(r, "gzip", Gzip(kCompressedPage));
    });
    server.Get("/deflate", [](const httplib::Request&, httplib::Response& r) {
        Compressed(r, "deflate", Deflate(kCompressedPage));
    });
    server.Get(R"(/to-ftp/(\d+))", [](const httplib::Request& q, httplib::Response& r) {
        r.set_redirect("ftp://127.0.0.1:" + q.matches[1].str() + "/");
    });
    server.Get("/loop", [prefix](const httplib::Request&, httplib::Response& r) {
        // Always redirects to the same path, so only the client's redirect limit ends the chain.
        r.set_redirect(prefix + "/loop");
    });
    server.Get(R"(/hops/(\d+))", [prefix](const httplib::Request& q, httplib::Response& r) {
        const int left = std::stoi(q.matches[1].str());
        if (left == 0) {
            r.set_content("<p>arrived</p>", "text/html");
        } else {
            // Counts down one hop each time: /hops/2 leads to /hops/1, then /hops/0, which answers
            // the page, making N redirects in all.
            r.set_redirect(prefix + "/hops/" + std::to_string(left - 1));
        }
    });
    // Captures the shared counters by value, so the handler keeps them alive even if HostileRoutes
    // is destroyed first; the accessors read the same atomics.
    server.Get("/endless", [sent = m_endlessSent, requests = m_endlessRequests](
                               const httplib::Request&, httplib::Response& r) {
        ++*requests;
        r.set_chunked_content_provider("application/octet-stream",
                                       [sent](size_t, httplib::DataSink& sink) {
                                           // Built once and shared by all requests: the line is
                                           // appended until the text reaches at least 1 MiB, and
                                           // each provider call writes all of it.
                                           static const std::string chunk = [] {
                                               std::string text;
                                               while (text.size() < (1 << 20))
                                                   text += "<p>more and more</p>\n";
                                               return text;
                                           }();
                                           // A failed write, as when the client hangs up, ends the
                                           // stream, so only chunks actually written count toward
                                           // sent.
                                           if (!sink.write(chunk.data(), chunk.size()))
                                               return false;
                                           *sent += chunk.size();
                                           return true;
                                       });
    });
    server.Get(R"(/throttled/(\d+))", [line = std::make_shared<SharedLine>()](
                                          const httplib::Request& q, httplib::Response& r) {
        const size_t bytes = std::stoul(q.matches[1].str());
        r.set_content_provider(bytes, "text/plain",
                               [line](size_t offset, size_t length, httplib::DataSink& sink) {
                                   // At most a kilobyte per call, so each call takes one 10 ms
                                   // slot: /throttled/4096 needs four slots, about 40 ms when it
                                   // is alone on the line.
                                   const size_t chunk = std::min<size_t>(length, 1024);
                                   line->WaitForKilobyte();
                                   const std::string block(chunk, offset % 2 ? 'b' : 'a');
                                   return sink.write(block.data(), block.size());
                               });
    });
    server.Get("/huge", [](const httplib::Request&, httplib::Response& r) {
        // 128 << 20 is 134217728 bytes, declared as the length up front; the provider writes
        // blocks of at most 64 KiB of 'x' until that length is sent or a write fails.
        constexpr size_t kDeclared = size_t{128} << 20;
        r.set_content_provider(kDeclared, "application/octet-stream",
                               [](size_t, size_t length, httplib::DataSink& sink) {
                                   const std::string block(std::min<size_t>(length, 1 << 16), 'x');
                                   return sink.write(block.data(), block.size());
                               });
    });
}

SilentListener::SilentListener() {
    const LoopbackListener listener = ListenOnLoopback(4);
    m_fd = listener.fd;
    m_port = listener.port;
}

SilentListener::~SilentListener() {
    if (m_fd >= 0) ::close(m_fd);
}

// A zero timeout makes this an instant check that never blocks the test.
bool SilentListener::SomebodyConnected() const {
    // A connection waits in the listen queue until accepted; the socket then polls
    // readable.
    return Readable(m_fd, 0);
}
