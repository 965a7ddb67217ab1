#include <gtest/gtest.h>

#include "tests/win/unique_object_name.h"
#include "win/manual_reset_event.h"
#include "win/scoped_handle.h"

namespace {

bool event_exists(const std::wstring& name) {
    return scoped_handle(OpenEventW(SYNCHRONIZE, FALSE, name.c_str())).valid();
}

}  // namespace

TEST(manual_reset_event, a_new_named_event_starts_unsignalled_and_stays_signalled_once_set) {
    const std::wstring name = unique_object_name(L"event");
    manual_reset_event event(name.c_str());
    ASSERT_TRUE(event);
    const scoped_handle requester(OpenEventW(SYNCHRONIZE, FALSE, name.c_str()));
    ASSERT_TRUE(requester);
    EXPECT_FALSE(event.wait(0));
    EXPECT_TRUE(event.signal());
    EXPECT_EQ(WaitForSingleObject(requester.get(), 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(requester.get(), 0), WAIT_OBJECT_0);
    EXPECT_TRUE(event.wait(0));
}

TEST(manual_reset_event, an_existing_event_is_opened_in_the_state_it_has) {
    const std::wstring name = unique_object_name(L"event");
    const scoped_handle signalled(CreateEventW(nullptr, TRUE, TRUE, name.c_str()));
    manual_reset_event event(name.c_str());
    ASSERT_TRUE(event);
    EXPECT_TRUE(event.wait(0));
}

TEST(manual_reset_event, its_handle_is_closed_by_close_or_when_it_goes) {
    const std::wstring kept = unique_object_name(L"kept");
    {
        manual_reset_event event(kept.c_str());
        ASSERT_TRUE(event.signal());
    }
    // Nobody else held it, so it went with its signal.
    EXPECT_FALSE(event_exists(kept));

    const std::wstring closed = unique_object_name(L"closed");
    manual_reset_event event(closed.c_str());
    event.close();
    EXPECT_FALSE(event);
    EXPECT_FALSE(event_exists(closed));
    EXPECT_FALSE(event.signal());
    EXPECT_FALSE(event.wait(0));
    event.close();
}

TEST(manual_reset_event, unnamed_events_are_each_their_own) {
    manual_reset_event first;
    manual_reset_event second;
    ASSERT_TRUE(first);
    ASSERT_TRUE(second);
    EXPECT_FALSE(first.wait(0));
    EXPECT_TRUE(first.signal());
    EXPECT_TRUE(first.wait(0));
    EXPECT_FALSE(second.wait(0));
}
