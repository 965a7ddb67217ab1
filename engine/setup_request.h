#pragma once
#include <memory>

#include <json/value.h>

// The whole "setup" job on the calling thread: fetch the package, unpack it
// into "dest", then signal the request's event whether or not that worked.
void handle_setup_request(const std::shared_ptr<Json::Value>& request);
