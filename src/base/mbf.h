// Microsoft Binary Format single-precision numbers, as FITTINGS.DAT holds them:
// bytes 0-2 the mantissa (least significant first, sign in the top bit of
// byte 2 in place of the implied leading 1), byte 3 the exponent biased by 128;
// value = 0.1mmm... (binary) * 2^(exponent - 128); exponent 0 means zero.
#pragma once

#include <array>
#include <cstdint>

namespace qavo::base {

float mbf_to_float(const std::uint8_t bytes[4]);

// Every finite float whose exponent fits MBF's range encodes exactly; values
// too small become 0, values too large the largest MBF number of that sign.
std::array<std::uint8_t, 4> float_to_mbf(float value);

}  // namespace qavo::base
