#pragma once
// What the web build's C++ library (emscripten 3.1.6) lacks of C++20, closed here so the rest
// of the code is written against the standard alone: the coroutine types (there only under
// std::experimental), floating-point to_chars/from_chars, std::bit_cast, and OpenAL's
// extension header. Elsewhere this header only includes the standard ones.

#include <charconv>
#include <cstring>
#include <type_traits>

#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif

#if __has_include(<bit>)
#include <bit>
#endif

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

// The floating-point conversions, written over the C library; built everywhere so the tests
// can hold them against the standard's.
namespace dm::compat {

// The shortest text that reads back as the same value, as the standard's to_chars gives.
template <class F>
std::to_chars_result ShortestToChars(char* first, char* last, F value) {
    constexpr int kMaxDigits = std::is_same_v<F, float> ? 9 : 17;
    char buf[64];
    int n = 0;
    for (int digits = 1; digits <= kMaxDigits; ++digits) {
        n = std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(value));
        if (!std::isfinite(value)) break;
        F back = 0;
        if constexpr (std::is_same_v<F, float>) {
            back = std::strtof(buf, nullptr);
        } else {
            back = std::strtod(buf, nullptr);
        }
        if (back == value) break;
    }
    if (n < 0 || n > last - first) return {last, std::errc::value_too_large};
    std::memcpy(first, buf, static_cast<std::size_t>(n));
    return {first + n, std::errc{}};
}

// As the standard's from_chars: no leading blank, no '+', and no hexadecimal.
template <class F>
std::from_chars_result FromChars(const char* first, const char* last, F& value) {
    const char* p = first;
    if (p != last && *p == '-') ++p;
    if (p == last || !(*p == '.' || (*p >= '0' && *p <= '9') || *p == 'i' || *p == 'I' ||
                       *p == 'n' || *p == 'N')) {
        return {first, std::errc::invalid_argument};
    }
    char buf[128];
    std::size_t len = static_cast<std::size_t>(last - first);
    if (len >= sizeof buf) len = sizeof buf - 1;
    std::memcpy(buf, first, len);
    buf[len] = 0;
    // A hexadecimal number reads as its leading zero.
    const std::size_t at = static_cast<std::size_t>(p - first);
    if (at + 1 < len && buf[at] == '0' && (buf[at + 1] == 'x' || buf[at + 1] == 'X')) {
        buf[at + 1] = 0;
    }
    char* end = nullptr;
    errno = 0;
    F parsed = 0;
    if constexpr (std::is_same_v<F, float>) {
        parsed = std::strtof(buf, &end);
    } else {
        parsed = std::strtod(buf, &end);
    }
    if (end == buf) return {first, std::errc::invalid_argument};
    const char* stop = first + (end - buf);
    if (errno == ERANGE) return {stop, std::errc::result_out_of_range};
    value = parsed;
    return {stop, std::errc{}};
}

}  // namespace dm::compat

#ifdef __EMSCRIPTEN__
namespace std {

#ifndef __cpp_lib_bit_cast
template <class To, class From>
requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> &&
         is_trivially_copyable_v<From>) To bit_cast(const From& from)
noexcept {
    To to;
    std::memcpy(&to, &from, sizeof to);
    return to;
}
#endif

inline to_chars_result to_chars(char* first, char* last, float value) {
    return dm::compat::ShortestToChars(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, double value) {
    return dm::compat::ShortestToChars(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, float& value) {
    return dm::compat::FromChars(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value) {
    return dm::compat::FromChars(first, last, value);
}

}  // namespace std
#endif  // __EMSCRIPTEN__
