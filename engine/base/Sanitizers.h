#pragma once

namespace engine {

/// True in builds under the address sanitizer. The engine's own allocators then hand every piece out
/// as its own allocation, so the sanitizer still sees each use after free.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kAddressSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kAddressSanitized = true;
#else
inline constexpr bool kAddressSanitized = false;
#endif
#else
inline constexpr bool kAddressSanitized = false;
#endif

} // namespace engine
