// The client form of the NTP packet (48 bytes) and the one field we read.
//
// The request is byte 0 = 0x1B (leap indicator 0, version 3, mode 3
// "client") and zeros. Of the answer only the transmit time stamp counts:
// bytes 40-43 are whole seconds since 1 January 1900 00:00 UTC, bytes 44-47
// the fraction of a second in units of 2^-32 s, both unsigned big-endian.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace leapgrid {

inline constexpr size_t kNtpPacketSize = 48;
using NtpPacket = std::array<uint8_t, kNtpPacketSize>;

NtpPacket MakeNtpRequest();

// Milliseconds since 1900 of the answer's transmit time stamp. The fraction
// is truncated: 2^32 - 1 adds 999 ms, never 1000.
uint64_t NtpTransmitMilliseconds(const NtpPacket& answer);

// An answer packet whose transmit time stamp is `seconds` and `fraction`.
NtpPacket MakeNtpAnswer(uint32_t seconds, uint32_t fraction);

}  // namespace leapgrid
