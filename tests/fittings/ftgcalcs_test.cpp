// FTGCALCS on small FITTINGS.DAT fixtures built by the shared writer: each
// fixture is shaped so that one misread record, one wrong table number or
// one correction applied out of order changes the coefficient.
#include "fittings/ftgcalcs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "base/numbers.h"
#include "fittings/fitting_numbers.h"
#include "fittings/fittings_data.h"
#include "fittings/fittings_file_writer.h"
#include "fittings/ftgcalcs_fitting.h"

namespace qavo::fittings {
namespace {

constexpr float kPi = 3.14159f;

// Table numbers of the fittings used below (group base + position in the
// group's table list + variant).
constexpr int kTable1_08 = 8;
constexpr int kTable3_05 = 27;
constexpr int kTable3_11 = 35;
constexpr int kTable3_12 = 36;
constexpr int kTable4_01 = 40;
constexpr int kTable4_02 = 41;
constexpr int kTable4_03 = 42;
constexpr int kTable6_01 = 55;
constexpr int kTable6_10 = 69;
constexpr int kTable6_33 = 97;
constexpr int kTable6_34 = 98;  // exhaust; air distribution takes 99
constexpr int kTable7_10 = 113;
constexpr int kTableCount = 115;  // 7.12 is the last

TableSpec absent() {
  TableSpec table;
  table.absent = true;
  return table;
}

// One parameter, the same C at every x.
TableSpec constant(float c, int code = 0) {
  TableSpec table;
  table.CorrectionCode = code;
  table.axes[0] = {0.0f, 1.0f};
  table.values = {c, c};
  return table;
}

// One parameter whose C is x itself over 0-10000.
TableSpec identity(int kind) {
  TableSpec table;
  table.kinds[0] = kind;
  table.axes[0] = {0.0f, 10000.0f};
  table.values = {0.0f, 10000.0f};
  return table;
}

// Two parameters whose C is x1 + x2 (x1 over 0-100, x2 over 0-1000).
TableSpec sum_of_two(int kind1, int kind2) {
  TableSpec table;
  table.ExtraAxes = 1;
  table.kinds = {kind1, kind2, 1};
  table.axes[0] = {0.0f, 100.0f};
  table.axes[1] = {0.0f, 1000.0f};
  table.values = {0.0f, 100.0f, 1000.0f, 1100.0f};
  return table;
}

// Breakpoints 1..N on each parameter and C = i + 100 j + 10000 m at the
// breakpoints, so inside the table C = x1 + 100 x2 + 10000 x3 and a value
// read from a wrong record shows at once.
TableSpec labelled(int n1, int n2 = 0, int n3 = 0) {
  TableSpec table;
  table.ExtraAxes = n3 > 0 ? 2 : (n2 > 0 ? 1 : 0);
  table.kinds = {1, 2, 3};
  const auto counting = [](int n) {
    std::vector<float> list;
    for (int i = 1; i <= n; ++i) list.push_back(static_cast<float>(i));
    return list;
  };
  table.axes[0] = counting(n1);
  if (n2 > 0) table.axes[1] = counting(n2);
  if (n3 > 0) table.axes[2] = counting(n3);
  for (int m = 1; m <= std::max(n3, 1); ++m)
    for (int j = 1; j <= std::max(n2, 1); ++j)
      for (int i = 1; i <= n1; ++i)
        table.values.push_back(static_cast<float>(10000 * m + 100 * j + i));
  return table;
}

// A file of kTableCount table numbers, all absent until set.
struct Catalogue {
  std::vector<TableSpec> tables = std::vector<TableSpec>(kTableCount, absent());
  TableSpec& operator[](int s) { return tables[static_cast<std::size_t>(s - 1)]; }
  std::string bytes() const { return build_fittings_file(tables); }
  FittingsData data() const {
    FittingsData d;
    d.assign(bytes());
    return d;
  }
};

FittingsData data_of(const std::string& bytes) {
  FittingsData d;
  d.assign(bytes);
  return d;
}

// Overwrites bytes of one record of a built file.
std::string patched(std::string bytes, int record, int offset, const std::string& text) {
  bytes.replace(static_cast<std::size_t>(record - 1) * 48 + static_cast<std::size_t>(offset),
                text.size(), text);
  return bytes;
}

job::FittingSlot fitting(int group, int number, std::vector<std::string> values = {}) {
  job::FittingSlot slot;
  slot.FittingGroup = group;
  slot.FittingNumber = number;
  // The values as typed in the value form.
  for (std::size_t i = 0; i < values.size() && i < 5; ++i) slot.P[i + 1] = base::val(values[i]);
  return slot;
}

job::Section section_of(const std::vector<job::FittingSlot>& slots) {
  job::Section section;
  for (std::size_t n = 0; n < slots.size(); ++n) section.fittings[n + 1] = slots[n];
  section.AshraeFittingCount = static_cast<int>(slots.size());
  return section;
}

SectionGeometry round_section(float D, float V = 1000.0f, float Q = 1000.0f) {
  SectionGeometry g;
  g.DuctShape = job::kRound;
  g.D = D;
  g.V = V;
  g.Q = Q;
  g.A = kPi * D * D / 4.0f;
  return g;
}

SectionGeometry rectangular_section(float H, float W, float V = 1000.0f, float Q = 1000.0f) {
  SectionGeometry g;
  g.DuctShape = job::kRectangular;
  g.H = H;
  g.W = W;
  g.A = H * W;
  g.D = 1.30f * std::pow(H * W, 0.625f) / std::pow(H + W, 0.25f);
  g.V = V;
  g.Q = Q;
  return g;
}

struct Outcome {
  job::Section section;
  FittingSums sums;
  const job::FittingSlot& slot(int n) const { return section.fittings[static_cast<std::size_t>(n)]; }
  float C(int n = 1) const { return slot(n).C; }
  // The coefficients as the work file and the screens show them; an empty
  // branch text when the fitting has no branch coefficient.
  std::string main_text(int n = 1) const { return base::number_text(slot(n).C); }
  std::string branch_text(int n = 1) const {
    return slot(n).has_Cbr ? base::number_text(slot(n).Cbr) : "";
  }
  bool not_computed(int n = 1) const {
    return section.fittings[static_cast<std::size_t>(n)].not_computed;
  }
};

Outcome run(const FittingsData& data, const std::vector<job::FittingSlot>& slots,
            const SectionGeometry& geometry, FtgCalcsState* state = nullptr) {
  FtgCalcsState local;
  Outcome r{section_of(slots), {}};
  r.sums = FTGCALCS(data, state ? *state : local, r.section, geometry);
  return r;
}

// --- Interpolation and the layout of the tables ---------------------------

TEST(FtgCalcsInterpolation, OneParameterSegmentSearch) {
  Catalogue file;
  file[kTable4_01] = TableSpec{};
  file[kTable4_01].axes[0] = {1.0f, 2.0f, 4.0f};
  file[kTable4_01].values = {10.0f, 20.0f, 40.0f};
  const FittingsData data = file.data();
  struct Case {
    const char* x;
    float C;
  };
  const Case cases[] = {
      {".5", 10},  {"1", 10},             // at or below the first breakpoint: the first value
      {"1.5", 15}, {"2", 20}, {"3", 30},  // on b(2): segment 1 with fraction 1
      {"4", 40},   {"9", 40},             // above the last: the last value
  };
  for (const Case& c : cases) {
    const Outcome r = run(data, {fitting(4, 1, {c.x})}, round_section(10));
    EXPECT_FLOAT_EQ(r.C(), c.C) << "x = " << c.x;
    EXPECT_FALSE(r.not_computed());
  }
}

TEST(FtgCalcsInterpolation, ReadingPositionsAndRows) {
  struct Case {
    const char* what;
    TableSpec table;
    std::vector<std::string> x;
    float C;
  };
  auto at = [](TableSpec table, int header) {
    table.header_record = header;
    return table;
  };
  const std::vector<Case> cases = {
      {"13 values, segment 12 across the records", labelled(13), {"12.5"}, 10112.5f},
      {"24 values, last segment", labelled(24), {"23.25"}, 10123.25f},
      {"24 values, first segment", labelled(24), {"1.5"}, 10101.5f},
      {"5 x 3, header at 200", at(labelled(5, 3), 200), {"2.5", "2.5"}, 10252.5f},
      {"14 x 3, x1 in the list's first record", at(labelled(14, 3), 200), {"1.5", "3"}, 10301.5f},
      {"14 x 3, second half of a row", at(labelled(14, 3), 200), {"13.5", "1.5"}, 10163.5f},
      {"2 x 13, x2 in the list's first record", labelled(2, 13), {"1.25", "1.5"}, 10151.25f},
      {"2 x 13, x2 in the list's second record", labelled(2, 13), {"1.25", "12.5"}, 11251.25f},
      {"4 x 3 x 2, header at 300", at(labelled(4, 3, 2), 300), {"3.5", "2.25", "1.5"}, 15228.5f},
      {"12 x 2 x 2", labelled(12, 2, 2), {"11.5", "2", "2"}, 20211.5f},
      {"2 x 13 x 2", labelled(2, 13, 2), {"1.5", "12.5", "2"}, 21251.5f},
      {"2 x 2 x 13", labelled(2, 2, 13), {"2", "1.5", "12.5"}, 125152.0f},
      {"4 x 3 x 2 clamped on all three", labelled(4, 3, 2), {"0", "7", "-3"}, 10301.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(check_table(c.table), "");
    Catalogue file;
    file[kTable4_01] = c.table;
    const Outcome r = run(file.data(), {fitting(4, 1, c.x)}, round_section(10));
    EXPECT_FALSE(r.not_computed());
    EXPECT_FLOAT_EQ(r.C(), c.C);
  }
}

// --- Parameter kinds -------------------------------------------------------

TEST(FtgCalcsKinds, FormulasBySectionShape) {
  const SectionGeometry round = round_section(10);          // A = 78.53975
  const SectionGeometry rect = rectangular_section(8, 12);  // A = 96, Dh = 9.6
  SectionGeometry exhaust = round;
  exhaust.Application = job::kExhaust;
  struct Case {
    int kind;
    const SectionGeometry* geometry;
    std::vector<std::string> values;  // P1-P4
    float x;
  };
  const Case cases[] = {
      {12, &round, {"10", "500"}, 576.0f * 500 / (kPi * 1000 * 100)},
      {12, &rect, {"10", "500"}, 7.2f},
      {14, &rect, {"", "400", "", "200"}, 1.0f},
      {18, &round, {"", "400"}, 400.0f / 600},
      {23, &round, {"", "5"}, 0.5f},
      {23, &rect, {"", "19.2"}, 2.0f},
      {26, &rect, {"", "8"}, 8.0f / 12},  // P2 is H: against W
      {26, &rect, {"", "6"}, 0.75f},      // else against H
      {30, &rect, {"12"}, 8.0f / 12},     // P1 is W: H / P1
      {30, &rect, {"4"}, 3.0f},
      {34, &round, {"", "2", "4"}, kPi * 1000 * 4 / (4 * round.A * 4)},
      {34, &rect, {"", "2", "4"}, 1000.0f * 2 / (96 * 4)},
      {37, &round, {}, 8.56f},
      {38, &rect, {"19.2"}, 2.0f},
      {39, &rect, {"", "500", "0"}, 0.75f},
      {39, &round, {"", "500", "6"}, 576.0f * 500 / (kPi * 1000 * 36)},
      {39, &rect, {"", "500", "6"}, 12.0f},
      {41, &rect, {"4.8"}, 0.5f},
      {42, &rect, {"", "4", "10"}, 1.0f},
      {43, &round, {}, 1.0f},
      {43, &exhaust, {}, 2.0f},
      {45, &round, {"250"}, 0.25f},
      {0, &round, {"3.5", "7"}, 3.5f},  // outside 1-45: P1
      {46, &round, {"3.5", "7"}, 3.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("kind " + std::to_string(c.kind));
    Catalogue file;
    file[kTable4_01] = identity(c.kind);
    const Outcome r = run(file.data(), {fitting(4, 1, c.values)}, *c.geometry);
    EXPECT_NEAR(r.C(), c.x, 2e-4f * std::max(1.0f, c.x));
  }
}

TEST(FtgCalcsKinds, OpeningRatioSurvivesCalls) {
  Catalogue file;
  file[kTable4_01] = identity(41);
  file[kTable4_02] = constant(0.5f, 8);  // screen: 1 + Cs while the opening is small
  const FittingsData data = file.data();
  const SectionGeometry section = round_section(10);
  FtgCalcsState state;
  const auto screened = [&] {
    return run(data, {fitting(4, 2, {"", "", "", "", ".5"})}, section, &state).C();
  };

  EXPECT_FLOAT_EQ(screened(), 2.7f);  // no opening seen yet: ratio 0
  run(data, {fitting(4, 1, {"5"})}, section, &state);
  EXPECT_FLOAT_EQ(state.OpeningRatio, 0.5f);
  EXPECT_FLOAT_EQ(screened(), 0.5f + 1.7f);  // a later call still sees 0.5
  run(data, {fitting(4, 1, {".4"})}, section, &state);
  EXPECT_FLOAT_EQ(screened(), 2.7f);
  // Within one call the ratio of an earlier slot is the one a later slot sees.
  const Outcome both =
      run(data, {fitting(4, 1, {"5"}), fitting(4, 2, {"", "", "", "", ".5"})}, section, &state);
  EXPECT_FLOAT_EQ(both.C(2), 2.2f);
}

// --- Corrections -----------------------------------------------------------

TEST(FtgCalcsCorrections, Screen) {
  struct Case {
    int code;
    std::vector<std::string> values;  // P1-P5
    float C;
  };
  const Case cases[] = {
      {10, {"", "", "", "", ".2"}, 0.5f + 6.2f},  // below the first breakpoint
      {10, {"", "", "", "", "1"}, 0.5f},          // a free screen adds 0
      {10, {"", "", "", "", ".35"}, 0.5f + 4.6f},
      {10, {}, 0.5f},                                            // no screen
      {7, {"", "", "", "", ".2"}, 1.0f + 6.2f},                  // replaces C
      {9, {"", "", "", "39.269875", ".5"}, 0.5f + 1.7f * 4.0f},  // (A / P4)^2 = 4
      {0, {"", "", "", "", ".2"}, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("code " + std::to_string(c.code));
    Catalogue file;
    file[kTable4_01] = constant(0.5f, c.code);
    EXPECT_NEAR(run(file.data(), {fitting(4, 1, c.values)}, round_section(10)).C(), c.C, 1e-5f);
  }
}

TEST(FtgCalcsCorrections, AngleAndReynolds) {
  // 8.56 D V / 10 000: 0.856 for D 10 and V 100, 25.68 for D 30 and V 1000,
  // 5.0 for D 20 and V 292.056.
  struct Case {
    const char* what;
    int code;
    const char* angle;
    SectionGeometry section;
    float C;
  };
  const Case cases[] = {
      {"angle 45", 1, "45", round_section(10), 0.5f * 0.60f},
      {"angle 90 leaves 1", 1, "90", round_section(10), 0.5f},
      {"angle 25", 1, "25", round_section(10), 0.5f * 0.38f},
      {"angle beyond 180", 1, "200", round_section(10), 0.5f * 1.40f},
      {"Re below 1", 2, "45", round_section(10, 100), 0.5f * 1.40f},
      {"Re above 20", 2, "45", round_section(30, 1000), 0.5f},
      {"Re 5", 15, "", round_section(20, 292.056f), 0.5f * 1.115f},
      {"angle and Re", 11, "45", round_section(10, 100), 0.5f * 0.60f * 1.40f},
      {"angle 90 and Re", 11, "90", round_section(10, 100), 0.5f * 1.40f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Catalogue file;
    file[kTable4_01] = constant(0.5f, c.code);
    EXPECT_NEAR(run(file.data(), {fitting(4, 1, {"", c.angle})}, c.section).C(), c.C, 1e-4f);
  }
}

TEST(FtgCalcsCorrections, AspectRatioOf3_11And3_12) {
  // H = 8, W = 16: P2 equal to H gives W / P2 = 2 (0.90), else P2 / W.
  struct Case {
    int number;
    int code;
    const char* P2;
    float factor;
  };
  const Case cases[] = {
      {11, 0, "8", 0.90f},
      {11, 0, "4", 1.10f},
      {12, 0, "24", 0.95f},
      {11, 2, "8", 1.0f},                // Reynolds code ends the corrections before the aspect
      {11, 1, "90", 1.0f},               // so does an angle code with no angle to apply
      {11, 1, "45", 0.60f * 0.843125f},  // P2 / W = 2.8125 as aspect
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("3.") + std::to_string(c.number) + " P2 " + c.P2);
    Catalogue file;
    file[kTable3_11] = constant(0.5f, c.code);
    file[kTable3_12] = constant(0.5f, c.code);
    const SectionGeometry section = rectangular_section(8, 16, 3000);  // Re above 20
    EXPECT_NEAR(run(file.data(), {fitting(3, c.number, {"", c.P2})}, section).C(), 0.5f * c.factor,
                1e-5f);
  }
}

TEST(FtgCalcsCorrections, SecondReynoldsColumnOf3_05) {
  // Re / 10 000 = 5: first column 1.115, second 1.51.
  Catalogue file;
  file[kTable3_05] = constant(1.0f, 15);
  const FittingsData data = file.data();
  struct Case {
    const char* P3;  // P1 = 4
    float factor;
  };
  const Case cases[] = {
      {"2", 1.115f},                            // r = 0.5: first column
      {"3", 1.115f + (1.51f - 1.115f) / 3.0f},  // r = 0.75: a third of the way
      {"3.04", 1.51f},                          // r = 0.76: second column
      {"8", 1.51f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.P3);
    EXPECT_NEAR(run(data, {fitting(3, 5, {"4", "", c.P3})}, round_section(20, 292.056f)).C(),
                c.factor, 1e-4f);
  }
}

TEST(FtgCalcsCorrections, ObstructionOf7_10) {
  Catalogue file;
  file[kTable7_10] = constant(2.0f);
  const FittingsData data = file.data();
  EXPECT_NEAR(run(data, {fitting(7, 10, {"", "", "1", "10"})}, round_section(10)).C(), 2.0f * 0.93f,
              1e-5f);
  EXPECT_NEAR(run(data, {fitting(7, 10, {"", "", "3", "4"})}, round_section(10)).C(), 2.0f * 0.58f,
              1e-5f);
  const Outcome no_area = run(data, {fitting(7, 10, {"", "", "3", "0"})}, round_section(10));
  EXPECT_TRUE(no_area.not_computed());
}

// --- Table numbers, variants and derived values ----------------------------

TEST(FtgCalcsTables, TableOfEachFitting) {
  Catalogue file;
  for (int s = 1; s <= kTableCount; ++s) file[s] = constant(static_cast<float>(s));
  const FittingsData data = file.data();
  SectionGeometry exhaust = round_section(10);
  exhaust.Application = job::kExhaust;
  struct Case {
    int g, k;
    SectionGeometry section;
    const char* P4;
    std::string C, Cbr;  // Cbr empty: no branch coefficient
  };
  const Case cases[] = {
      {1, 8, round_section(10), "", " 8", ""},
      {2, 2, round_section(10), "", " 11", ""},
      {2, 2, rectangular_section(8, 12), "", " 12", ""},
      {3, 7, round_section(10), "1", " 29", ""},
      {3, 7, round_section(10), "2", " 30", ""},
      {3, 7, round_section(10), "3", " 31", ""},
      {3, 15, round_section(10), "", " 39", ""},
      {4, 1, round_section(10), "", " 40", ""},
      {5, 3, round_section(10), "", " 54", ""},
      {6, 34, round_section(10), "", " 99", ""},
      {6, 34, exhaust, "", " 98", ""},
      {6, 33, round_section(10), "", " 97", ""},    // no second branch flow
      {6, 2, round_section(10), "", " 57", " 56"},  // junction: second table gives C
      {6, 36, round_section(10), "", " 103", " 102"},
      {6, 1, round_section(10), "", " 55", " 55"},  // same table twice
      {7, 12, round_section(10), "", " 115", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.g) + "." + std::to_string(c.k) + " P4 " + c.P4);
    const Outcome r = run(data, {fitting(c.g, c.k, {"", "", "", c.P4})}, c.section);
    EXPECT_EQ(r.main_text(), c.C);
    EXPECT_EQ(r.branch_text(), c.Cbr);
  }
}

TEST(FtgCalcsTables, DerivedFourthValue) {
  Catalogue file;
  for (int s : {2, 4, 13, 21}) file[s] = identity(4);  // 1.02, 1.04, 2.03, 2.10
  const FittingsData data = file.data();
  struct Case {
    int g, k;
    SectionGeometry section;
    std::vector<std::string> values;
    float P4;
  };
  const Case cases[] = {
      {1, 2, round_section(10), {"1", "7", "3", "99"}, 7.0f},
      {1, 4, round_section(10), {"1", "2", "4", "99"}, kPi * 16 * 0.25f},
      {1, 4, rectangular_section(8, 12), {"1", "2", "4", "99"}, 4.0f},
      {2, 3, round_section(10), {"6", "2", "3", "99"}, 6.0f},
      {2, 10, rectangular_section(8, 12), {"2", "5", "3", "99"}, kPi * 4 * 0.25f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.g) + "." + std::to_string(c.k));
    EXPECT_NEAR(run(data, {fitting(c.g, c.k, c.values)}, c.section).C(), c.P4, 1e-4f);
  }
}

TEST(FtgCalcsTables, TransitionByLengthComputedAsAngle) {
  Catalogue file;
  file[kTable4_03] = sum_of_two(1, 2);  // C = angle + P2
  const FittingsData data = file.data();
  // Round D = 12, length 10, other end 78.54 sq in (a 10 in. circle):
  // angle = (360 / pi) atan((12 - 1.13 sqrt 78.54) / 20), about 11.3 degrees.
  const double round_angle = 360.0 / 3.14159 * std::atan((12.0 - 1.13 * std::sqrt(78.54)) / 20.0);
  EXPECT_NEAR(round_angle, 11.3, 0.1);
  const Outcome round = run(data, {fitting(4, 7, {"10", "78.54"})}, round_section(12));
  EXPECT_NEAR(round.C(), round_angle + 78.54, 1e-3);
  // A 12 x 12 section to a 10 in. circle: the diameter becomes its area.
  const double square_angle = 360.0 / 3.14159 * std::atan((1.13 * 12.0 - 10.0) / 20.0);
  const Outcome square = run(data, {fitting(4, 7, {"10", "10"})}, rectangular_section(12, 12));
  EXPECT_NEAR(square.C(), square_angle + 3.14159 * 100 * 0.25, 1e-3);
  EXPECT_TRUE(run(data, {fitting(4, 7, {"0", "10"})}, round_section(12)).not_computed());
}

// --- Second computations -----------------------------------------------------

TEST(FtgCalcsSecondComputation, JunctionWithTwoBranches) {
  Catalogue file;
  file[kTable6_33] = sum_of_two(1, 2);
  file[kTable6_34 + 1] = sum_of_two(1, 2);
  const FittingsData data = file.data();
  // P1 = 5, P2 = 300, P3 = 7 of Q = 1000: first 5 + 300, then the second
  // branch 7 + (1000 - 300).
  const Outcome junction = run(data, {fitting(6, 33, {"5", "300", "7"})}, round_section(10));
  EXPECT_EQ(junction.branch_text(), " 305");
  EXPECT_EQ(junction.main_text(), " 707");
  // In air distribution 6.34 uses its second table once, with no branch.
  const Outcome supply = run(data, {fitting(6, 34, {"5", "300", "7"})}, round_section(10));
  EXPECT_EQ(supply.main_text(), " 305");
  EXPECT_EQ(supply.branch_text(), "");
}

TEST(FtgCalcsSecondComputation, BorrowedTablesByCorrectionCode) {
  struct Case {
    int g, k, code;
    std::string C, Cbr;
  };
  const Case cases[] = {
      {6, 10, 3, " 59", " 69"},  // 6.03's second table
      {6, 10, 4, " 83", " 69"},  // 6.22's
      {6, 10, 5, " 85", " 69"},  // 6.23's
      {6, 10, 6, " 96", " 69"},  // 6.32's
      {4, 1, 3, " 42", " 40"},   // group 4 has one table per fitting: 4.03's
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.g) + "." + std::to_string(c.k) + " code " +
                 std::to_string(c.code));
    Catalogue file;
    for (int s = 1; s <= kTableCount; ++s) file[s] = constant(static_cast<float>(s), 3);
    file[kTable6_10].CorrectionCode = c.code;
    file[kTable4_01].CorrectionCode = c.code;
    // The borrowed tables carry code 3 themselves: no third computation.
    const Outcome r = run(file.data(), {fitting(c.g, c.k)}, round_section(10));
    EXPECT_EQ(r.main_text(), c.C);
    EXPECT_EQ(r.branch_text(), c.Cbr);
  }
}

// --- Sums ------------------------------------------------------------------

// 6.01 computed twice on its own table: kind 44 gives Cbr on the first
// computation and C on the second.
Catalogue junction_and_elbow(float C, float Cbr, float elbow) {
  Catalogue file;
  file[kTable6_01] = TableSpec{};
  file[kTable6_01].kinds[0] = 44;
  file[kTable6_01].axes[0] = {1.0f, 2.0f};
  file[kTable6_01].values = {Cbr, C};
  file[kTable4_01] = constant(elbow);
  return file;
}

TEST(FtgCalcsSums, JunctionAddsEveryFittingToTheBranch) {
  const FittingsData data = junction_and_elbow(0.4f, 1.2f, 0.3f).data();
  const job::Section entered = section_of({fitting(6, 1), fitting(4, 1)});
  job::Section section = entered;
  FtgCalcsState state;
  const FittingSums first = FTGCALCS(data, state, section, round_section(10));
  EXPECT_EQ(section.fittings[1].C, 0.4f);
  EXPECT_EQ(section.fittings[1].Cbr, 1.2f);
  EXPECT_EQ(section.fittings[2].Cbr, 0.3f);
  EXPECT_FLOAT_EQ(first.MainCSum, 0.7f);
  EXPECT_FLOAT_EQ(first.BranchCSum, 1.5f);
  // Again on the results of the first call: the sums start from 0.
  const FittingSums second = FTGCALCS(data, state, section, round_section(10));
  EXPECT_EQ(second.MainCSum, first.MainCSum);
  EXPECT_EQ(second.BranchCSum, first.BranchCSum);
}

TEST(FtgCalcsSums, WithoutJunctionNoBranch) {
  const FittingsData data = junction_and_elbow(0.4f, 1.2f, 0.3f).data();
  const Outcome r = run(data, {fitting(4, 1), fitting(4, 1)}, round_section(10));
  EXPECT_EQ(r.branch_text(1), "");
  EXPECT_EQ(r.branch_text(2), "");
  EXPECT_FLOAT_EQ(r.sums.MainCSum, 0.6f);
  EXPECT_EQ(r.sums.BranchCSum, 0.0f);
}

TEST(FtgCalcsSums, EachSumTakesItsOwnCoefficientsSign) {
  // A junction and an elbow (C = .3, its Cbr becomes .3): the main sum adds a
  // C above 0, the branch sum a Cbr above 0, whatever the other coefficient.
  struct Case {
    float C, Cbr;
    float main_sum, branch_sum;
  };
  const Case cases[] = {
      {0.4f, 1.2f, 0.7f, 1.5f},
      {-0.01f, 0.26f, 0.3f, 0.56f},  // exhaust junction: converging main flow below 0
      {0.0f, 0.4f, 0.3f, 0.7f},      // 6.32 at Qb/Qc .4
      {0.4f, -0.1f, 0.7f, 0.3f},     // a branch that regains adds nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "C " << c.C << " Cbr " << c.Cbr);
    const FittingsData data = junction_and_elbow(c.C, c.Cbr, 0.3f).data();
    const Outcome r = run(data, {fitting(6, 1), fitting(4, 1)}, round_section(10));
    EXPECT_NEAR(r.C(1), c.C, 1e-6f);
    EXPECT_FLOAT_EQ(r.sums.MainCSum, c.main_sum);
    EXPECT_FLOAT_EQ(r.sums.BranchCSum, c.branch_sum);
  }
}

TEST(FtgCalcsSums, FormedFromTheStoredPrecision) {
  // 0.12345679f needs 8 digits; the stored text keeps 7.
  Catalogue file;
  file[kTable4_01] = constant(0.12345679f);
  const Outcome r = run(file.data(), {fitting(4, 1)}, round_section(10));
  EXPECT_EQ(r.main_text(), " .1234568");
  EXPECT_EQ(r.sums.MainCSum, base::val(" .1234568"));
  EXPECT_NE(r.sums.MainCSum, 0.12345679f);
}

TEST(FtgCalcsSums, EmptySlotIsSkippedAndKeepsItsValues) {
  const FittingsData data = junction_and_elbow(0.4f, 1.2f, 0.3f).data();
  job::FittingSlot empty = fitting(6, 0);
  empty.C = -2.5f;
  const Outcome r = run(data, {empty, fitting(4, 1)}, round_section(10));
  EXPECT_EQ(r.C(1), -2.5f);
  EXPECT_FLOAT_EQ(r.sums.MainCSum, 0.3f);
}

// --- Faults: the fitting is not computed, its C is 0 -----------------------

TEST(FtgCalcsFaults, FittingTakenAsZeroAndMarked) {
  Catalogue good;
  good[kTable4_01] = identity(6);     // P1 / P2
  good[kTable1_08] = constant(0.3f);  // the sound fitting beside the faulty one
  good[kTable6_01] = identity(18);    // P2 / (Q - P2)
  const std::string bytes = good.bytes();
  const int header = header_records(good.tables)[kTable4_01 - 1];

  Catalogue short_table = good;
  short_table[kTable4_01] = labelled(13);
  short_table[kTable6_01] = absent();  // 4.01 is the last table of the file
  const std::string short_bytes = short_table.bytes();

  Catalogue wide_three = good;
  wide_three[kTable4_01] = labelled(13, 2, 2);

  Catalogue borrowing = good;
  borrowing[kTable4_01] = constant(0.5f, 3);  // second table (4.03's) absent

  using Why = job::FittingSlot::Why;
  struct Case {
    const char* what;
    std::string bytes;
    job::FittingSlot slot;
    Why why = Why::kData;  // what the engineer is told to look at
    int value = 0;
  };
  const std::vector<Case> cases = {
      {"P2 = 0 divides", bytes, fitting(4, 1, {"1", "0"}), Why::kValueZero, 2},
      {"branch flow equals the air flow", bytes, fitting(6, 1, {"", "1000"}), Why::kBranchFlow, 2},
      {"branch flow above the air flow", bytes, fitting(6, 1, {"", "1200"}), Why::kBranchFlow, 2},
      {"index points past the end", patched(bytes, 1, 2 * (kTable4_01 - 1), "\x10\x27"),
       fitting(4, 1, {"1", "2"})},
      {"count 1", patched(bytes, header, 6, "  1"), fitting(4, 1, {"1", "2"})},
      {"count 25", patched(bytes, header, 6, " 25"), fitting(4, 1, {"1", "2"})},
      {"ExtraAxes 3", patched(bytes, header, 0, "  3"), fitting(4, 1, {"1", "2"})},
      {"count too large to be a number", patched(bytes, header, 6, "9e9"),
       fitting(4, 1, {"1", "2"})},
      {"absent table", bytes, fitting(4, 3, {"1", "2"})},
      {"table beyond the index", bytes, fitting(7, 12)},
      {"group outside 1-7", bytes, fitting(8, 1)},
      {"number beyond the group's list", bytes, fitting(1, 12)},
      {"table number below 1", bytes, fitting(3, 7, {"", "", "", "-40"})},
      {"values cut off", short_bytes.substr(0, short_bytes.size() - 48), fitting(4, 1, {"12.5"})},
      {"three parameters with 13 points", wide_three.bytes(), fitting(4, 1, {"1", "1", "1"})},
      {"second table absent", borrowing.bytes(), fitting(4, 1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const FittingsData data = data_of(c.bytes);
    job::FittingSlot slot = c.slot;
    slot.Cbr = 4.5f;
    slot.has_Cbr = true;
    const Outcome r = run(data, {slot, fitting(1, 8)}, round_section(10));
    EXPECT_EQ(r.slot(1).not_computed_why, c.why);
    EXPECT_EQ(r.slot(1).not_computed_value, c.value);
    EXPECT_TRUE(r.not_computed(1));
    EXPECT_EQ(r.main_text(1), " 0");
    EXPECT_EQ(r.branch_text(1), "");
    EXPECT_FALSE(r.not_computed(2));
    EXPECT_FLOAT_EQ(r.sums.MainCSum, 0.3f);
    EXPECT_EQ(r.sums.BranchCSum, 0.0f);
  }
}

TEST(FtgCalcsFaults, MarkClearedOnceComputed) {
  Catalogue file;
  file[kTable4_01] = identity(6);
  const FittingsData data = file.data();
  job::Section section = section_of({fitting(4, 1, {"1", "0"})});
  FtgCalcsState state;
  FTGCALCS(data, state, section, round_section(10));
  ASSERT_TRUE(section.fittings[1].not_computed);
  section.fittings[1].P[2] = 4;
  FTGCALCS(data, state, section, round_section(10));
  EXPECT_FALSE(section.fittings[1].not_computed);
  EXPECT_EQ(section.fittings[1].C, 0.25f);
}

TEST(FtgCalcsFaults, NoDataFileAtAll) {
  const FittingsData nothing;
  const Outcome r = run(nothing, {fitting(4, 1), fitting(6, 1)}, round_section(10));
  EXPECT_TRUE(r.not_computed(1));
  EXPECT_TRUE(r.not_computed(2));
  EXPECT_EQ(r.sums.MainCSum, 0.0f);
}

// A file of every table in one of seven shapes (one to three parameters,
// lists of 2 to 24, rows of one record and of two), with parameter kinds
// from lowest to highest and correction codes 0-16 drawn by pick.
template <class Pick>
std::string shaped_file(Pick&& pick, int lowest_kind, int highest_kind) {
  Catalogue shaped;
  const TableSpec shapes[] = {labelled(2),        labelled(13),    labelled(24),
                              labelled(14, 3),    labelled(2, 13), labelled(4, 3, 2),
                              labelled(12, 2, 13)};
  for (int s = 1; s <= kTableCount; ++s) {
    TableSpec table = shapes[s % 7];
    table.kinds = {pick(lowest_kind, highest_kind), pick(lowest_kind, highest_kind),
                   pick(lowest_kind, highest_kind)};
    table.CorrectionCode = pick(0, 16);
    shaped[s] = table;
  }
  return shaped.bytes();
}

// Random and damaged files, random fittings and sections: never a crash,
// never a coefficient or sum that is not a finite number.
TEST(FtgCalcsFaults, RandomInputsStayFinite) {
  std::mt19937 random(20240611u);
  const auto pick = [&](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  const std::string valid = shaped_file(pick, 0, 47);
  const char* texts[] = {"",     "0",    "-1",    "1",     ".5", "45",  "90",
                         "1000", "3e38", "-3e38", "1e-30", "2",  "12.5"};
  for (int iteration = 0; iteration < 3000; ++iteration) {
    std::string bytes;
    if (iteration % 3 == 0) {
      bytes.resize(static_cast<std::size_t>(pick(0, 3000)));
      for (char& b : bytes) b = static_cast<char>(pick(0, 255));
    } else {
      bytes = valid;
      for (int damage = pick(0, 40); damage > 0; --damage)
        bytes[static_cast<std::size_t>(pick(0, static_cast<int>(bytes.size()) - 1))] =
            static_cast<char>(pick(0, 255));
      if (pick(0, 4) == 0)
        bytes.resize(static_cast<std::size_t>(pick(0, static_cast<int>(bytes.size()))));
    }
    const FittingsData data = data_of(bytes);
    std::vector<job::FittingSlot> slots;
    for (int n = pick(1, 6); n > 0; --n) {
      std::vector<std::string> values;
      for (int i = 0; i < 5; ++i)
        values.push_back(pick(0, 3) == 0 ? std::to_string(static_cast<float>(pick(-500, 5000)) / 7.0f)
                                         : texts[pick(0, 12)]);
      slots.push_back(fitting(pick(0, 8), pick(0, 40), values));
    }
    SectionGeometry section = pick(0, 1) ? round_section(static_cast<float>(pick(0, 40)))
                                         : rectangular_section(static_cast<float>(pick(0, 30)),
                                                               static_cast<float>(pick(0, 60)));
    section.V = static_cast<float>(pick(0, 5000));
    section.Q = static_cast<float>(pick(0, 3)) * 250.0f;
    section.DuctShape = pick(0, 3);
    section.Application = pick(1, 2);
    FtgCalcsState state;
    state.OpeningRatio = pick(0, 1) ? 0.0f : 1.0f;
    const Outcome r = run(data, slots, section, &state);
    ASSERT_TRUE(std::isfinite(r.sums.MainCSum)) << "iteration " << iteration;
    ASSERT_TRUE(std::isfinite(r.sums.BranchCSum)) << "iteration " << iteration;
    ASSERT_TRUE(std::isfinite(state.OpeningRatio));
    for (int n = 1; n <= static_cast<int>(slots.size()); ++n) {
      if (!section_of(slots).fittings[static_cast<std::size_t>(n)].used()) continue;
      ASSERT_TRUE(std::isfinite(r.C(n)) && std::isfinite(r.slot(n).Cbr))
          << "iteration " << iteration << ": " << r.C(n) << " " << r.slot(n).Cbr;
      if (r.not_computed(n)) {
        ASSERT_EQ(r.C(n), 0.0f);
      }
    }
  }
}

// --- Tables resolved at load against the look-up made on every call ------

// The look-up FTGCALCS made on every call before FittingsData resolved the
// tables at load: the index entry and the header by record, each list and
// row found by counting records from the header, every record range checked
// as it is read. The reference the resolved layouts must agree with.
class PerCallTables {
 public:
  explicit PerCallTables(const FittingsData& data) : data_(data) {}
  struct Table {
    int header_record;
    TableHeader header;
  };
  std::optional<Table> find(int s) const {
    const auto header_record = data_.integer((s - 1) / 24 + 1, (s - 1) % 24 + 1);
    if (!header_record) return std::nullopt;
    const TableHeader* header = data_.table_header(*header_record);
    if (!header) return std::nullopt;
    return Table{*header_record, *header};
  }
  const float* list(const std::optional<Table>& t, int axis) const {
    const int first = list_end(*t, axis) + 1;
    return data_.singles_from(first, first + (count(t->header, axis) > 12 ? 1 : 0));
  }
  const float* row(const std::optional<Table>& t, int j, int m, int i) const {
    const TableHeader& h = t->header;
    const int L = list_end(*t, h.ExtraAxes + 1);
    const int n1 = h.Axis1Count, n2 = h.Axis2Count;
    int record = L + 1;
    if (h.ExtraAxes == 1) record = n1 <= 12 ? L + j : L + 2 * j - 1;
    if (h.ExtraAxes == 2) record = L + (m - 1) * n2 + j;
    return data_.singles_from(record, record + i / 12);
  }

 private:
  static int count(const TableHeader& h, int axis) {
    return axis == 0 ? h.Axis1Count : axis == 1 ? h.Axis2Count : h.Axis3Count;
  }
  // The last record before list `axis` (or before the values, past the last).
  static int list_end(const Table& t, int axis) {
    int reading = t.header_record;
    for (int a = 0; a < axis; ++a) reading += count(t.header, a) > 12 ? 2 : 1;
    return reading;
  }
  const FittingsData& data_;
};

std::uint32_t bits(float x) { return std::bit_cast<std::uint32_t>(x); }

// FTGCALCS and the per-call reference on the same section from the same
// state: "" when every coefficient, mark, sum and the state left agree bit
// for bit, else the first difference.
std::string resolved_against_per_call(const FittingsData& data, const job::Section& section,
                                      const SectionGeometry& geometry, FtgCalcsState state) {
  job::Section resolved = section, reference = section;
  FtgCalcsState resolved_state = state, reference_state = state;
  const FittingSums a = FTGCALCS(data, resolved_state, resolved, geometry);
  PerCallTables tables(data);
  const FittingSums b = detail::compute_section(tables, reference_state, reference, geometry);
  std::ostringstream out;
  out << std::hexfloat;
  for (int n = 1; n <= job::kMaxFittings; ++n) {
    const job::FittingSlot& x = resolved.fittings[static_cast<std::size_t>(n)];
    const job::FittingSlot& y = reference.fittings[static_cast<std::size_t>(n)];
    if (bits(x.C) != bits(y.C) || bits(x.Cbr) != bits(y.Cbr) || x.has_Cbr != y.has_Cbr ||
        x.not_computed != y.not_computed || x.not_computed_why != y.not_computed_why ||
        x.not_computed_value != y.not_computed_value) {
      out << "slot " << n << " (" << x.FittingGroup << "." << x.FittingNumber << "): C " << x.C
          << " / " << y.C << ", Cbr " << x.Cbr << " / " << y.Cbr << ", not computed "
          << x.not_computed << " / " << y.not_computed;
      return out.str();
    }
  }
  if (bits(a.MainCSum) != bits(b.MainCSum) || bits(a.BranchCSum) != bits(b.BranchCSum))
    out << "sums " << a.MainCSum << " / " << b.MainCSum;
  else if (bits(resolved_state.OpeningRatio) != bits(reference_state.OpeningRatio))
    out << "opening ratio " << resolved_state.OpeningRatio << " / " << reference_state.OpeningRatio;
  return out.str();
}

// The trace of each slot against the reference's: the same tables, header
// records and corner values read.
std::string traces_against_per_call(const FittingsData& data, const job::Section& section,
                                    const SectionGeometry& geometry, FtgCalcsState state) {
  const std::vector<FittingTrace> traces = explain_fittings(data, state, section, geometry);
  PerCallTables tables(data);
  std::size_t next = 0;
  for (int n = 1; n <= job::kMaxFittings; ++n) {
    const job::FittingSlot& slot = section.fittings[static_cast<std::size_t>(n)];
    if (!slot.used()) continue;
    FittingTrace reference;
    detail::Fitting<PerCallTables, true> fitting(tables, state, geometry, slot, &reference);
    float C = 0, Cbr = 0;
    bool has_Cbr = false;
    fitting.compute(C, Cbr, has_Cbr);
    const FittingTrace& trace = traces[next++];
    bool same = trace.tables.size() == reference.tables.size();
    for (std::size_t t = 0; same && t < trace.tables.size(); ++t) {
      const TableStep &x = trace.tables[t], &y = reference.tables[t];
      same = x.table == y.table && x.header_record == y.header_record && x.code == y.code &&
             x.axes.size() == y.axes.size() && x.corners.size() == y.corners.size();
      for (std::size_t i = 0; same && i < x.axes.size(); ++i)
        same = bits(x.axes[i].low) == bits(y.axes[i].low) &&
               bits(x.axes[i].high) == bits(y.axes[i].high) &&
               x.axes[i].segment == y.axes[i].segment;
      for (std::size_t i = 0; same && i < x.corners.size(); ++i)
        same = bits(x.corners[i]) == bits(y.corners[i]);
    }
    if (!same) return "trace of slot " + std::to_string(n);
  }
  return "";
}

// Random sections of 1-6 fittings whose values land on the tables' edges,
// next to them, between and far beyond them: every breakpoint of the file,
// as it is and one float either side, also as a multiple of the section's
// sizes (for the ratio kinds), 0, negatives, huge and tiny values.
class RandomSections {
 public:
  RandomSections(const FittingsData& data, unsigned seed) : random_(seed) {
    for (int s = 1; s <= data.tables_resolved(); ++s)
      if (const TableLayout* t = data.table(s))
        for (int axis = 0; axis <= t->header.ExtraAxes; ++axis) {
          if (t->lists[static_cast<std::size_t>(axis)] < 0) continue;
          const int n = axis == 0   ? t->header.Axis1Count
                        : axis == 1 ? t->header.Axis2Count
                                    : t->header.Axis3Count;
          const float* b = data.singles_at(t->lists[static_cast<std::size_t>(axis)]);
          edges_.insert(edges_.end(), b, b + n);
        }
    if (edges_.empty()) edges_.push_back(1.0f);
  }

  int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
  float uniform(float low, float high) {
    return std::uniform_real_distribution<float>(low, high)(random_);
  }

  SectionGeometry geometry() {
    SectionGeometry g;
    const int shapes[] = {0, job::kRound, job::kRectangular, job::kFlatOval};
    g.DuctShape = shapes[pick(0, 3)];
    g.Application = pick(0, 1) ? job::kAirDistribution : job::kExhaust;
    g.H = pick(0, 9) == 0 ? 0.0f : uniform(3, 40);
    g.W = pick(0, 9) == 0 ? 0.0f : uniform(g.H, 90);
    g.D = pick(0, 9) == 0 ? 0.0f : uniform(3, 60);
    g.A = pick(0, 9) == 0 ? 0.0f : job::is_round(g.DuctShape) ? 0.785398f * g.D * g.D : g.H * g.W;
    g.V = pick(0, 9) == 0 ? 0.0f : uniform(100, 6000);
    g.Q = pick(0, 9) == 0 ? uniform(0, 100) : g.V * g.A / 144.0f;
    return g;
  }

  float value(const SectionGeometry& g) {
    const float edge =
        edges_[static_cast<std::size_t>(pick(0, static_cast<int>(edges_.size()) - 1))];
    const float sizes[] = {g.D, g.W, g.H, g.A, g.Q, g.V};
    switch (pick(0, 11)) {
      case 0:
        return 0.0f;
      case 1:
      case 2:
        return edge;
      case 3:
        return std::nextafter(edge, -1e30f);
      case 4:
        return std::nextafter(edge, 1e30f);
      case 5:
        return edge * sizes[pick(0, 5)];
      case 6:
        return uniform(0, 100);
      case 7:
        return uniform(0, std::max(g.Q, 1.0f) * 1.2f);
      case 8:
        return -uniform(0, 500);
      case 9:
        return pick(0, 1) ? 3e38f : 1e6f * uniform(1, 10);
      case 10:
        return pick(0, 1) ? 1e-30f : uniform(0, 1e-3f);
      default:
        return uniform(0, 180);
    }
  }

  job::FittingSlot slot(int group, int number, const SectionGeometry& g) {
    job::FittingSlot slot;
    slot.FittingGroup = group;
    slot.FittingNumber = number;
    for (std::size_t i = 1; i <= 4; ++i) slot.P[i] = value(g);
    // 3.07 takes its table by P4; the screen's free-area ratio is P5.
    if (pick(0, 1)) slot.P[4] = static_cast<float>(pick(0, 4));
    slot.P[5] = pick(0, 3) == 0 ? uniform(-0.1f, 1.2f) : 0.0f;
    return slot;
  }

  // Every fitting of the seven groups, numbers past each group's last (in
  // groups 4, 5 and 7 up to table numbers beyond the index) and group 8,
  // whose tables are not there.
  int random_group() { return pick(1, 8); }
  int random_number(int group) {
    return pick(0, 3) == 0 ? pick(1, 40) : pick(1, group_size(group) + 4);
  }

 private:
  std::mt19937 random_;
  std::vector<float> edges_;
};

std::string checked_section(const FittingsData& data, RandomSections& random,
                            const job::FittingSlot& first, const SectionGeometry& g) {
  job::Section section;
  section.fittings[1] = first;
  for (int n = 2, count = random.pick(1, 6); n <= count; ++n) {
    const int group = random.random_group();
    section.fittings[static_cast<std::size_t>(n)] =
        random.slot(group, random.random_number(group), g);
  }
  FtgCalcsState state;
  state.OpeningRatio = random.pick(0, 1) ? 0.0f : random.uniform(0, 1);
  std::string why = resolved_against_per_call(data, section, g, state);
  if (why.empty() && random.pick(0, 7) == 0) why = traces_against_per_call(data, section, g, state);
  return why;
}

// Every fitting of the real FITTINGS.DAT, each in 600 random sections of
// every shape and both applications.
TEST(FtgCalcsResolvedTables, EveryFittingOfTheRealFileAsLookedUpPerCall) {
  FittingsData data;
  ASSERT_EQ(data.load(std::string(QAVO_DATA_DIR) + "/FITTINGS.DAT"), "");
  ASSERT_GT(data.tables_resolved(), 100);
  RandomSections random(data, 30u);
  int differences = 0;
  for (int group = 1; group <= 8; ++group)
    for (int number = 1; number <= (group == 7 ? 40 : group_size(group) + 4); ++number)
      for (int i = 0; i < 600; ++i) {
        const SectionGeometry g = random.geometry();
        const std::string why = checked_section(data, random, random.slot(group, number, g), g);
        if (!why.empty() && ++differences <= 10)
          ADD_FAILURE() << group << "." << number << ", case " << i << ": " << why;
      }
  EXPECT_EQ(differences, 0);
}

// Damaged copies of the real file (bytes changed anywhere, the index and the
// headers included, and files cut short inside a list or a row) and files of
// every table shape: the resolved layouts must fail and succeed exactly where
// the per-call look-up does.
TEST(FtgCalcsResolvedTables, DamagedAndShapedFilesAsLookedUpPerCall) {
  FittingsData real;
  ASSERT_EQ(real.load(std::string(QAVO_DATA_DIR) + "/FITTINGS.DAT"), "");
  RandomSections random(real, 31u);
  std::ifstream file(std::string(QAVO_DATA_DIR) + "/FITTINGS.DAT", std::ios::binary);
  const std::string files[] = {
      std::string(std::istreambuf_iterator<char>(file), {}),
      shaped_file([&](int low, int high) { return random.pick(low, high); }, 1, 45)};
  int differences = 0;
  for (int iteration = 0; iteration < 1500; ++iteration) {
    std::string bytes = files[iteration % 2];
    if (iteration % 5 != 0)
      for (int damage = random.pick(1, 30); damage > 0; --damage)
        bytes[static_cast<std::size_t>(random.pick(0, static_cast<int>(bytes.size()) - 1))] =
            static_cast<char>(random.pick(0, 255));
    // An index entry naming a record of the index ends the index there: the
    // tables after it are beyond the index.
    if (random.pick(0, 3) == 0)
      bytes[static_cast<std::size_t>(2 * random.pick(0, 5 * 24 - 1))] =
          static_cast<char>(random.pick(0, 6));
    if (random.pick(0, 2) == 0)
      bytes.resize(static_cast<std::size_t>(random.pick(0, static_cast<int>(bytes.size()))));
    const FittingsData data = data_of(bytes);
    for (int i = 0; i < 20; ++i) {
      const SectionGeometry g = random.geometry();
      const int group = random.random_group();
      const std::string why =
          checked_section(data, random, random.slot(group, random.random_number(group), g), g);
      if (!why.empty() && ++differences <= 10)
        ADD_FAILURE() << "file " << iteration << ", case " << i << ": " << why;
    }
  }
  EXPECT_EQ(differences, 0);
}

}  // namespace
}  // namespace qavo::fittings
