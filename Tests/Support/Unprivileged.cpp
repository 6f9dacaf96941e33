/*
 * Runs a piece of test code in a forked child without root rights and carries its report back
 * through a pipe. The parent reads until the pipe closes and only then waits for the child, so a
 * long report cannot leave each waiting for the other.
 */
#include "Tests/Support/Unprivileged.h"

#include <cerrno>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace velkora::test {

namespace {
constexpr uid_t kNobody = 65534;
}

bool dropRootPrivileges() {
    if (::geteuid() != 0) {
        return true;
    }
    // The order matters: once setuid has given up root, the process may no longer change its
    // groups.
    return ::setgroups(0, nullptr) == 0 && ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0;
}

std::string runUnprivileged(const std::function<std::string()>& body) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) {
        return "no pipe to the child";
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(pipeFds[0]);
        const std::string report = dropRootPrivileges() ? body() : "skip: can't run as user nobody";
        (void)!::write(pipeFds[1], report.data(), report.size());
        ::_exit(0);
    }
    ::close(pipeFds[1]);
    std::string report;
    char buffer[512];
    for (;;) {
        const ssize_t got = ::read(pipeFds[0], buffer, sizeof buffer);
        if (got > 0) {
            report.append(buffer, static_cast<std::size_t>(got));
        } else if (got == 0 || errno != EINTR) {
            break;
        }
    }
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return "the child ended abnormally: " + report;
    }
    return report;
}

} // namespace velkora::test
