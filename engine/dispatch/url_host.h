#pragma once
#include <string>

// The host of an http or https URL (scheme in any case): the text after "://"
// up to the first slash or colon; the empty text for anything else.
std::string url_host(const std::string& url);

// Byte for byte, with only the ASCII letters compared without regard to case.
bool hosts_equal(const std::string& a, const std::string& b);
