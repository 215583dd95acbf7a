// Permission checks need a user the kernel checks: root reads, writes and searches everything.
// asNonRoot(check) runs `check` as it is when the tests are not root, and as root in a forked
// child that gives up root (to nobody, 65534) first.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <sys/wait.h>
#include <unistd.h>

inline ::testing::AssertionResult asNonRoot(const std::function<bool()>& check) {
    if (::geteuid() != 0) return check() ? ::testing::AssertionSuccess() : ::testing::AssertionFailure();
    const pid_t child = ::fork();
    if (child < 0) return ::testing::AssertionFailure() << "cannot fork";
    if (child == 0) {
        const bool dropped = ::setgid(65534) == 0 && ::setuid(65534) == 0;
        ::_exit(!dropped ? 3 : check() ? 0 : 1);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return ::testing::AssertionFailure() << "the child died";
    if (WEXITSTATUS(status) == 3) return ::testing::AssertionFailure() << "could not give up root";
    return WEXITSTATUS(status) == 0 ? ::testing::AssertionSuccess() : ::testing::AssertionFailure();
}
