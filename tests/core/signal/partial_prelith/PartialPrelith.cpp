// A library with six of Prelith's seven exports ("ae" is missing), for the binding's tests.

#include <cstdint>

#define EXPORT extern "C" __attribute__((visibility("default")))

EXPORT void ag(std::int32_t, std::int32_t*, std::int32_t*, std::int32_t*) {}
EXPORT void aa(std::int32_t*, std::int32_t*, std::int32_t*, std::int32_t*, std::int32_t*, std::int32_t*, std::int32_t*) {}
EXPORT void ab(std::int32_t*, std::int32_t) {}
EXPORT void ac(std::int32_t*, std::int32_t*, std::int32_t) {}
EXPORT void ad(std::int32_t*, std::int32_t, std::int32_t) {}
EXPORT void af(long double*, std::int32_t, std::int32_t*, long double*, long double*, std::int32_t, long double) {}
