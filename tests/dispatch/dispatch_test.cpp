#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>

#include "engine/dispatch/message_dispatch.h"
#include "engine/link/framed_messages.h"
#include "engine/update/update_service.h"
#include "tests/support/sim_print_service.h"
#include "tests/support/test_timeouts.h"
#include "tests/support/updater_process.h"

namespace {

using namespace std::string_literals;

std::string config_update(const std::string& base, const std::string& params, const std::string& event) {
    return "{\"method\":\"configUpdate\",\"base\":" + base + ",\"params\":" + params + ",\"event\":" + event + "}";
}

// A running updater, connected to the simulated service and past its hello.
class dispatch : public ::testing::Test {
protected:
    void SetUp() override {
        updater = std::make_unique<updater_process>(L"-tab:t -version:1.0 -port:" + std::to_wstring(service.port()));
        ASSERT_TRUE(service.accept_connection());
        ASSERT_TRUE(service.wait_for_frames(1));
    }
    void TearDown() override {
        service.close_connection();
        EXPECT_EQ(static_cast<int>(updater->wait()), 0);
    }
    // Sends a request and waits for one more frame than before.
    received_frame reply_to(const std::string& request) {
        const std::size_t before = service.frames().size();
        EXPECT_TRUE(service.send_request(request));
        EXPECT_TRUE(service.wait_for_frames(before + 1));
        const std::vector<received_frame> frames = service.frames();
        return frames.size() > before ? frames[before] : received_frame{-1, "", ""};
    }
    // The link ends from the updater's side after a failing request, with a normal exit.
    void expect_link_ended_by(const std::string& request) {
        const std::size_t before = service.frames().size();
        ASSERT_TRUE(service.send_request(request));
        EXPECT_TRUE(service.wait_for_peer_close());
        EXPECT_EQ(static_cast<int>(updater->wait()), 0);
        EXPECT_EQ(service.frames().size(), before) << "no reply after a failing read";
    }

    sim_print_service service;
    std::unique_ptr<updater_process> updater;
};

const char* const taken_reply = "{\"data\":0,\"event\":\"cfg\"}\n";

TEST_F(dispatch, equal_hosts_are_taken_and_answered_on_the_channel) {
    const received_frame reply = reply_to(config_update(
        "\"http://Print.Example/\"",
        "[{\"new_package_info\":\"HTTP://print.example:8080/info.json\",\"check_interval_minutes\":30},false]",
        "\"c1:cfg\""));
    EXPECT_EQ(reply.type, 1);
    EXPECT_EQ(reply.name, "c1");
    EXPECT_EQ(reply.body, taken_reply);
}

TEST_F(dispatch, different_hosts_are_refused_with_100) {
    const received_frame reply = reply_to(config_update(
        "\"http://print.example/\"", "[{\"new_package_info\":\"http://other.example/info.json\"}]", "\"c1:cfg\""));
    EXPECT_EQ(reply.name, "c1");
    EXPECT_EQ(reply.body, "{\"data\":100,\"event\":\"cfg\"}\n");
}

TEST_F(dispatch, event_names_come_back_with_their_bytes) {
    const received_frame reply =
        reply_to(config_update("null", "[{\"new_package_info\":\"\"}]", "\"\\u4e2d:q\\\"\\\\\\t\\u001b\\u00e9\""));
    EXPECT_EQ(reply.name, "\xE4\xB8\xAD");
    EXPECT_EQ(reply.body, "{\"data\":0,\"event\":\"q\\\"\\\\\\t\\u001B\xC3\xA9\"}\n");
    EXPECT_EQ(reply_to(config_update("3", "[{\"new_package_info\":\"x\"}]", "\":e\"")).name, "");
}

TEST_F(dispatch, ignored_messages_get_no_reply) {
    const std::string ignored[] = {
        "",
        "not json",
        "[\"configUpdate\"]",
        "\"configUpdate\"",
        "{\"method\":\"ConfigUpdate\",\"params\":[{\"new_package_info\":\"x\"}],\"event\":\"c:e\"}",
        "{\"method\":5}",
        "{\"method\":\"configUpdate\",\"params\":[],\"event\":\"c:e\"}",
        "{\"method\":\"configUpdate\",\"params\":{\"0\":{\"new_package_info\":\"x\"}},\"event\":\"c:e\"}",
        "{\"method\":\"configUpdate\",\"params\":[{\"other\":1}],\"event\":\"c:e\"}",
        config_update("null", "[{\"new_package_info\":\"x\"}]", "null"),
        config_update("null", "[{\"new_package_info\":\"x\"}]", "\"\""),
        "{\"method\":\"config\0Update\",\"params\":[{\"new_package_info\":\"x\"}],\"event\":\"c:e\"}"s,
    };
    for (const std::string& request : ignored)
        ASSERT_TRUE(service.send_request(request));
    ASSERT_TRUE(service.send_bytes(service_frame(3, "{}") + service_frame(-1, "")));
    // Messages are handled in order, so the one reply that comes is the last request's.
    const received_frame reply =
        reply_to("{\"method\":\"configUpdate\",\"params\":[{\"new_package_info\":\"x\"}],\"event\":\"c:cfg\"}\0junk"s);
    EXPECT_EQ(reply.body, taken_reply);
    EXPECT_EQ(service.frames().size(), 2u);
}

TEST_F(dispatch, a_check_at_once_without_a_package_url_answers_at_once) {
    // An empty URL ends every check at once; the text "false" is a non-empty truth value.
    const received_frame reply = reply_to(
        config_update("\"x\"", "[{\"new_package_info\":\"\",\"check_interval_minutes\":null},\"false\"]", "\"c:cfg\""));
    EXPECT_EQ(reply.body, taken_reply);
}

TEST_F(dispatch, a_stop_frame_from_the_service_ends_the_run) {
    ASSERT_TRUE(service.send_bytes(service_frame(0, "")));
    EXPECT_EQ(static_cast<int>(updater->wait()), 0);
}

class dispatch_failure : public dispatch, public ::testing::WithParamInterface<std::string> {};

TEST_P(dispatch_failure, ends_the_link_without_a_reply) {
    expect_link_ended_by(GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    members_of_a_wrong_type, dispatch_failure,
    ::testing::Values(
        config_update("null", "[{\"new_package_info\":5}]", "\"c:e\""),
        config_update("null", "[{\"new_package_info\":[]}]", "\"c:e\""),
        config_update("null", "[{\"new_package_info\":\"x\",\"check_interval_minutes\":\"5\"}]", "\"c:e\""),
        config_update("null", "[{\"new_package_info\":\"x\",\"check_interval_minutes\":4294967296}]", "\"c:e\""),
        config_update("null", "[{\"new_package_info\":\"x\"}]", "7"),
        config_update("null", "[{\"new_package_info\":\"x\"}]", "{}")));

TEST(dispatch_start, a_second_updater_greets_and_leaves) {
    sim_print_service first_service;
    updater_process first(L"-port:" + std::to_wstring(first_service.port()));
    ASSERT_TRUE(first_service.accept_connection());
    ASSERT_TRUE(first_service.wait_for_frames(1));
    // The first one holds the single-instance mutex from its start path on.
    first_service.send_request(config_update("null", "[{\"new_package_info\":\"x\"}]", "\"c:ready\""));
    ASSERT_TRUE(first_service.wait_for_frames(2));

    sim_print_service second_service;
    updater_process second(L"-tab:second -port:" + std::to_wstring(second_service.port()));
    ASSERT_TRUE(second_service.accept_connection());
    second_service.send_request(config_update("null", "[{\"new_package_info\":\"x\"}]", "\"c:e\""));
    EXPECT_EQ(static_cast<int>(second.wait()), 0);
    EXPECT_TRUE(second_service.wait_for_peer_close());
    const std::vector<received_frame> frames = second_service.frames();
    ASSERT_EQ(frames.size(), 1u) << "only the hello, never a reply";
    EXPECT_EQ(frames[0].name, "second");

    first_service.close_connection();
    EXPECT_EQ(static_cast<int>(first.wait()), 0);
}

TEST(dispatch_start, a_link_that_ends_at_once_still_ends_the_run) {
    for (int attempt = 0; attempt < 5; ++attempt) {
        sim_print_service service;
        // The stop is there before the updater has even greeted the service.
        updater_process updater(L"-port:" + std::to_wstring(service.port()));
        ASSERT_TRUE(service.accept_connection());
        service.send_bytes(service_frame(0, ""));
        EXPECT_EQ(static_cast<int>(updater.wait()), 0);
    }
}

// This process's own dispatcher, handed the stop before the start, as the
// receive thread hands it when the link ends before the start message. The
// service and the single-instance mutex then stay for the rest of the process,
// so this test comes after those that start an updater.
TEST(dispatch_start, a_stop_before_the_service_exists_still_ends_the_run) {
    incoming_message stop;
    stop.type = incoming_type::stop;
    on_proxy_message(stop);

    incoming_message start;
    start.type = incoming_type::start;
    start.text = "{\"version\":\"1.0\",\"owner\":\"t\"}";
    std::future<void> run = std::async(std::launch::async, [&start] { on_proxy_message(start); });
    const bool ended = run.wait_for(std::chrono::milliseconds(test_timeouts::soon_ms)) == std::future_status::ready;
    if (!ended)
        on_proxy_message(stop);  // the stored service takes this one, so the run ends
    run.get();
    EXPECT_TRUE(ended) << "the run went on after the stop that came first";
    EXPECT_TRUE(update_service_instance) << "the start went on and made the service";
}

}  // namespace
