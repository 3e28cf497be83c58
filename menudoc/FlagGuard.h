// Sets a flag for one scope and restores its earlier value on every way out,
// exceptions included (Loading, Updating, InUndo, EditorBusy and the like).
#pragma once

#include <utility>

template <class T> class FlagGuard {
public:
    FlagGuard(T& flag, T value) : flag_(flag), saved_(std::exchange(flag, std::move(value))) {}
    ~FlagGuard() { flag_ = std::move(saved_); }
    FlagGuard(const FlagGuard&) = delete;
    FlagGuard& operator=(const FlagGuard&) = delete;

private:
    T& flag_;
    T saved_;
};
