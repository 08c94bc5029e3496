// StdCoroutine: <coroutine>, where the standard library has it. The browser build's library
// (libc++ 13) still keeps the coroutine types in std::experimental; the compiler looks for
// them in std, so they are named there too.
#pragma once

#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::noop_coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
