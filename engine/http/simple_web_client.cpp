#include "engine/http/simple_web_client.h"

#include <algorithm>
#include <future>
#include <limits>
#include <optional>
#include <stdexcept>
#include <thread>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include "engine/http/body_blocks.h"
#include "engine/http/transfer_rate_floor.h"

namespace SimpleWeb {

namespace {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = net::ip::tcp;
using boost::system::error_code;
using boost::system::system_error;
using steady_clock = std::chrono::steady_clock;

// What each read asks of the socket; a read takes what has come, up to this.
// Asked for directly: beast::read_size gives 512 bytes for a buffer that the
// parser keeps empty. Under Wine every read costs about a dozen round trips
// to the wine server, so small pieces, not the line, set the speed of a
// download: on loopback 64 KiB pieces took 4.7 times as long as a plain
// receive loop, 1 MiB 1.4 times, 4 MiB about as long; 16 MiB gained nothing.
constexpr std::size_t read_piece_bytes = 4 * 1024 * 1024;
// A body without a Content-Length is held in blocks of this size until its end.
constexpr std::size_t body_block_bytes = 1024 * 1024;

void throw_on(const error_code& ec, const char* what) {
    if (ec)
        throw system_error(ec, what);
}

// Runs the io_context until the one operation just started has completed.
void complete(net::io_context& io) {
    io.restart();
    io.run();
}

// getaddrinfo cannot be interrupted, so the lookup runs on a thread of its
// own; a fetch whose deadline passes first stops waiting and leaves the
// lookup to end by itself.
tcp::resolver::results_type resolve_before(const HostAndPort& server, steady_clock::time_point deadline) {
    std::packaged_task<tcp::resolver::results_type()> lookup([server] {
        net::io_context io;
        tcp::resolver resolver(io);
        return resolver.resolve(server.host, std::to_string(server.port), tcp::resolver::numeric_service);
    });
    auto results = lookup.get_future();
    std::thread(std::move(lookup)).detach();
    if (results.wait_until(deadline) != std::future_status::ready)
        throw system_error(beast::error::timeout, "resolve");
    return results.get();
}

// The body: reserved once as one string from a Content-Length, otherwise
// gathered in blocks.
struct received_body {
    std::string whole;
    body_blocks blocks{body_block_bytes};
    bool gathered = false;
};

struct response_body {
    using value_type = received_body;

    class reader {
    public:
        template <bool isRequest, class Fields>
        reader(http::header<isRequest, Fields>&, value_type& body) : m_body(body) {}

        void init(const boost::optional<std::uint64_t>& length, error_code& ec) {
            // The body limit has already bounded a declared length.
            m_body.gathered = !length.has_value();
            if (length)
                m_body.whole.reserve(static_cast<std::size_t>(*length));
            ec = {};
        }

        template <class ConstBufferSequence>
        std::size_t put(const ConstBufferSequence& buffers, error_code& ec) {
            std::size_t taken = 0;
            for (const auto piece : beast::buffers_range_ref(buffers)) {
                const char* bytes = static_cast<const char*>(piece.data());
                if (m_body.gathered)
                    m_body.blocks.append(bytes, piece.size());
                else
                    m_body.whole.append(bytes, piece.size());
                taken += piece.size();
            }
            ec = {};
            return taken;
        }

        void finish(error_code& ec) { ec = {}; }

    private:
        value_type& m_body;
    };
};

using response_parser = http::response_parser<response_body>;

// An interim response comes before the final one; 101 is final, since HTTP
// ends there on that connection.
bool is_interim(unsigned status) {
    return status >= 100 && status < 200 && status != 101;
}

// A parser for the next message on the connection, with what is left of the
// response limit for its header block; it stops after that block.
void start_message(std::optional<response_parser>& parser, std::uint64_t left) {
    parser.emplace();
    parser->header_limit(
        static_cast<std::uint32_t>(std::min<std::uint64_t>(left, std::numeric_limits<std::uint32_t>::max())));
    parser->body_limit(left);
    parser->eager(false);
}

// Once the header block is in, the body may have what is left of the limit.
void limit_body(response_parser& parser, std::uint64_t header_bytes, std::uint64_t limit) {
    // Beast's header limit counts from the start of each line group, not the block.
    if (header_bytes > limit)
        throw system_error(http::error::header_limit, "read");
    const std::uint64_t left = limit - header_bytes;
    const auto length = parser.content_length();
    if (length && *length > left)
        throw system_error(http::error::body_limit, "read");
    parser.body_limit(left);
    parser.eager(true);
}

// The floor's window is the time-out: a response that has begun must bring
// the lowest rate's worth of bytes in every whole time-out.
transfer_rate_floor rate_floor_of(const ClientBase::Config& config) {
    const auto seconds = static_cast<std::uint64_t>(std::max<std::chrono::seconds::rep>(config.timeout.count(), 0));
    return transfer_rate_floor(config.min_bytes_per_second * seconds, config.timeout);
}

// When the whole request must be over; time_point::max() without a deadline.
steady_clock::time_point fetch_end_of(const ClientBase::Config& config, steady_clock::time_point start) {
    return config.deadline.count() > 0 ? start + config.deadline : steady_clock::time_point::max();
}

// Reads the next piece the server sends into buffer, waiting at most the
// time-out, no longer than the rate floor allows and not past the fetch's
// end; false at the end of the connection.
bool read_piece(beast::tcp_stream& stream, net::io_context& io, beast::flat_buffer& buffer,
                std::chrono::seconds timeout, transfer_rate_floor& rate_floor, steady_clock::time_point fetch_end) {
    const std::size_t room = std::min(read_piece_bytes, buffer.max_size() - buffer.size());
    if (room == 0)
        throw system_error(http::error::buffer_overflow, "read");
    const auto now = steady_clock::now();
    const auto give_up = std::min({now + timeout, rate_floor.deadline(), fetch_end});
    if (give_up <= now)
        throw system_error(beast::error::timeout, "read");
    error_code ec;
    std::size_t received = 0;
    stream.expires_at(give_up);
    stream.async_read_some(buffer.prepare(room), [&](const error_code& e, std::size_t n) {
        ec = e;
        received = n;
    });
    complete(io);
    buffer.commit(received);
    rate_floor.received(received, steady_clock::now());
    if (ec == net::error::eof)
        return false;
    throw_on(ec, "read");
    return true;
}

// Feeds the parser with what the server sends until the final response is
// complete, passing over interim responses. The response limit counts every
// header block and the body.
http::response<response_body> receive_response(beast::tcp_stream& stream, net::io_context& io,
                                               const ClientBase::Config& config, steady_clock::time_point fetch_end) {
    const std::uint64_t limit = config.max_response_size;
    std::optional<response_parser> parser;
    start_message(parser, limit);
    beast::flat_buffer buffer(
        static_cast<std::size_t>(std::min<std::uint64_t>(limit, std::numeric_limits<std::size_t>::max())));
    std::uint64_t header_bytes = 0;
    transfer_rate_floor rate_floor = rate_floor_of(config);

    for (;;) {
        if (buffer.size() > 0) {
            const bool header_was_done = parser->is_header_done();
            error_code ec;
            const std::size_t used = parser->put(buffer.data(), ec);
            buffer.consume(used);
            if (!header_was_done)
                header_bytes += used;
            if (ec && ec != http::error::need_more)
                throw system_error(ec, "read");
            if (!header_was_done && parser->is_header_done())
                limit_body(*parser, header_bytes, limit);
            if (parser->is_done()) {
                if (!is_interim(parser->get().result_int()))
                    break;
                start_message(parser, limit - header_bytes);
                continue;
            }
            if (!ec && used > 0)
                continue;
        }

        if (!read_piece(stream, io, buffer, config.timeout, rate_floor, fetch_end)) {
            if (!parser->got_some())
                throw system_error(http::error::end_of_stream, "read");
            error_code ec;
            parser->put_eof(ec);
            throw_on(ec, "read");
            break;
        }
    }
    return parser->release();
}

std::shared_ptr<ClientBase::Response> make_response(http::response<response_body>&& message) {
    received_body& body = message.body();
    return body.gathered ? std::make_shared<ClientBase::Response>(std::move(body.blocks))
                         : std::make_shared<ClientBase::Response>(std::move(body.whole));
}

HostAndPort server_of(const std::string& host_port) {
    const auto server = split_host_port(host_port);
    if (!server)
        throw std::invalid_argument("no host and port: " + host_port);
    return *server;
}

}  // namespace

std::optional<HostAndPort> split_host_port(const std::string& host_port) {
    const std::size_t colon = host_port.find(':');
    if (colon == 0 || colon == std::string::npos)
        return std::nullopt;
    std::size_t position = colon + 1;
    unsigned long port = 0;
    while (position < host_port.size() && host_port[position] >= '0' && host_port[position] <= '9') {
        port = port * 10 + static_cast<unsigned long>(host_port[position] - '0');
        if (port > 65535)
            return std::nullopt;
        ++position;
    }
    if (position == colon + 1)
        return std::nullopt;
    std::string host = host_port.substr(0, colon);
    // Some resolvers take the brackets off "[127.0.0.1]"; an address in
    // brackets is no host name, and it is never looked up.
    if (host.find_first_of("[]") != std::string::npos)
        return std::nullopt;
    return HostAndPort{std::move(host), static_cast<unsigned short>(port)};
}

ClientBase::Content::Content(std::string bytes)
    : m_bytes(std::move(bytes)), m_blocks(body_block_bytes), m_joined(true) {}

ClientBase::Content::Content(body_blocks blocks) : m_blocks(std::move(blocks)), m_joined(false) {}

const std::string& ClientBase::Content::string() const {
    if (!m_joined) {
        m_bytes = m_blocks.join();
        m_joined = true;
    }
    return m_bytes;
}

std::vector<std::string_view> ClientBase::Content::pieces() const {
    if (m_joined)
        return {std::string_view(m_bytes)};
    return m_blocks.pieces();
}

ClientBase::ClientBase(const std::string& host_port) : m_server(server_of(host_port)) {}

std::shared_ptr<ClientBase::Response> Client::request(const std::string& method, const std::string& path) {
    const auto start = steady_clock::now();
    const auto fetch_end = fetch_end_of(config, start);
    const auto connected_by = std::min(start + config.timeout, fetch_end);
    const auto endpoints = resolve_before(m_server, connected_by);

    net::io_context io;
    beast::tcp_stream stream(io);
    error_code ec;
    stream.expires_at(connected_by);
    stream.async_connect(endpoints, [&](const error_code& e, const tcp::endpoint&) { ec = e; });
    complete(io);
    throw_on(ec, "connect");

    // Beast adds no field of its own to a request with an empty body.
    http::request<http::empty_body> request;
    request.method_string(method);
    request.target(path);
    request.version(11);
    request.set(http::field::host, m_server.host);
    stream.expires_at(std::min(steady_clock::now() + config.timeout, fetch_end));
    http::async_write(stream, request, [&](const error_code& e, std::size_t) { ec = e; });
    complete(io);
    throw_on(ec, "write");

    return make_response(receive_response(stream, io, config, fetch_end));
}

}  // namespace SimpleWeb
