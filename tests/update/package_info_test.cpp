#include <gtest/gtest.h>

#include "engine/update/package_info.h"

namespace {

TEST(package_offer, needs_both_members_as_texts) {
    const struct {
        const char* body;
        bool offered;
        const char* version;
        const char* download;
    } cases[] = {
        {"{\"version\":\"2.1\",\"download\":\"http://h/s.exe\",\"x\":1}", true, "2.1", "http://h/s.exe"},
        {"{\"version\":null,\"download\":true}", true, "", "true"},
        {"{\"version\":\"2.1\"}", false, "", ""},
        {"[\"version\",\"download\"]", false, "", ""},
        {"{\"version\":2.1,\"download\":\"d\"}", false, "", ""},
        {"{\"version\":\"2.1\",\"download\":[]}", false, "", ""},
        {"{\"version\":\"2.1\",\"download\":{}}", false, "", ""},
        {"", false, "", ""},
        {"<html>404</html>", false, "", ""},
        {"{\"version\":\"2.1\",\"download\":\"d\"", true, "2.1", "d"},  // broken off after both members
    };
    for (const auto& c : cases) {
        const std::optional<package_offer> offer = read_package_offer(c.body);
        ASSERT_EQ(offer.has_value(), c.offered) << c.body;
        if (offer) {
            EXPECT_EQ(offer->version, c.version) << c.body;
            EXPECT_EQ(offer->download, c.download) << c.body;
        }
    }
}

}  // namespace
