#pragma once
// A small HTTP/1.1 client over plain TCP: one client per host and port, one
// request per client, the whole response held in memory. Beast does the
// message framing inside simple_web_client.cpp; nothing of Beast shows here.
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/http/body_blocks.h"

namespace SimpleWeb {

// The most bytes a response, header block and body together, may have: the
// process is 32-bit and holds the whole body.
constexpr std::uint64_t max_response_bytes = std::uint64_t{256} * 1024 * 1024;

struct HostAndPort {
    std::string host;
    unsigned short port;
};

// "host:port": the host is the text before the first ":", the port the decimal
// number that begins the text after it. Nothing for an empty host, a host
// with brackets, a port text that does not begin with a digit, or a port
// beyond 65535.
std::optional<HostAndPort> split_host_port(const std::string& host_port);

class ClientBase {
public:
    // The body. One of unknown length arrives in blocks, which are joined
    // into one string only when the string is first asked for: a body that
    // is only saved never needs a second copy.
    class Content {
    public:
        explicit Content(std::string bytes);
        explicit Content(body_blocks blocks);
        Content(const Content&) = delete;
        Content& operator=(const Content&) = delete;

        std::size_t size() const { return m_joined ? m_bytes.size() : m_blocks.size(); }
        // The whole body in one string.
        const std::string& string() const;
        // The body's bytes in order, as they are held; valid while the
        // content lives and nothing joins it.
        std::vector<std::string_view> pieces() const;

    private:
        // Joining changes how the body is held, not what it is.
        mutable std::string m_bytes;
        mutable body_blocks m_blocks;
        mutable bool m_joined;
    };

    // The final response; the callers read its body only.
    class Response {
    public:
        explicit Response(std::string body) : content(std::move(body)) {}
        explicit Response(body_blocks body) : content(std::move(body)) {}

        Content content;
    };

    struct Config {
        // Bounds every wait for the server: resolving and connecting together,
        // sending, and each wait for more of the response.
        std::chrono::seconds timeout{30};
        // Once the response's first byte is in, every whole timeout must bring
        // at least this many bytes per second of it; 0: no such floor.
        std::uint64_t min_bytes_per_second{1024};
        // Bounds the whole request, from the lookup to the response's last
        // byte, however steadily the server keeps sending; 0: no such bound.
        std::chrono::seconds deadline{3600};
        // Every header block, interim responses' included, and the body.
        std::uint64_t max_response_size{max_response_bytes};
    };

    // Throws std::invalid_argument when host_port does not split (split_host_port).
    explicit ClientBase(const std::string& host_port);
    virtual ~ClientBase() = default;
    ClientBase(const ClientBase&) = delete;
    ClientBase& operator=(const ClientBase&) = delete;

    Config config;

protected:
    HostAndPort m_server;
};

class Client : public ClientBase {
public:
    using ClientBase::ClientBase;

    // One request with an empty body and no header field but "Host: " (the
    // host without the port); the final response of any status, never a null
    // pointer: interim responses (1xx but 101) before it are passed over.
    // Throws boost::system::system_error when the exchange fails, times out,
    // falls below the rate floor or passes the deadline, std::bad_alloc when
    // the response does not fit in memory.
    std::shared_ptr<Response> request(const std::string& method, const std::string& path);
};

}  // namespace SimpleWeb
