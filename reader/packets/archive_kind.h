// The archive kinds a packet comes in: unpacking tells them apart, and the return packet is
// packed with the same kind.
#pragma once

#include <cstdint>

namespace kavrik {

// In the order unpacking tests their signatures; None when nothing was unpacked.
enum class ArchiveKind : std::uint8_t { None = 0, Zip = 1, Arj = 2, Lzh = 3, Zoo = 4, Arc = 5 };

}  // namespace kavrik
