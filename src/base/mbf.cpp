#include "base/mbf.h"

#include <cmath>
#include <limits>

namespace qavo::base {

float mbf_to_float(const std::uint8_t bytes[4]) {
  const int exponent = bytes[3];
  if (exponent == 0) return 0.0f;
  const std::uint32_t mantissa = static_cast<std::uint32_t>(bytes[0]) |
                                 (static_cast<std::uint32_t>(bytes[1]) << 8) |
                                 (static_cast<std::uint32_t>(bytes[2] & 0x7F) << 16) |
                                 0x800000u;
  // mantissa / 2^24 lies in [0.5, 1); exact in float (24 significant bits).
  const float magnitude = std::ldexp(static_cast<float>(mantissa), exponent - 128 - 24);
  return (bytes[2] & 0x80) ? -magnitude : magnitude;
}

std::array<std::uint8_t, 4> float_to_mbf(float value) {
  std::array<std::uint8_t, 4> out{0, 0, 0, 0};
  if (value == 0.0f || !std::isfinite(value)) {
    if (std::isinf(value)) value = value > 0 ? std::numeric_limits<float>::max()
                                             : -std::numeric_limits<float>::max();
    else
      return out;
  }
  const bool negative = value < 0;
  int exponent = 0;
  const float fraction = std::frexp(std::fabs(value), &exponent);  // [0.5, 1)
  int biased = exponent + 128;
  std::uint32_t mantissa = static_cast<std::uint32_t>(std::ldexp(fraction, 24));
  if (biased <= 0) return out;  // below MBF's smallest number
  if (biased > 255) {
    biased = 255;
    mantissa = 0xFFFFFFu;
  }
  out[0] = static_cast<std::uint8_t>(mantissa & 0xFF);
  out[1] = static_cast<std::uint8_t>((mantissa >> 8) & 0xFF);
  out[2] = static_cast<std::uint8_t>(((mantissa >> 16) & 0x7F) | (negative ? 0x80 : 0));
  out[3] = static_cast<std::uint8_t>(biased);
  return out;
}

}  // namespace qavo::base
