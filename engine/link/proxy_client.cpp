#include "engine/link/proxy_client.h"

#include <winsock2.h>

#include <boost/asio/ip/address_v4.hpp>

#include "engine/link/framed_messages.h"
#include "engine/runtime/exception_readiness.h"

std::shared_ptr<proxy_client> proxy_client_instance;

proxy_client::proxy_client(message_handler handler)
    : io_service(std::make_shared<boost::asio::io_context>()),
      socket(std::make_shared<boost::asio::ip::tcp::socket>(*io_service)),
      handler(std::move(handler)) {}

proxy_client::~proxy_client() {
    close();
}

bool proxy_client::connect(std::int32_t port) {
    const boost::asio::ip::tcp::endpoint endpoint(boost::asio::ip::make_address_v4("127.0.0.1"),
                                                  static_cast<std::uint16_t>(port));
    boost::system::error_code ec;
    socket->connect(endpoint, ec);
    if (ec) {
        socket->close(ec);
        return false;
    }
    try {
        start_receive_thread();
    } catch (const std::system_error&) {
        socket->close(ec);
        return false;
    }
    return true;
}

void proxy_client::start_receive_thread() {
    auto ended = std::make_shared<std::promise<void>>();
    receive_ended = ended->get_future();
    receive_thread = std::make_shared<std::thread>([this, ended] {
        // Checks at once and setups run here and catch std::bad_alloc.
        make_exceptions_ready_on_this_thread();
        receive_loop();
        ended->set_value();
    });
}

void proxy_client::send(std::int32_t type, const char* name, const char* body) {
    const outgoing_message message(type, name, body);
    const std::shared_ptr<boost::asio::ip::tcp::socket> writer = socket;
    std::lock_guard<std::mutex> hold(send_lock);
    message.write(writer);
}

void proxy_client::receive_loop() {
    const std::shared_ptr<boost::asio::ip::tcp::socket> reader = socket;
    try {
        for (;;) {
            incoming_message message;
            message.read(reader);
            handler(message);
        }
    } catch (...) {
        // Any failure, a read or a request alike, ends the link.
    }
    incoming_message stop;
    stop.type = incoming_type::stop;
    stop.text = "";
    handler(stop);
}

void proxy_client::end_pending_io() {
    // Cancelling ends a read that blocks now; a failed cancel must not keep the
    // shutdown from happening. Shutting the connection down makes a read that
    // the receive thread begins afterwards fail at once.
    boost::system::error_code ec;
    socket->cancel(ec);
    if (socket->is_open())
        ::shutdown(socket->native_handle(), SD_BOTH);
}

void proxy_client::close() {
    end_pending_io();
    if (!receive_thread || !receive_thread->joinable())
        return;
    // Under Wine a read that is just beginning can miss both the cancel and the
    // shutdown and then wait for the print service; ending the I/O again until
    // the thread has left keeps close from ever waiting for the service.
    while (receive_ended.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready)
        end_pending_io();
    receive_thread->join();
}
