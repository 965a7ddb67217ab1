// Package-information documents far beyond any real one, through a check at
// once of updater_test.exe: they offer nothing, and the updater goes on. And
// one read in this process, with the bound lifted, until memory runs out.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <future>
#include <string>
#include <vector>

#include "engine/link/framed_messages.h"
#include "engine/link/proxy_client.h"
#include "engine/settings/engine_settings.h"
#include "engine/update/update_service.h"
#include "tests/support/http_test_server.h"
#include "tests/support/scoped_setting.h"
#include "tests/support/sim_print_service.h"
#include "tests/support/test_timeouts.h"
#include "tests/support/updater_process.h"

namespace {

// The responses are built at run time, each whole, so that the test holds
// no second copy of a body.

std::string content_length_header(std::size_t body_bytes) {
    return "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body_bytes) + "\r\n\r\n";
}

// An offer of another version, padded by a member that is not read.
std::string padded_offer_response(std::size_t body_bytes, const std::string& server) {
    const std::string begin = "{\"version\":\"3.0\",\"download\":\"" + server + "/setup.exe\",\"pad\":\"", end = "\"}";
    std::string response = content_length_header(body_bytes) + begin;
    response.append(body_bytes - begin.size() - end.size(), 'a');
    return response + end;
}

std::string flat_array_response(std::size_t body_bytes, const std::string&) {
    const std::string begin = "{\"values\":[", end = "0]}";
    std::string response = content_length_header(body_bytes);
    response.reserve(response.size() + body_bytes);
    response += begin;
    const std::size_t middle = body_bytes - begin.size() - end.size();
    for (std::size_t left = middle; left >= 2; left -= 2)
        response += "0,";
    if (middle % 2)
        response += ' ';
    response += end;
    return response;
}

// One JSON string, its body ended by the connection, so that it arrives in blocks.
std::string one_string_response(std::size_t body_bytes, const std::string&) {
    std::string response = "HTTP/1.0 200 OK\r\n\r\n\"";
    response.append(body_bytes - 2, 'a');
    response += '"';
    return response;
}

std::string config_update(const std::string& url, bool check_now, const std::string& event) {
    return "{\"method\":\"configUpdate\",\"base\":\"http://127.0.0.1/\",\"params\":[{\"new_package_info\":\"" + url +
           "\"}," + (check_now ? "true" : "false") + "],\"event\":\"c:" + event + "\"}";
}

TEST(large_document, offers_nothing_and_the_updater_goes_on) {
    const struct {
        const char* name;
        std::string (*response)(std::size_t body_bytes, const std::string& server);
        std::size_t body_bytes;
    } documents[] = {
        // The installer is not fetched: the server fails the test if it is.
        {"an offer one byte over the bound", padded_offer_response, current_settings.package_info_max_bytes + 1},
        {"a flat array of 64 MiB", flat_array_response, std::size_t{64} << 20},
        {"one string of 250 MiB", one_string_response, std::size_t{250} << 20},
    };
    for (const auto& document : documents) {
        SCOPED_TRACE(document.name);
        http_test_server http;
        http.expect("/info.json", document.response(document.body_bytes, http.url("")));
        sim_print_service service;
        updater_process updater(L"-version:2.0 -port:" + std::to_wstring(service.port()));
        ASSERT_TRUE(service.accept_connection());
        ASSERT_TRUE(service.wait_for_frames(1));
        ASSERT_TRUE(service.send_request(config_update(http.url("/info.json"), true, "check")));
        ASSERT_TRUE(service.wait_for_frames(2, test_timeouts::whole_update_ms))
            << "no reply to the check; exit code (259: still running): " << updater.wait(0);
        ASSERT_TRUE(service.send_request(config_update(http.url("/other.json"), false, "again")));
        ASSERT_TRUE(service.wait_for_frames(3)) << "no reply to the request after it";

        const std::vector<received_frame> frames = service.frames();
        ASSERT_EQ(frames.size(), 3u);
        EXPECT_EQ(frames[1].type, 1) << "the reply, and no quit request before it";
        EXPECT_EQ(frames[1].body, "{\"data\":0,\"event\":\"check\"}\n");
        EXPECT_EQ(frames[2].body, "{\"data\":0,\"event\":\"again\"}\n");
        service.close_connection();
        EXPECT_EQ(updater.wait(), 0u);
    }
}

// JsonCpp's tree of the flat array exhausts the address space during a
// check on the link's receive thread, where the check's own std::bad_alloc is
// the thread's first throw: it must be caught as a failed check, not abort.
TEST(large_document, a_check_out_of_memory_on_the_receive_thread_is_a_failed_check) {
    const scoped_setting unbounded{current_settings.package_info_max_bytes, SIZE_MAX};
    http_test_server http;
    http.expect("/info.json", flat_array_response(std::size_t{64} << 20, ""));
    update_service checker{"1.0"};
    checker.configure(http.url("/info.json"), 0);
    std::promise<bool> checked;
    sim_print_service service;
    proxy_client link([&](const incoming_message& message) {
        if (message.type == incoming_type::request)
            checked.set_value(checker.check_for_update());
    });
    ASSERT_TRUE(link.connect(service.port()));
    ASSERT_TRUE(service.accept_connection());
    ASSERT_TRUE(service.send_request("{}"));
    std::future<bool> result = checked.get_future();
    ASSERT_EQ(result.wait_for(std::chrono::milliseconds(test_timeouts::whole_update_ms)), std::future_status::ready);
    EXPECT_FALSE(result.get());
    link.close();
}

}  // namespace
