#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "engine/link/framed_messages.h"
#include "engine/link/proxy_client.h"
#include "tests/support/loopback_listener.h"
#include "tests/support/sim_print_service.h"
#include "tests/support/test_timeouts.h"

namespace {

struct handed_message {
    std::int32_t type;
    bool has_text;
    std::string text;
    std::string data;
};

// Records what the receive thread hands on, in place of the dispatcher.
class recorder {
public:
    proxy_client::message_handler handler() {
        return [this](incoming_message& message) {
            std::lock_guard<std::mutex> hold(m_lock);
            m_messages.push_back(
                {message.type, message.text != nullptr, message.text ? message.text : "", message.body_text()});
            m_changed.notify_all();
            if (message.type == 99)
                throw std::runtime_error("dispatcher failure");
        };
    }
    bool wait_for(std::size_t count, int timeout_ms = test_timeouts::soon_ms) {
        std::unique_lock<std::mutex> hold(m_lock);
        return m_changed.wait_for(hold, std::chrono::milliseconds(timeout_ms),
                                  [&] { return m_messages.size() >= count; });
    }
    std::vector<handed_message> messages() {
        std::lock_guard<std::mutex> hold(m_lock);
        return m_messages;
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<handed_message> m_messages;
};

class service_link : public ::testing::Test {
protected:
    void connect() {
        ASSERT_TRUE(client.connect(service.port()));
        ASSERT_TRUE(service.accept_connection());
    }
    // Ends the link from the service's side and waits for the stop message.
    std::vector<handed_message> messages_until_stop(std::size_t before_stop) {
        service.close_connection();
        EXPECT_TRUE(messages.wait_for(before_stop + 1));
        client.close();
        return messages.messages();
    }
    void expect_one_final_stop(const std::vector<handed_message>& handed) {
        ASSERT_FALSE(handed.empty());
        const handed_message& last = handed.back();
        EXPECT_EQ(last.type, incoming_type::stop);
        EXPECT_TRUE(last.has_text);
        EXPECT_EQ(last.text, "");
        EXPECT_EQ(last.data, "");
        for (std::size_t i = 0; i + 1 < handed.size(); ++i)
            EXPECT_FALSE(handed[i].type == 0 && handed[i].has_text) << "a second local stop";
    }

    sim_print_service service;
    recorder messages;
    proxy_client client{messages.handler()};
};

TEST_F(service_link, frames_arrive_whole_however_they_are_cut) {
    connect();
    const std::string first = service_frame(2, "{\"method\":\"a\"}");
    const std::string second = service_frame(7, std::string("x\0y", 3));
    const std::string empty = service_frame(-1, "");
    ASSERT_TRUE(service.send_bytes(first, 1));                   // byte by byte
    ASSERT_TRUE(service.send_bytes(second + empty + first, 0));  // several in one write
    const std::vector<handed_message> handed = messages_until_stop(4);
    ASSERT_EQ(handed.size(), 5u);
    EXPECT_EQ(handed[0].type, 2);
    EXPECT_FALSE(handed[0].has_text);
    EXPECT_EQ(handed[0].data, "{\"method\":\"a\"}");
    EXPECT_EQ(handed[1].type, 7);
    EXPECT_EQ(handed[1].data, std::string("x\0y", 3));
    EXPECT_EQ(handed[2].type, -1);
    EXPECT_EQ(handed[2].data, "");
    EXPECT_EQ(handed[3].data, "{\"method\":\"a\"}");
    expect_one_final_stop(handed);
}

TEST_F(service_link, a_frame_cut_off_is_not_handed_on) {
    for (const std::string& partial : {std::string("\x02\x00\x00", 3), service_frame_with_length(2, 10, "12345")}) {
        sim_print_service cut_service;
        recorder cut_messages;
        proxy_client cut_client{cut_messages.handler()};
        ASSERT_TRUE(cut_client.connect(cut_service.port()));
        ASSERT_TRUE(cut_service.accept_connection());
        ASSERT_TRUE(cut_service.send_bytes(partial));
        cut_service.close_connection();
        ASSERT_TRUE(cut_messages.wait_for(1));
        cut_client.close();
        const std::vector<handed_message> handed = cut_messages.messages();
        ASSERT_EQ(handed.size(), 1u);
        EXPECT_EQ(handed[0].type, incoming_type::stop);
        EXPECT_TRUE(handed[0].has_text);
    }
}

TEST_F(service_link, an_impossible_length_ends_the_link_without_a_crash) {
    connect();
    ASSERT_TRUE(service.send_bytes(service_frame_with_length(2, 0xFFFFFFF0u, "abc")));
    ASSERT_TRUE(messages.wait_for(1));
    client.close();
    const std::vector<handed_message> handed = messages.messages();
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_EQ(handed[0].type, incoming_type::stop);
}

TEST_F(service_link, a_dispatcher_failure_ends_reading) {
    connect();
    ASSERT_TRUE(service.send_bytes(service_frame(99, "boom") + service_frame(2, "never")));
    ASSERT_TRUE(messages.wait_for(2));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    client.close();
    const std::vector<handed_message> handed = messages.messages();
    ASSERT_EQ(handed.size(), 2u);
    EXPECT_EQ(handed[0].type, 99);
    expect_one_final_stop(handed);
}

TEST_F(service_link, concurrent_sends_give_whole_frames) {
    connect();
    const std::string big_a(100000, 'a');
    const std::string big_b(100000, 'b');
    auto sender = [this](const std::string& body, int count) {
        for (int i = 0; i < count; ++i)
            client.send(outgoing_type::channel_message, "chan", body.c_str());
    };
    std::thread first(sender, big_a, 20);
    std::thread second(sender, big_b, 20);
    first.join();
    second.join();
    ASSERT_TRUE(service.wait_for_frames(40));
    for (const received_frame& frame : service.frames()) {
        EXPECT_EQ(frame.type, 1);
        EXPECT_EQ(frame.name, "chan");
        EXPECT_TRUE(frame.body == big_a || frame.body == big_b);
    }
    client.close();
}

TEST_F(service_link, close_ends_a_blocked_read_without_the_service) {
    connect();
    const auto started = std::chrono::steady_clock::now();
    auto closing = std::async(std::launch::async, [this] { client.close(); });
    ASSERT_EQ(closing.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    const std::vector<handed_message> handed = messages.messages();
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_EQ(handed[0].type, incoming_type::stop);
    // After close every send fails with "write".
    try {
        client.send(outgoing_type::hello, "", "HELLO");
        ADD_FAILURE() << "send after close succeeded";
    } catch (const boost::system::system_error& error) {
        EXPECT_NE(std::string(error.what()).find("write"), std::string::npos);
    }
    client.close();  // a second close returns at once
}

TEST(service_link_close, never_waits_for_a_silent_service) {
    // A read that is just beginning as close runs must not be left waiting for
    // the service: repeated, since the moment is hard to hit.
    for (int attempt = 0; attempt < 200; ++attempt) {
        sim_print_service service;
        proxy_client client{[](incoming_message&) {}};
        ASSERT_TRUE(client.connect(service.port()));
        ASSERT_TRUE(service.accept_connection());
        auto closing = std::async(std::launch::async, [&] { client.close(); });
        if (closing.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
            ADD_FAILURE() << "close waited for the service at attempt " << attempt;
            service.close_connection();  // lets the stuck read, and so close, end
            return;
        }
    }
}

TEST(service_link_connect, fails_where_nothing_listens_and_close_returns) {
    const refusing_port refusing;
    for (const int attempt : {refusing.port(), 0}) {
        recorder messages;
        proxy_client client{messages.handler()};
        EXPECT_FALSE(client.connect(attempt));
        client.close();
        EXPECT_TRUE(messages.messages().empty());
    }
    proxy_client never_connected{[](incoming_message&) {}};
    never_connected.close();
}

TEST(service_link_connect, uses_the_low_16_bits_of_the_port) {
    sim_print_service service;
    recorder messages;
    proxy_client client{messages.handler()};
    ASSERT_TRUE(client.connect(65536 + service.port()));
    ASSERT_TRUE(service.accept_connection());
    client.send(outgoing_type::hello, "7", "HELLO");
    ASSERT_TRUE(service.wait_for_frames(1));
    EXPECT_EQ(service.frames()[0].name, "7");
    EXPECT_EQ(service.frames()[0].body, "HELLO");
    client.close();
}

}  // namespace
