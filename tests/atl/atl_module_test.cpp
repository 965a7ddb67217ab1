#include <gtest/gtest.h>

#include <windows.h>

#include "atl/atl_module.h"

TEST(atl_module, accepts_a_second_init_and_a_term_after_a_term) {
    CComModule module;
    const HINSTANCE self = GetModuleHandleW(nullptr);
    EXPECT_EQ(module.Init(nullptr, self), S_OK);
    EXPECT_EQ(module.Init(nullptr, self), S_OK);
    EXPECT_TRUE(module.IsInitialized());
    EXPECT_EQ(module.GetModuleInstance(), self);
    module.Term();
    EXPECT_FALSE(module.IsInitialized());
    module.Term();
    EXPECT_FALSE(module.IsInitialized());
}
