#pragma once
#include <string>

#include <json/value.h>

class incoming_message;

// The one dispatcher of the link's messages and of the start message; catches nothing.
void on_proxy_message(incoming_message& message);

// Sends {"data":...,"event":...} to the channel named by the event text; nothing when it is empty.
void send_event_reply(const Json::Value& data, const std::string& event_text);
// One channel message: name = channel, body = the text's bytes.
void send_to_channel(const std::string& text, const char* channel);
