#include "unzip/entry_name.h"

#include <array>
#include <cstdint>

namespace {

constexpr wchar_t replacement_character = 0xFFFD;

struct sequence_rule {
    int length;               // bytes in the whole sequence
    unsigned char second_lo;  // the second byte's range narrows out overlongs,
    unsigned char second_hi;  // surrogates and values above U+10FFFF
};

// The rule for a lead byte; length 0 for bytes that cannot start a sequence.
sequence_rule rule_for(unsigned char lead) {
    if (lead >= 0xC2 && lead <= 0xDF)
        return {2, 0x80, 0xBF};
    if (lead == 0xE0)
        return {3, 0xA0, 0xBF};
    if (lead == 0xED)
        return {3, 0x80, 0x9F};
    if (lead >= 0xE1 && lead <= 0xEF)
        return {3, 0x80, 0xBF};
    if (lead == 0xF0)
        return {4, 0x90, 0xBF};
    if (lead >= 0xF1 && lead <= 0xF3)
        return {4, 0x80, 0xBF};
    if (lead == 0xF4)
        return {4, 0x80, 0x8F};
    return {0, 0, 0};
}

void append_code_point(std::wstring& out, std::uint32_t code_point) {
    if (code_point < 0x10000) {
        out.push_back(static_cast<wchar_t>(code_point));
        return;
    }
    code_point -= 0x10000;
    out.push_back(static_cast<wchar_t>(0xD800 + (code_point >> 10)));
    out.push_back(static_cast<wchar_t>(0xDC00 + (code_point & 0x3FF)));
}

bool is_separator(wchar_t c) {
    return c == L'\\' || c == L'/';
}

bool starts_with(const std::wstring& s, std::wstring_view prefix) {
    return s.size() >= prefix.size() && std::wstring_view(s).substr(0, prefix.size()) == prefix;
}

bool ends_with(const std::wstring& s, std::wstring_view suffix) {
    return s.size() >= suffix.size() && std::wstring_view(s).substr(s.size() - suffix.size()) == suffix;
}

bool drop_through_first(std::wstring& name, std::wstring_view pattern) {
    const std::size_t at = name.find(pattern);
    if (at == std::wstring::npos)
        return false;
    name.erase(0, at + pattern.size());
    return true;
}

// Applies the first rule that fits; every rule shortens the name, so the loop
// in sanitise_entry_name ends.
bool apply_first_rule(std::wstring& name) {
    if (name.size() >= 2 && name[1] == L':') {
        name.erase(0, 2);
        return true;
    }
    if (!name.empty() && is_separator(name[0])) {
        name.erase(0, 1);
        return true;
    }
    static constexpr std::array<std::wstring_view, 4> inner_parents{L"\\..\\", L"\\../", L"/../", L"/..\\"};
    for (std::wstring_view pattern : inner_parents) {
        if (drop_through_first(name, pattern))
            return true;
    }
    if (starts_with(name, L"../") || starts_with(name, L"..\\")) {
        name.erase(0, 3);
        return true;
    }
    if (name == L".." || ends_with(name, L"\\..") || ends_with(name, L"/..")) {
        name.clear();
        return true;
    }
    return false;
}

}  // namespace

std::wstring decode_utf8_name(std::string_view raw) {
    std::wstring out;
    std::size_t i = 0;
    while (i < raw.size()) {
        const auto lead = static_cast<unsigned char>(raw[i]);
        if (lead < 0x80) {
            out.push_back(lead);
            ++i;
            continue;
        }
        const sequence_rule rule = rule_for(lead);
        if (rule.length == 0) {
            out.push_back(replacement_character);
            ++i;
            continue;
        }
        std::uint32_t code_point = lead & (0xFF >> (rule.length + 1));
        unsigned char lo = rule.second_lo;
        unsigned char hi = rule.second_hi;
        int taken = 1;
        for (; taken < rule.length && i + taken < raw.size(); ++taken) {
            const auto next = static_cast<unsigned char>(raw[i + taken]);
            if (next < lo || next > hi)
                break;
            code_point = (code_point << 6) | (next & 0x3F);
            lo = 0x80;
            hi = 0xBF;
        }
        if (taken == rule.length)
            append_code_point(out, code_point);
        else
            out.push_back(replacement_character);
        i += taken;
    }
    return out;
}

std::wstring sanitise_entry_name(std::wstring name) {
    while (apply_first_rule(name)) {
    }
    return name;
}
