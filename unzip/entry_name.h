#pragma once

#include <string>
#include <string_view>

// Decodes an entry's raw name as UTF-8, whatever the entry's flags say. Every
// maximal ill-formed subsequence (stray continuation bytes, truncated or
// overlong sequences, surrogates, values above U+10FFFF) becomes one U+FFFD.
std::wstring decode_utf8_name(std::string_view raw);

// Makes a decoded name safe to join below the extraction root: drops drives,
// leading separators and every ".." component with what precedes it, until no
// rule applies any more.
std::wstring sanitise_entry_name(std::wstring name);
