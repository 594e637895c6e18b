// Microsoft Binary Format singles pinned to their bytes, both ways: a round
// trip alone passes a fault made twice (byte order, bias, sign bit).
#include "base/mbf.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

namespace qavo::base {
namespace {

struct Pinned {
  const char* name;
  float value;
  std::array<std::uint8_t, 4> bytes;  // as stored, byte 0 first
};

// value = 0.1mmm... (binary) x 2^(byte 3 - 128); byte 2's top bit the sign.
const Pinned kPinned[] = {
    {"zero", 0.0f, {0x00, 0x00, 0x00, 0x00}},
    {"one", 1.0f, {0x00, 0x00, 0x00, 0x81}},                      // 0.5 x 2^1
    {"half", 0.5f, {0x00, 0x00, 0x00, 0x80}},
    {"minus one", -1.0f, {0x00, 0x00, 0x80, 0x81}},
    {"minus one and a half", -1.5f, {0x00, 0x00, 0xC0, 0x81}},  // -0.75 x 2^1
    {"ten", 10.0f, {0x00, 0x00, 0x20, 0x84}},                    // 0.625 x 2^4
    {"a tenth", 0.1f, {0xCD, 0xCC, 0x4C, 0x7D}},                 // low byte first
    {"smallest exponent", std::ldexp(1.0f, -128), {0x00, 0x00, 0x00, 0x01}},
    {"largest", std::ldexp(1.0f - std::ldexp(1.0f, -24), 127), {0xFF, 0xFF, 0x7F, 0xFF}},
};

TEST(Mbf, KnownValuesHaveTheirBytesBothWays) {
  for (const Pinned& p : kPinned) {
    EXPECT_EQ(float_to_mbf(p.value), p.bytes) << p.name;
    EXPECT_EQ(mbf_to_float(p.bytes.data()), p.value) << p.name;
  }
}

TEST(Mbf, WhatMbfCannotHoldIsClamped) {
  const std::array<std::uint8_t, 4> zero{0, 0, 0, 0};
  EXPECT_EQ(float_to_mbf(std::ldexp(1.0f, -130)), zero) << "below the smallest exponent";
  EXPECT_EQ(float_to_mbf(std::numeric_limits<float>::max()),
            (std::array<std::uint8_t, 4>{0xFF, 0xFF, 0x7F, 0xFF}));
  EXPECT_EQ(float_to_mbf(-std::numeric_limits<float>::infinity()),
            (std::array<std::uint8_t, 4>{0xFF, 0xFF, 0xFF, 0xFF}));
  // Exponent byte 0 is zero whatever the mantissa bytes hold.
  const std::array<std::uint8_t, 4> dirty_zero{0x12, 0x34, 0xD6, 0x00};
  EXPECT_EQ(mbf_to_float(dirty_zero.data()), 0.0f);
}

}  // namespace
}  // namespace qavo::base
