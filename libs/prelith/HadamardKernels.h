#pragma once
// The transform compiled for three instruction sets; HadamardTransform.cpp picks one.
// scratch holds 2^order words and is aligned to 64 bytes.

#include <cstdint>

namespace velquor::prelith {

void HadamardAvx512(std::int32_t* samples, int order, std::int64_t* scratch);
void HadamardAvx2(std::int32_t* samples, int order, std::int64_t* scratch);
void HadamardGeneric(std::int32_t* samples, int order, std::int64_t* scratch);

}  // namespace velquor::prelith
