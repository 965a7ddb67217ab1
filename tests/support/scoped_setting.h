#pragma once
#include <utility>

// Gives one of the engine's settings a value for as long as the object lives
// and restores the old value on every way out, so no test leaks a setting
// into the next one.
template <typename T>
class scoped_setting {
public:
    template <typename U>
    scoped_setting(T& setting, U&& value) : m_setting(setting), m_saved(setting) {
        m_setting = std::forward<U>(value);
    }
    ~scoped_setting() { m_setting = std::move(m_saved); }
    scoped_setting(const scoped_setting&) = delete;
    scoped_setting& operator=(const scoped_setting&) = delete;

private:
    T& m_setting;
    T m_saved;
};

template <typename T, typename U>
scoped_setting(T&, U&&) -> scoped_setting<T>;
