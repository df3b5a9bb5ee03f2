#pragma once
// Whether this test binary runs under AddressSanitizer, for the few tests that cannot: gcc tells
// it through __SANITIZE_ADDRESS__, clang only through __has_feature.

namespace testkit {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kUnderAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kUnderAddressSanitizer = true;
#else
inline constexpr bool kUnderAddressSanitizer = false;
#endif
#else
inline constexpr bool kUnderAddressSanitizer = false;
#endif

} // namespace testkit
