/*
 * Checks addresses, brings them into the form to open, and either records them or hands them to an
 * external program. checkOpenableAddress() works through its refusals in order and returns a form
 * to open or a reason, never both. The desktop opener starts one child process per address and
 * keeps its id in children_ until waitpid has collected it, which happens at the next open(), in
 * reapFinished() or at destruction, without blocking.
 */
#include "Engine/Services/Browser/AddressOpener.h"

#include "Engine/Core/Log.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace engine {

namespace {

constexpr std::size_t kMaxAddressLength = 2048;

// The first character must be a letter, so "1http:" has no scheme while "h1ttp:" has one.
bool isSchemeChar(char c, bool first) {
    const auto u = static_cast<unsigned char>(c);
    return std::isalpha(u) || (!first && (std::isdigit(u) || c == '+' || c == '-' || c == '.'));
}

// Characters that may stand in an address as they are (RFC 3986 unreserved and reserved, and
// '%' of an escape); everything else is percent-encoded.
bool isUrlChar(unsigned char c) {
    if (std::isalnum(c)) {
        return true;
    }
    // strchr also finds the string's own terminator, so a zero byte has to be excluded separately.
    return std::strchr("-._~:/?#[]@!$&'()*+,;=%", c) != nullptr && c != 0;
}

// For log texts: control bytes become '?', so a refused address can't break the log line, and at
// most 80 bytes are shown.
std::string quoted(std::string_view address) {
    std::string out;
    for (char c : address.substr(0, 80)) {
        const auto u = static_cast<unsigned char>(c);
        out += u < 0x20 || u == 0x7f ? '?' : c;
    }
    return "'" + out + (address.size() > 80 ? "...'" : "'");
}

} // namespace

OpenableAddress checkOpenableAddress(std::string_view address, const std::vector<std::string>& extraSchemes) {
    auto refuse = [&](std::string why) { return OpenableAddress{{}, why + ": " + quoted(address)}; };
    if (address.empty()) {
        return {{}, "empty address"};
    }
    if (address.size() > kMaxAddressLength) {
        return refuse("address longer than " + std::to_string(kMaxAddressLength) + " characters");
    }
    // The address becomes an argument of the opener program, which could take a leading '-' for an
    // option.
    if (address.front() == '-') {
        return refuse("an address may not start with '-'");
    }
    if (std::isspace(static_cast<unsigned char>(address.front())) ||
        std::isspace(static_cast<unsigned char>(address.back()))) {
        return refuse("blanks around the address");
    }
    for (char c : address) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f) {
            return refuse("control characters in the address");
        }
    }
    const std::size_t colon = address.find(':');
    if (colon == std::string_view::npos || colon == 0) {
        return refuse("no scheme");
    }
    std::string scheme;
    for (std::size_t i = 0; i < colon; ++i) {
        if (!isSchemeChar(address[i], i == 0)) {
            return refuse("no scheme");
        }
        // Lower-casing lets "HTTPS:" match, and the result starts with this lower-case scheme.
        // Entries of extraSchemes are compared as given, so one with capitals never matches.
        scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(address[i])));
    }
    const bool web = scheme == "http" || scheme == "https";
    if (!web && std::find(extraSchemes.begin(), extraSchemes.end(), scheme) == extraSchemes.end()) {
        return refuse("only http and https addresses are opened, not '" + scheme + ":'");
    }
    const std::string_view rest = address.substr(colon + 1);
    if (web) {
        if (rest.substr(0, 2) != "//") {
            return refuse("address without a host");
        }
        // The authority ends at the first '/', '?' or '#'. From "//user@host:80/x" it is
        // "user@host:80", and the host part after the last '@' is "host:80". When no delimiter
        // exists, the oversized count makes substr take everything left.
        const std::string_view authority = rest.substr(2, rest.find_first_of("/?#", 2) - 2);
        const std::size_t at = authority.rfind('@');
        const std::string_view host = at == std::string_view::npos ? authority : authority.substr(at + 1);
        if (host.empty() || host.front() == ':') {
            return refuse("address without a host");
        }
    } else if (rest.empty()) {
        return refuse("empty " + scheme + ": address");
    }
    // A space becomes %20 and the UTF-8 bytes C3 A9 become %C3%A9. An existing '%' stays, so "%20"
    // isn't encoded twice. The length limit was applied before this step, so the result can be
    // longer than it.
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out = scheme + ":";
    for (char c : rest) {
        const auto u = static_cast<unsigned char>(c);
        if (isUrlChar(u)) {
            out += c;
        } else {
            out += '%';
            out += kHex[u >> 4];
            out += kHex[u & 15];
        }
    }
    return {out, {}};
}

void RecordingAddressOpener::open(const std::string& address) {
    Log::info("Address to open: " + address);
    opened_.push_back(address);
}

DesktopAddressOpener::DesktopAddressOpener(std::string program) : program_(std::move(program)) {}

// Doesn't wait: an opener that is still running carries on by itself.
DesktopAddressOpener::~DesktopAddressOpener() {
    reapFinished();
}

void DesktopAddressOpener::open(const std::string& address) {
    reapFinished();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The opener talks to nobody: no input, its chatter kept off the game's console.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    // argv needs writable strings, hence the copies; they have to live only until posix_spawnp
    // returns.
    std::string program = program_;
    std::string argument = address;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    // Looks the program up in PATH. The error comes back as the return value, not through errno.
    const int error = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        Log::warning("Address not opened: '" + program_ + "' can't be started (" + std::strerror(error) +
                     ")");
        return;
    }
    Log::info("Opening " + address);
    children_.push_back(pid);
}

void DesktopAddressOpener::reapFinished() {
    // waitpid returns 0 for a child that still runs, which stays listed. Its own id means it was
    // collected just now; ECHILD means there is no such child left to wait for, so that entry goes
    // too.
    std::erase_if(children_, [](int pid) {
        int status = 0;
        const pid_t r = ::waitpid(pid, &status, WNOHANG);
        return r == pid || (r < 0 && errno == ECHILD);
    });
}

} // namespace engine
