#pragma once

// The C++20 coroutine library under its standard names. Standard libraries that ship it only as
// the Coroutines TS (libc++ 14, as in Debian's Emscripten) get the TS names brought into std; the
// compiler's own lookup of std::coroutine_traits then finds them as well.
#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>

namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::noop_coroutine_handle;
using std::experimental::noop_coroutine_promise;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
} // namespace std
#endif
