#pragma once
// The CRC-32 of PNG chunks (reflected polynomial 0xEDB88320).

#include <cstddef>
#include <cstdint>

namespace png {

constexpr std::uint32_t kCrcStart = 0xFFFFFFFFu;

// Takes and returns the unfinished register: start with kCrcStart, complement the result.
std::uint32_t update_crc(std::uint32_t crc, const std::uint8_t* buffer, std::size_t length);

}  // namespace png
