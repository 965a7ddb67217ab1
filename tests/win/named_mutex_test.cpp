#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "tests/support/owned_mutex.h"
#include "tests/support/test_timeouts.h"
#include "tests/win/unique_object_name.h"
#include "win/named_mutex.h"
#include "win/scoped_handle.h"

namespace {

// What a wait on another thread gives, as another process would see the mutex.
DWORD wait_elsewhere(HANDLE mutex, DWORD timeout_ms) {
    return std::async(std::launch::async,
                      [mutex, timeout_ms] {
                          const DWORD waited = WaitForSingleObject(mutex, timeout_ms);
                          if (waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED)
                              ReleaseMutex(mutex);
                          return waited;
                      })
        .get();
}

scoped_handle open_mutex(const std::wstring& name) {
    return scoped_handle(OpenMutexW(SYNCHRONIZE | MUTEX_MODIFY_STATE, FALSE, name.c_str()));
}

}  // namespace

TEST(named_mutex, a_new_mutex_is_owned_at_once_and_every_ownership_is_given_back_when_it_goes) {
    const std::wstring name = unique_object_name(L"mutex");
    scoped_handle other;
    {
        named_mutex mutex(name.c_str());
        ASSERT_TRUE(mutex);
        EXPECT_FALSE(mutex.already_existed());
        EXPECT_FALSE(mutex.access_denied());
        other = open_mutex(name);
        ASSERT_TRUE(other);
        EXPECT_EQ(wait_elsewhere(other.get(), 0), static_cast<DWORD>(WAIT_TIMEOUT));
        // Owned already, so the wait ends at once and owns it a second time.
        EXPECT_TRUE(mutex.wait_until_owned(0));
    }
    // Given back, not abandoned: this thread is still alive.
    EXPECT_EQ(wait_elsewhere(other.get(), 0), WAIT_OBJECT_0);
}

TEST(named_mutex, an_existing_mutex_is_opened_unowned_and_owned_once_its_owner_lets_it_go) {
    const std::wstring name = unique_object_name(L"mutex");
    owned_mutex service(name.c_str());
    scoped_handle other = open_mutex(name);
    {
        named_mutex mutex(name.c_str());
        ASSERT_TRUE(mutex);
        EXPECT_TRUE(mutex.already_existed());
        EXPECT_FALSE(mutex.wait_until_owned(test_timeouts::quiet_ms));
        service.release();
        EXPECT_TRUE(mutex.wait_until_owned(test_timeouts::soon_ms));
        EXPECT_EQ(wait_elsewhere(other.get(), 0), static_cast<DWORD>(WAIT_TIMEOUT));
    }
    EXPECT_EQ(wait_elsewhere(other.get(), 0), WAIT_OBJECT_0);
}

TEST(named_mutex, a_mutex_whose_owner_ended_without_letting_it_go_counts_as_owned) {
    const std::wstring name = unique_object_name(L"mutex");
    HANDLE abandoned = nullptr;
    std::thread([&] { abandoned = CreateMutexW(nullptr, TRUE, name.c_str()); }).join();
    const scoped_handle keeps_it(abandoned);
    named_mutex mutex(name.c_str());
    EXPECT_TRUE(mutex.already_existed());
    EXPECT_TRUE(mutex.wait_until_owned(test_timeouts::soon_ms));
}

TEST(named_mutex, a_kept_mutex_stays_open_and_owned_after_its_owner_goes) {
    const std::wstring name = unique_object_name(L"mutex");
    {
        named_mutex mutex(name.c_str());
        mutex.keep_until_process_ends();
    }
    // What a second updater would meet.
    const scoped_handle second(CreateMutexW(nullptr, TRUE, name.c_str()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    EXPECT_EQ(wait_elsewhere(second.get(), 0), static_cast<DWORD>(WAIT_TIMEOUT));
}

TEST(named_mutex, a_mutex_that_cannot_be_had_gives_no_handle_and_says_why) {
    const std::wstring taken = unique_object_name(L"event");
    const scoped_handle event(CreateEventW(nullptr, TRUE, FALSE, taken.c_str()));
    // A mutex whose empty access list lets nobody open it again.
    const std::wstring denied = unique_object_name(L"denied");
    SECURITY_DESCRIPTOR descriptor;
    InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION);
    ACL empty;
    InitializeAcl(&empty, sizeof empty, ACL_REVISION);
    SetSecurityDescriptorDacl(&descriptor, TRUE, &empty, FALSE);
    SECURITY_ATTRIBUTES attributes = {sizeof attributes, &descriptor, FALSE};
    const scoped_handle locked(CreateMutexW(&attributes, FALSE, denied.c_str()));
    ASSERT_TRUE(locked);

    struct {
        const std::wstring& name;
        bool access_denied;
    } const cases[] = {{taken, false}, {denied, true}};
    for (const auto& c : cases) {
        named_mutex mutex(c.name.c_str());
        EXPECT_FALSE(mutex);
        EXPECT_FALSE(mutex.already_existed());
        EXPECT_EQ(mutex.access_denied(), c.access_denied);
        EXPECT_FALSE(mutex.wait_until_owned(0));
    }
}
