// A library with six of Prelith's seven exports: "ae" is missing (the binding's tests), or,
// built with PARTIAL_PRELITH_WITHOUT_AF, "af" (the program's start).

#include <cstdint>

#define EXPORT extern "C" __attribute__((visibility("default")))

EXPORT void ag(std::int32_t, std::int32_t*, std::int32_t*, std::int32_t*) {}
EXPORT void aa(std::int32_t*, std::int32_t*, std::int32_t*, std::int32_t*, std::int32_t*, std::int32_t*, std::int32_t*) {}
EXPORT void ab(std::int32_t*, std::int32_t) {}
EXPORT void ac(std::int32_t*, std::int32_t*, std::int32_t) {}
EXPORT void ad(std::int32_t*, std::int32_t, std::int32_t) {}
#ifdef PARTIAL_PRELITH_WITHOUT_AF
EXPORT void ae(std::int32_t*, std::int32_t*, std::int32_t) {}
#else
EXPORT void af(long double*, std::int32_t, std::int32_t*, long double*, long double*, std::int32_t, long double) {}
#endif
