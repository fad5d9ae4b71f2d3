#pragma once

#include "data/PasswordPrompt.h"
#include "data/ServerWait.h"

#include <chrono>

namespace vantrel::data {

inline constexpr std::chrono::milliseconds kDefaultBusyTimeout{2000};

// ReadWrite: the table must be writable now. ReadIfNotWritable: a file
// that cannot be written (or a login that may only read) opens for reading,
// and every write then throws ReadOnly. ReadOnly: for reading only, whether
// or not it could be written (an export, the source of a copy).
enum class Access { ReadWrite, ReadIfNotWritable, ReadOnly };

// How openStore() opens a table; the defaults suit a command that writes.
struct OpenOptions {
    Access access = Access::ReadWrite;
    // How long a file's lock held by another program is waited for.
    std::chrono::milliseconds busyTimeout = kDefaultBusyTimeout;
    // Asked when a server wants a password that libpq's files did not give.
    PasswordPrompt prompt = {};
    // Told of a server that is slow to answer, at opening and afterwards.
    WaitHook waiting = {};
    // A file that does not exist yet is made first, empty.
    bool createFile = false;
};

} // namespace vantrel::data
