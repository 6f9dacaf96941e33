#pragma once

#include <curl/curl.h>

#include <optional>
#include <string>

namespace engine {

// The few libcurl functions the downloads use, loaded at the first download rather than linked:
// a program linked with libcurl loads its TLS, Kerberos, LDAP and SSH libraries at every start
// (milliseconds), most runs download nothing, and none needs to before its first frame.
struct CurlLibrary {
    CURL* (*easyInit)() = nullptr;
    CURLcode (*easySetopt)(CURL*, CURLoption, ...) = nullptr;
    CURLcode (*easyGetinfo)(CURL*, CURLINFO, ...) = nullptr;
    const char* (*easyStrerror)(CURLcode) = nullptr;
    void (*easyCleanup)(CURL*) = nullptr;
    CURLM* (*multiInit)() = nullptr;
    CURLMcode (*multiAddHandle)(CURLM*, CURL*) = nullptr;
    CURLMcode (*multiRemoveHandle)(CURLM*, CURL*) = nullptr;
    CURLMcode (*multiPerform)(CURLM*, int*) = nullptr;
    CURLMsg* (*multiInfoRead)(CURLM*, int*) = nullptr;
    CURLMcode (*multiCleanup)(CURLM*) = nullptr;

    // Loads the library named `soname` (kept loaded for the rest of the process) and initialises
    // it once; nullopt and a one-line reason when it is missing or lacks one of the functions.
    static std::optional<CurlLibrary> load(const std::string& soname, std::string* problem);
};

} // namespace engine
