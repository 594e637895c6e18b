// The physical constants the program computes with, each written once.
#pragma once

namespace qavo::base {

// The value of pi used everywhere: duct areas and perimeters, fitting
// geometry. Results are pinned to this value, so it stays as it is.
inline constexpr float kPi = 3.14159f;

// Velocity pressure per fpm squared, in. water / fpm^2: (1 / 4005)^2, the
// standard-air relation VP = (V / 4005)^2.
inline constexpr float kVelocityPressurePerV2 = 6.234404E-8f;

}  // namespace qavo::base
