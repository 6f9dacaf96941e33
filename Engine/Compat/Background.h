#pragma once

#include <exception>
#include <functional>
#include <future>
#include <type_traits>
#include <utility>

namespace engine {

// std::async(std::launch::async, ...): the work runs on a thread of its own where the platform
// has threads. The browser build has none (no shared memory without special page headers), so
// there it runs at once on the calling thread and the future comes back ready; a caller that
// waits for it (waitUntil ready) just goes on in the same frame.
template <typename F, typename... Args>
auto runInBackground(F&& work, Args&&... args)
    -> std::future<std::invoke_result_t<std::decay_t<F>, std::decay_t<Args>...>> {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    using Result = std::invoke_result_t<std::decay_t<F>, std::decay_t<Args>...>;
    std::promise<Result> promise;
    try {
        if constexpr (std::is_void_v<Result>) {
            std::invoke(std::forward<F>(work), std::forward<Args>(args)...);
            promise.set_value();
        } else {
            promise.set_value(std::invoke(std::forward<F>(work), std::forward<Args>(args)...));
        }
    } catch (...) {
        promise.set_exception(std::current_exception());
    }
    return promise.get_future();
#else
    return std::async(std::launch::async, std::forward<F>(work), std::forward<Args>(args)...);
#endif
}

} // namespace engine
