// FITTINGS.DAT from anywhere and FTGCALCS on its tables: a damaged file is a
// fitting that cannot be computed, never a crash or undefined arithmetic.
// The input starts with the section and six fittings, the rest is the file.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "fittings/fittings_data.h"
#include "fittings/ftgcalcs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace qavo;
  FuzzedDataProvider in(data, size);
  // Mostly the sizes of real ducts, now and then any float at all.
  const auto value = [&in](float high) {
    return in.ConsumeProbability<float>() < 0.1f ? in.ConsumeFloatingPoint<float>()
                                                 : in.ConsumeFloatingPointInRange<float>(0.0f, high);
  };
  fittings::SectionGeometry geometry;
  geometry.V = value(10000);
  geometry.D = value(200);
  geometry.H = value(200);
  geometry.W = value(400);
  geometry.A = value(80000);
  geometry.Q = value(200000);
  geometry.DuctShape = in.ConsumeIntegralInRange(0, 4);
  geometry.Application = in.ConsumeIntegralInRange(0, 3);
  job::Section section;
  section.AshraeFittingCount = in.ConsumeIntegralInRange(0, job::kMaxFittings);
  for (int n = 1; n <= job::kMaxFittings; ++n) {
    job::FittingSlot& slot = section.fittings[static_cast<std::size_t>(n)];
    slot.FittingGroup = in.ConsumeIntegralInRange(0, 8);
    slot.FittingNumber = in.ConsumeIntegralInRange(0, 40);
    for (std::size_t k = 1; k <= 5; ++k) slot.P[k] = value(1000);
  }
  fittings::FittingsData file;
  file.assign(in.ConsumeRemainingBytesAsString());
  fittings::FtgCalcsState state;
  (void)fittings::FTGCALCS(file, state, section, geometry);
  return 0;
}
