/*
 * Builds NTP packets and turns an answer's transmit time into milliseconds; the time fields are
 * stored high byte first.
 */
#include "platform/net/ntp_packet.h"

namespace leapgrid {
namespace {

constexpr size_t kTransmitSeconds = 40;
constexpr size_t kTransmitFraction = 44;

uint32_t ReadBigEndian32(const NtpPacket& packet, size_t at) {
  return static_cast<uint32_t>(packet[at]) << 24 | static_cast<uint32_t>(packet[at + 1]) << 16 |
         static_cast<uint32_t>(packet[at + 2]) << 8 | static_cast<uint32_t>(packet[at + 3]);
}

void WriteBigEndian32(NtpPacket& packet, size_t at, uint32_t value) {
  for (size_t i = 0; i < 4; ++i) packet[at + i] = static_cast<uint8_t>(value >> (24 - 8 * i));
}

}  // namespace

NtpPacket MakeNtpRequest() {
  NtpPacket request{};
  request[0] = 0x1B;
  return request;
}

uint64_t NtpTransmitMilliseconds(const NtpPacket& answer) {
  const uint64_t seconds = ReadBigEndian32(answer, kTransmitSeconds);
  const uint64_t fraction = ReadBigEndian32(answer, kTransmitFraction);
  // The fraction counts parts of 2^32 of a second: 0x80000000 gives 500 ms. It needs 64 bits
  // because the product with 1000 may not fit in 32. The seconds keep the packet's own epoch, with
  // no shift to 1970.
  return seconds * 1000 + (fraction * 1000) / 0x1'0000'0000ULL;
}

NtpPacket MakeNtpAnswer(uint32_t seconds, uint32_t fraction) {
  NtpPacket answer{};
  answer[0] = 0x1C;  // leap indicator 0, version 3, mode 4 "server"
  WriteBigEndian32(answer, kTransmitSeconds, seconds);
  WriteBigEndian32(answer, kTransmitFraction, fraction);
  return answer;
}

}  // namespace leapgrid
