#pragma once
// What every data-file fuzz target shares: the input as a file, scripted
// message boxes, and the checks that hold after any reader, valid file or not.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "core/shared/SharedTypes.h"

namespace velquor::fuzz {

// Writes the input to this process's scratch file with the given extension
// and returns its path. Message boxes are answered by script and forgotten.
std::string InputFile(const std::uint8_t* data, std::size_t size, const std::string& extension);

// Marks element 0 of a target so that a refused read can be told apart.
void Mark(std::span<Extended> target);
// Aborts when a refused read (loaded false) changed a marked target, or when
// a reader left its read file open.
void Check(bool loaded, std::span<const Extended> target);
void CheckClosed();

}  // namespace velquor::fuzz
