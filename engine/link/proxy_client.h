#pragma once
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>

// The one connection to the print service on 127.0.0.1: blocking framed I/O,
// a receive thread that hands every frame to its handler, and a send
// lock that keeps each outgoing frame whole.
class incoming_message;

class proxy_client {
public:
    // Where the receive thread hands each message: the program's dispatcher,
    // or a test's own handler.
    using message_handler = std::function<void(incoming_message&)>;

    explicit proxy_client(message_handler handler);
    proxy_client(const proxy_client&) = delete;
    proxy_client& operator=(const proxy_client&) = delete;
    // Releasing the client closes its connection, after its receive thread has ended.
    ~proxy_client();

    // One blocking attempt on the port's low 16 bits; true only with the receive thread running.
    bool connect(std::int32_t port);
    // Raises system_error "write" after the lock has been released.
    void send(std::int32_t type, const char* name, const char* body);
    // Ends the link's I/O and joins the receive thread; raises nothing.
    void close();

private:
    void start_receive_thread();
    void end_pending_io();
    void receive_loop();

    std::shared_ptr<boost::asio::io_context> io_service;
    std::shared_ptr<boost::asio::ip::tcp::socket> socket;
    std::shared_ptr<std::thread> receive_thread;
    std::future<void> receive_ended;  // ready once receive_loop has returned
    std::mutex send_lock;
    message_handler handler;
};

extern std::shared_ptr<proxy_client> proxy_client_instance;
