#pragma once

#include <functional>
#include <string>

namespace velkora::test {

// Root passes every permission check, so a test of a folder the game can't write in runs its
// subject as the user "nobody" when the suite runs as root (as CI does). True when the process
// now runs unprivileged (always, for a normal user).
bool dropRootPrivileges();

// Runs `body` in a forked child that has dropped root privileges; returns what the body returned
// ("" for success, else what went wrong), or "skip: ..." when the privileges couldn't be dropped.
std::string runUnprivileged(const std::function<std::string()>& body);

} // namespace velkora::test
