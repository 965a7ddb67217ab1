#include "engine/dispatch/message_dispatch.h"

#include <memory>
#include <mutex>

#include <windows.h>

#include "atl/atl_module.h"
#include "engine/dispatch/reply_texts.h"
#include "engine/dispatch/url_host.h"
#include "engine/install/setup_request.h"
#include "engine/json/json_reading.h"
#include "engine/link/framed_messages.h"
#include "engine/link/proxy_client.h"
#include "engine/update/update_service.h"
#include "win/named_mutex.h"

namespace {

std::mutex dispatch_lock;
bool pending_stop = false;

constexpr int reply_taken = 0;
constexpr int reply_hosts_differ = 100;

std::shared_ptr<update_service> current_service() {
    std::lock_guard<std::mutex> hold(dispatch_lock);
    return update_service_instance;
}

void handle_stop() {
    std::shared_ptr<update_service> service;
    {
        std::lock_guard<std::mutex> hold(dispatch_lock);
        if (update_service_instance)
            service = update_service_instance;
        else
            pending_stop = true;
    }
    if (service)
        service->request_stop();
}

void handle_start(const char* start_text) {
    // Kept open, and owned when the start goes on, until the process ends.
    named_mutex updater_running(L"QLM_UPDATE_RUNNING");
    updater_running.keep_until_process_ends();
    if (updater_running.already_existed() || updater_running.access_denied())
        return;  // another updater runs
    _Module.Init(nullptr, GetModuleHandleW(nullptr));

    Json::Value start;
    parse_json(start_text, start);
    const auto service = std::make_shared<update_service>(read_text(json_member(start, "version")));
    {
        std::lock_guard<std::mutex> hold(dispatch_lock);
        update_service_instance = service;
        if (pending_stop)
            service->request_stop();
    }
    service->run();
    _Module.Term();
}

void handle_config_update(const Json::Value& request) {
    int reply = reply_taken;
    const std::string base = read_plain_text(json_member(request, "base"));
    const Json::Value& params = json_member(request, "params");
    const Json::Value& config = json_element(params, 0);
    if (!json_has_member(config, "new_package_info"))
        return;
    const std::string url = read_text(json_member(config, "new_package_info"));

    if (!hosts_equal(url_host(base), url_host(url))) {
        reply = reply_hosts_differ;
    } else {
        const std::int32_t interval = json_has_member(config, "check_interval_minutes")
                                          ? read_whole_number(json_member(config, "check_interval_minutes"))
                                          : 0;
        const bool check_now = read_truth_value(json_element(params, 1));
        const std::shared_ptr<update_service> service = current_service();
        if (!service)
            return;
        service->configure(url, interval);
        if (check_now)
            service->check_for_update();
    }
    send_event_reply(Json::Value(reply), read_text(json_member(request, "event")));
}

void handle_request(const incoming_message& message) {
    const auto request = std::make_shared<Json::Value>();
    parse_json(message.body_text().c_str(), *request);
    const std::string method = read_plain_text(json_member(*request, "method"));
    if (method == "configUpdate")
        handle_config_update(*request);
    else if (method == "setup")
        handle_setup_request(request);
}

}  // namespace

void on_proxy_message(incoming_message& message) {
    switch (message.type) {
    case incoming_type::stop:
        handle_stop();
        break;
    case incoming_type::start:
        if (message.text)
            handle_start(message.text);
        break;
    case incoming_type::request:
        handle_request(message);
        break;
    default:
        break;
    }
}

void send_event_reply(const Json::Value& data, const std::string& event_text) {
    if (event_text.empty())
        return;
    const event_target target = split_event_text(event_text);
    send_to_channel(make_reply_body(data.asLargestInt(), target.event_name), target.channel.c_str());
}

void send_to_channel(const std::string& text, const char* channel) {
    proxy_client_instance->send(outgoing_type::channel_message, channel, text.c_str());
}
