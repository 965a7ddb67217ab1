#include <memory>

#include <windows.h>
#include <ole2.h>

#include <boost/system/system_error.hpp>

#include "atl/atl_module.h"
#include "engine/crash/crash_handler.h"
#include "engine/dispatch/message_dispatch.h"
#include "engine/dispatch/reply_texts.h"
#include "engine/link/framed_messages.h"
#include "engine/link/proxy_client.h"
#include "engine/runtime/exception_readiness.h"
#include "engine/startup/command_line.h"

int wmain(int argc, wchar_t* argv[]) {
    install_crash_handler();
    // Before anything can exhaust memory: the timed checks and their installs
    // run on this thread and catch std::bad_alloc.
    make_exceptions_ready_on_this_thread();
    const command_line_settings settings = parse_command_line(narrow_arguments(argc, argv));

    _Module.Init(nullptr, GetModuleHandleW(nullptr));
    if (FAILED(OleInitialize(nullptr)))
        return -1;

    proxy_client_instance = std::make_shared<proxy_client>(on_proxy_message);
    if (!proxy_client_instance->connect(settings.port))
        return -1;
    try {
        proxy_client_instance->send(outgoing_type::hello, settings.tab.c_str(), "HELLO");
    } catch (const boost::system::system_error&) {
        proxy_client_instance->close();
        return -1;
    }

    const std::string start_text = build_start_text(settings.version, settings.owner);
    incoming_message start;
    start.type = incoming_type::start;
    start.text = start_text.c_str();
    on_proxy_message(start);

    proxy_client_instance->close();
    _Module.Term();
    CoUninitialize();
    return 0;
}
