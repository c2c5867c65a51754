#pragma once
// The program's colours in the stored form 0x00BBGGRR (the form the users'
// settings hold); BgrColor (Colors.h) turns one into a QColor when drawn.

#include <cstdint>

namespace velquor::Colour {

constexpr std::uint32_t Red = 0x0000FF;
constexpr std::uint32_t Yellow = 0x00FFFF;
constexpr std::uint32_t Lime = 0x00FF00;
constexpr std::uint32_t Blue = 0xFF0000;
constexpr std::uint32_t Navy = 0x800000;
constexpr std::uint32_t Silver = 0xC0C0C0;
constexpr std::uint32_t White = 0xFFFFFF;
constexpr std::uint32_t Black = 0x000000;

}  // namespace velquor::Colour
