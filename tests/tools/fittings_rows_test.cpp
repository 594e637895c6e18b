// One row per numbered fitting through the real FTGCALCS on the compiled
// FITTINGS.DAT: the entered values put the look-up on a breakpoint of the
// fitting's source table, and the expected C (and Cbr for junctions) is the
// number SMACNA (HVAC Systems Duct Design, 1990, Tables 14-10 to 14-18) prints
// in that cell (for the diverging transitions re-referred to their large end,
// times (A1/A)^2). A wrong parameter kind, value order, table number or a
// transposed table moves the look-up off that cell.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/numbers.h"
#include "fittings/fittings_data.h"
#include "fittings/ftgcalcs.h"

namespace qavo::fittings {
namespace {

constexpr float kPi = 3.14159f;
constexpr float kNone = -999.0f;  // no branch coefficient expected

// Round duct of diameter d at velocity v.
SectionGeometry round_duct(float d, float v, int application = job::kAirDistribution) {
  SectionGeometry g;
  g.DuctShape = job::kRound;
  g.D = d;
  g.A = kPi * d * d / 4.0f;
  g.V = v;
  g.Q = v * g.A / 144.0f;
  g.Application = application;
  return g;
}

// Rectangular duct w x h (w the wide side); D is taken as 2wh/(w + h).
SectionGeometry rect_duct(float w, float h, float v, int application = job::kAirDistribution) {
  SectionGeometry g;
  g.DuctShape = job::kRectangular;
  g.W = w;
  g.H = h;
  g.A = w * h;
  g.D = 2.0f * w * h / (w + h);
  g.V = v;
  g.Q = v * g.A / 144.0f;
  g.Application = application;
  return g;
}

struct Row {
  const char* fitting;  // "g.nn"
  const char* cell;     // the source cell, for the failure message
  SectionGeometry g;
  std::vector<float> p;  // P1-P4 (P5 = screen ratio, when given, last)
  float C;
  float Cbr = kNone;
  float tolerance = 0.0005f;
};

constexpr int kEx = job::kExhaust;

// A diverging transition entered in its large end at area ratio A1/A = ratio:
// SMACNA's C (small end) re-referred to the section, printed x ratio^2.
Row transition(const char* fitting, const char* cell, const SectionGeometry& g, std::vector<float> p, float printed,
               float ratio, float tolerance = 0.0005f) {
  return {fitting, cell, g, std::move(p), printed * ratio * ratio, kNone, tolerance * ratio * ratio};
}

std::vector<Row> rows() {
  const SectionGeometry R = round_duct(12, 2000);       // A 113.1, Q 1570.8, Re/10^4 20.5
  const SectionGeometry Rx = round_duct(12, 2000, kEx);
  const SectionGeometry X = rect_duct(24, 12, 2000);    // A 288, Q 4000, Dh 16
  const SectionGeometry Xx = rect_duct(24, 12, 2000, kEx);
  const SectionGeometry Sq = rect_duct(12, 12, 2000);
  const float AR = R.A, QR = R.Q, AX = X.A, QX = X.Q;
  const float r04 = 12.0f * std::sqrt(0.4f), r05 = 12.0f * std::sqrt(0.5f), r06 = 12.0f * std::sqrt(0.6f);
  return {
      // Group 1, entries (14-15)
      {"1.01", "14-15A t/D .02, L/D .2", Rx, {0.24f, 2.4f}, 0.66f},
      {"1.02", "14-15B r/D .10", Rx, {1.2f, 200}, 0.15f},
      {"1.03", "14-15C r/D .05", Rx, {0.6f, 200}, 0.22f},
      {"1.04", "14-15D L/D .25, 60 deg", Rx, {3, 60, 20}, 0.17f},
      {"1.05", "14-15E L/D .10, 30 deg", Rx, {1.2f, 30, 20}, 0.25f},
      {"1.06", "14-15F 15 deg, L/D .5", Rx, {6, 15, 12}, 0.41f},
      {"1.07", "14-15G square/rect, 40 deg", Rx, {40, 2, 300}, 0.13f},
      {"1.08", "14-15H C = .5", Rx, {60, 40, 0.3f}, 0.5f},
      // Group 2, exits (14-16)
      {"2.01", "14-16J", R, {1}, 1.0f},
      {"2.02", "14-16E round L/D 1.3", R, {15.6f, 12, 12}, 1.4f},
      {"2.02", "14-16E rect r/W 1, L/W 2", X, {24, 12, 12}, 1.3f},
      {"2.03", "14-16B As/A 4, 30 deg", R, {4 * AR, 30}, 0.54f},
      {"2.04", "14-16C As/A 2, 45 deg", X, {2 * AX, 45}, 0.75f},
      {"2.05", "14-16D As/A 6, 20 deg", X, {6 * AX, 20}, 0.62f},
      {"2.06", "14-16F b 90 deg, V/Vo .5", R, {90, 12, 2 * QR}, 0.8f},
      {"2.07", "14-16I backward inclined", R, {2}, 1.5f},
      {"2.08", "14-16G 25 deg, A1/A 3", X, {3 * AX, 25}, 0.35f},
      {"2.09", "14-16H 15 deg, A1/A 2", X, {2 * AX, 15}, 0.58f},
      {"2.10", "14-16A 0 deg, L/D .5", R, {12, 6, 0}, 1.2f},
      {"2.11", "14-16F c 60 deg, V/Vo 1", X, {60, AX, QX}, 0.87f},
      // Group 3, elbows (14-10, 14-18K/L); Re/10^4 above 14, so no Reynolds factor
      {"3.01", "14-10A r/D 1.5", R, {18, 90}, 0.15f},
      {"3.02", "14-10B 4 pieces, r/D 1.0", R, {12, 4}, 0.37f},
      {"3.03", "14-10C 45 deg", R, {45}, 0.34f},
      {"3.04", "14-10D 60 deg, H/W .5", X, {24, 60}, 0.59f},
      {"3.05", "14-10F r/W 1, H/W 2", X, {12, 90, 12}, 0.18f},
      {"3.06", "14-10E H/W 1, W1/W 1.4", Sq, {12, 16.8f}, 0.95f},
      {"3.07", "14-10G 2 vanes, r/W .2, H/W .5", X, {24, 90, 4.8f, 2}, 0.07f},
      {"3.08", "14-10H single R4.5 S3.25, 1500 fpm", rect_duct(24, 12, 1500), {2}, 0.24f},
      {"3.09", "14-10H double R4.5 S3.25, 2000 fpm", X, {3}, 0.24f},
      {"3.10", "14-10F r/W 1.5, H/W .5", X, {24, 90, 36}, 0.2f},
      {"3.11", "14-10I L/H 2 (W/H 1)", Sq, {24, 12}, 4.2f},
      {"3.12", "14-10J L/W 1 (W/H 1)", Sq, {12, 12}, 3.4f},
      {"3.13", "14-10K L/D 1.5", R, {18}, 0.16f},
      {"3.14", "14-18K 1600 fpm", rect_duct(48, 12, 1600), {18}, 0.24f},
      {"3.15", "14-18L no vanes, V <= 1200, L/H 1", rect_duct(24, 12, 1000), {12, 12, 4}, 5.26f},
      {"3.15", "14-18L no vanes, V > 1200, L/H 1", rect_duct(24, 12, 1500), {12, 12, 4}, 6.22f},
      {"3.15", "14-18L single-blade vanes, L/H 2", rect_duct(24, 12, 1500), {24, 12, 1}, 0.77f},
      // Group 4, diverging transitions (14-11); the section is the large end, so
      // the stored C is the printed C (small end) x (A1/A)^2.
      transition("4.01", "14-11A Re .5x10^5, A1/A 4, 30 deg", R, {30, AR / 4}, 0.46f, 4),
      transition("4.02", "14-11A Re 2x10^5, A1/A 2, 45 deg", R, {45, AR / 2}, 0.28f, 2),
      transition("4.03", "14-11A Re 6x10^5, A1/A 16, 60 deg", R, {60, AR / 16}, 0.79f, 16),
      transition("4.04", "14-11B A1/A 6, 90 deg", X, {90, AX / 6}, 0.76f, 6),
      transition("4.05", "14-11E A1/A 4, 20 deg", X, {20, AX / 4}, 0.25f, 4),
      transition("4.06", "14-11B A1/A 10, 45 deg", X, {45, AX / 10}, 0.7f, 10),
      // 1.13 sqrt(A/4) = 6.009 in., so the angle is 2 atan(5.99 / 6) = 89.9 deg
      transition("4.07", "14-11A Re 6x10^5, A1/A 4, 90 deg", R, {3, AR / 4}, 0.58f, 4, 0.002f),
      transition("4.08", "14-11F 20 deg, A1/A 2", X, {20, AX / 2}, 0.1f, 2),
      transition("4.09", "14-11G 30 deg, A1/A 3", X, {30, AX / 3}, 0.33f, 3),
      transition("4.10", "14-11H 10 deg, A1/A 4", X, {10, AX / 4}, 0.14f, 4),
      transition("4.11", "14-11I 35 deg, A1/A 1.5", X, {35, AX / 1.5f}, 0.15f, 1.5f),
      transition("4.12", "14-11J 25 deg, A1/A 2.5", X, {25, AX / 2.5f}, 0.55f, 2.5f),
      // Group 5, converging transitions (14-12); the section is the small end
      {"5.01", "14-12A A1/A 4, 90 deg", Rx, {90, 4 * AR}, 0.17f},
      {"5.01", "14-12A A1/A 4, 15-40 deg column", Rx, {30, 4 * AR}, 0.04f},
      {"5.02", "14-12B Co(L/D .1, 60 deg) .18 x K(A/A1 .6) .5", Rx, {60, 1.2f, AR / 0.6f}, 0.09f},
      {"5.03", "14-12C Re 4x10^4", round_duct(12, 40000.0f / (8.56f * 12), kEx), {6, 20}, 0.2f},
      // Group 6, junctions (14-13, 14-14): C of the main in column 6, Cbr in column 7
      {"6.01", "14-13B Qb/Qc .5, Ab/Ac .4; main .5", Rx, {r04, QR / 2}, 0.53f, 1.1f},
      {"6.02", "14-13A Vb/Vc 1, Ab/Ac .6; main Vs/Vc .4", Rx, {r06, 0.6f * QR}, -0.21f, 0.53f},
      {"6.03", "14-13C Vc > 1200, Qb/Qc .6; main .6", Xx, {144, 0.6f * QX}, 0.57f, 2.06f},
      {"6.04", "14-13D Vc < 1200, Qb/Qc .4; main .4", rect_duct(24, 12, 1000, kEx), {144, 0.4f * 2000}, 0.46f, 0.33f},
      {"6.05", "14-13E As/Ac .5, Ab/Ac .4, Qb/Qs 1", Rx, {r04, QR / 2, r05}, 0.02f, 1.3f},
      {"6.06", "14-13H (0.67, 0.5) / (0.75, 0.5), Qb/Qc .5", Xx, {AX / 2, QX / 2, 0.75f * AX}, 0.12f, 0.3f},
      {"6.07", "14-13F Vc > 1200, Qb/Qc .8; main 14-13B .8", Xx, {144, 0.8f * QX}, 0.6f, 2.01f},
      {"6.08", "14-13G Ab/Ac 1", Xx, {AX, QX / 2}, 0.07f},
      {"6.09", "14-13I 30 deg, Q1b/Qc .5", Rx, {r05, QR / 2, 30}, 0.28f},
      {"6.10", "14-14A 60 deg, Ab/Ac .5, Qb/Qc .4; main Vs/Vc .6", R, {r05, 0.4f * QR, 0, 60}, 0.06f, 0.62f},
      {"6.11", "14-14B Vb/Vc 1; main .5", R, {r05, QR / 2}, 0.09f, 0.42f},
      {"6.12", "14-14C Vb/Vc 1", R, {r05, QR / 2}, 0.09f, 0.17f},
      {"6.13", "14-14D Vb/Vc 1", R, {r05, QR / 2}, 0.09f, 1.74f},
      {"6.14", "14-14E Vb/Vc 1", R, {r05, QR / 2}, 0.09f, 1.56f},
      {"6.15", "14-14F Vb/Vc 1", R, {r05, QR / 2}, 0.09f, 1.65f},
      {"6.16", "14-14G Vb/Vc 1", R, {r05, QR / 2}, 0.09f, 0.82f},
      {"6.17", "14-14M Vb/Vc 1; main 14-14M Vs/Vc .4", R, {r06, 0.6f * QR}, 0.06f, 0.56f},
      {"6.18", "14-14H Vb/Vc 1", R, {r05, QR / 2}, 0.09f, 0.79f},
      {"6.19", "14-14I Vb/Vc 1", R, {r05, QR / 2}, 0.09f, 0.69f},
      {"6.20", "14-14J Vb/Vc 1", R, {r05, QR / 2}, 0.09f, 0.42f},
      {"6.21", "14-14K Vb/Vc 1", R, {r05, QR / 2}, 0.09f, 0.5f},
      {"6.22", "14-14L Vb/Vc 1; main 14-14A .5", R, {r05, QR / 2}, 0.09f, 0.42f},
      {"6.23", "14-14P Vb/Vc 1.2, Qb/Qc .3; main 14-14S 1.2", X, {AX / 4, 0.3f * QX}, 0.14f, 0.85f},
      {"6.24", "14-14U 90 deg; main 90 deg As/Ac .5, Vs/Vc 1.4", X, {AX / 2, 0.3f * QX, AX / 2, 90}, 0.79f, 1.0f},
      {"6.24", "14-14U 45 deg Vb/Vc .6; main 15-60 deg Vs/Vc .8", X, {AX / 2, 0.3f * QX, 0.875f * AX, 45}, 0.04f, 0.38f},
      {"6.25", "14-14N Vb/Vc .8, Qb/Qc .4; main 14-14A .6", X, {AX / 2, 0.4f * QX}, 0.06f, 0.66f},
      {"6.26", "14-14Q Vb/Vc .8, Qb/Qc .4", X, {AX / 2, 0.4f * QX}, 0.06f, 1.12f},
      {"6.27", "14-14R Vb/Vc .8, Qb/Qc .4; main 14-14S .8", X, {AX / 2, 0.4f * QX}, 0.12f, 1.01f},
      {"6.28", "14-14S Vb/Vc .8, Qb/Qc .4; main 14-14S .8", X, {AX / 2, 0.4f * QX}, 0.12f, 0.9f},
      {"6.29", "14-14T Vb/Vc .8, Qb/Qc .4", X, {AX / 2, 0.4f * QX}, 0.06f, 1.13f},
      {"6.30", "14-14V Vb/Vc 1; main .5", X, {AX / 2, QX / 2}, 0.09f, 1.0f},
      {"6.31", "14-14X Ab/Ac .5", X, {AX / 2, QX / 2}, 0.3f},
      {"6.32", "14-14W (0.67, 0.5), Qb/Qc .5", X, {AX / 2, QX / 2, 0.75f * AX}, -0.01f, 0.34f},
      {"6.33", "14-13G: branches Ab/Ac .5 and 1", Xx, {AX / 2, QX / 2, AX}, 0.07f, 0.23f},
      {"6.33", "14-14X: branches Ab/Ac .5 and 1", X, {AX / 2, QX / 2, AX}, 0.25f, 0.3f},
      {"6.34", "14-13I 45 deg: Q1b/Qc .3 and .7", Rx, {r05, 0.3f * QR, r05, 45}, 1.26f, -0.16f},
      {"6.34", "14-14Y 45 deg, V1b/Vc .6", R, {r05, 0.3f * QR, r05, 45}, 0.38f},
      {"6.35", "14-13B Qb/Qc .5, Ab/Ac .4; main .5", Rx, {r04, QR / 2}, 0.53f, 1.1f},
      {"6.35", "14-14A 90 deg Ab/Ac .4, Qb/Qc .5; main Vs/Vc .5", R, {r04, QR / 2}, 0.09f, 1.7f},
      {"6.36", "14-13F Vc > 1200, Qb/Qc .3; main 14-13B .3", Xx, {AX / 2, 0.3f * QX}, 0.38f, -0.23f},
      {"6.36", "14-14Z Qb/Qc .3; main Qs/Qc .7", X, {AX / 2, 0.3f * QX}, 0.22f, 0.82f},
      // Group 7, dampers and obstructions (14-17, 14-18)
      {"7.01", "14-18A 30 deg", R, {30}, 4.5f},
      {"7.02", "14-18B 20 deg", X, {20}, 1.2f},
      {"7.03", "14-18C h/D .5", R, {6}, 2.1f},
      {"7.04", "14-18D H/W .5, h/H .6", X, {7.2f, 12}, 1.7f},
      {"7.05", "14-18E L/R 1, 40 deg", X, {40, 3, 24}, 5.4f},
      {"7.06", "14-18F L/R 1, 40 deg", X, {40, 3, 24}, 21.0f},
      {"7.07", "14-17A n .6", R, {0.6f}, 0.97f},
      {"7.08", "14-17B t/d .2, n .5", R, {0.1f, 0.5f, 0.5f}, 3.8f},
      {"7.09", "14-18G 40 deg", X, {40}, 9.4f},
      {"7.10", "14-18H Co Sm/A .1 (Re 500-2x10^5), y 0", X, {2.4f, 12, 0, 12}, 0.15f},
      {"7.11", "14-18I L/D .33", R, {4}, 0.24f},
      {"7.12", "14-18J W/H 4, L/H .15", rect_duct(48, 12, 2000), {1.8f, 12}, 0.14f},
  };
}

class FittingRows : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_EQ(data_.load(std::string(QAVO_DATA_DIR) + "/FITTINGS.DAT"), ""); }

  // Computes one fitting alone in a section; returns C and Cbr (kNone when
  // column 7 is empty).
  static std::pair<float, float> compute(const char* id, const SectionGeometry& g, const std::vector<float>& p,
                                         float screen = 0) {
    job::Section section;
    job::FittingSlot& slot = section.fittings[1];
    slot.FittingGroup = id[0] - '0';
    slot.FittingNumber = std::stoi(std::string(id + 2));
    // The values as the work file gives them back (7 significant digits).
    for (std::size_t i = 0; i < p.size() && i < 4; ++i) slot.P[i + 1] = base::number_text_value(p[i]);
    if (screen > 0) slot.P[5] = base::number_text_value(screen);
    FtgCalcsState state;
    FTGCALCS(data_, state, section, g);
    EXPECT_FALSE(slot.not_computed) << id;
    return {slot.C, slot.has_Cbr ? slot.Cbr : kNone};
  }
  static inline FittingsData data_;
};

TEST_F(FittingRows, EveryFittingLandsOnItsSourceCell) {
  std::set<std::string> covered;
  for (const Row& row : rows()) {
    covered.insert(row.fitting);
    const auto [c, cbr] = compute(row.fitting, row.g, row.p);
    EXPECT_NEAR(c, row.C, row.tolerance) << row.fitting << " " << row.cell;
    if (row.Cbr == kNone) {
      EXPECT_EQ(cbr, kNone) << row.fitting << " " << row.cell << ": unexpected Cbr";
    } else {
      EXPECT_NEAR(cbr, row.Cbr, row.tolerance) << row.fitting << " " << row.cell << " (Cbr)";
    }
  }
  EXPECT_EQ(covered.size(), 97u);
}

// Between breakpoints and with the built-in corrections, against the source.
TEST_F(FittingRows, InterpolatesBetweenPrintedCells) {
  const SectionGeometry R = round_duct(12, 2000);
  // 14-10A: r/D 1.25 lies halfway between 0.22 (1.0) and 0.15 (1.5).
  EXPECT_NEAR(compute("3.01", R, {15, 90}).first, 0.185f, 1e-4f);
  // 14-15D, L/D .25: 50 deg halfway between 0.22 (40) and 0.17 (60).
  EXPECT_NEAR(compute("1.04", round_duct(12, 2000, kEx), {3, 50, 20}).first, 0.195f, 1e-4f);
  // 14-18E at L/R .3 (one blade of 21.6 in. over a 72 in. perimeter): 45 deg
  // lies halfway between 5.0 (40) and 9.0 (50).
  EXPECT_NEAR(compute("7.05", rect_duct(24, 12, 2000), {45, 1, 21.6f}).first, 7.0f, 1e-3f);
  // 14-12B K, printed 1.0 at A/A1 0 (a plenum) and .85 at .2, runs straight in
  // A/A1 between them, times Co .18 (L/D .1, 60 deg): K .925 at A1/A 10, .975
  // at 30 (within 1 %), not the .85 of A1/A 5.
  const SectionGeometry Rx = round_duct(12, 2000, kEx);
  EXPECT_NEAR(compute("5.02", Rx, {60, 1.2f, 10 * Rx.A}).first, 0.925f * 0.18f, 1e-4f);
  EXPECT_NEAR(compute("5.02", Rx, {60, 1.2f, 30 * Rx.A}).first, 0.975f * 0.18f, 0.01f * 0.975f * 0.18f);
}

// A diverging transition's drop, C x VP of the section (the large end), is the
// printed C times the velocity pressure of the small end, which runs faster by
// A1/A: at A1/A 2 the section's C is 4 x the printed one, at 4 it is 16 x.
TEST_F(FittingRows, DivergingTransitionsDropThePrintedCTimesTheSmallEndsVelocityPressure) {
  const SectionGeometry R = round_duct(12, 2000), X = rect_duct(24, 12, 2000);
  struct Case {
    const char* fitting;
    const char* cell;
    SectionGeometry g;
    std::vector<float> p;
    float printed;  // SMACNA's C at this ratio, for the small end
    float ratio;    // A1/A
    float relative = 1e-3f;
  };
  const Case cases[] = {
      {"4.02", "14-11A Re 2x10^5, A1/A 2, 45 deg", R, {45, R.A / 2}, 0.28f, 2},
      {"4.04", "14-11B A1/A 2, 30 deg", X, {30, X.A / 2}, 0.25f, 2},
      {"4.10", "14-11H A1/A 2, 15 deg", X, {15, X.A / 2}, 0.15f, 2},
      {"4.12", "14-11J A1/A 4, 30 deg", X, {30, X.A / 4}, 0.69f, 4},
      // Between printed ratios: the printed C interpolated in A/A1 between A1/A
      // 2 (.32) and 4 (.46), within 5 % (a straight line between the re-referred
      // C at 2 and 4 alone would read 50 % high here).
      {"4.01", "14-11A Re .5x10^5, A1/A 2.8, 30 deg", R, {30, R.A / 2.8f}, 0.32f + 0.14f * (0.5f - 1 / 2.8f) / 0.25f,
       2.8f, 0.05f},
      // Beyond the printed ratios the C of the small end holds: ">= 16" in 14-11A,
      // the last printed A1/A 4 in 14-11G.
      {"4.03", "14-11A Re 6x10^5, A1/A >= 16 at 25, 60 deg", R, {60, R.A / 25}, 0.79f, 25},
      {"4.09", "14-11G 30 deg, A1/A 4 held at 6", X, {30, X.A / 6}, 0.35f, 6},
      // Equal ends: no expansion, no loss.
      {"4.05", "A1/A 1, 45 deg", X, {45, X.A}, 0, 1},
  };
  auto vp = [](float v) { return (v / 4005.0f) * (v / 4005.0f); };
  for (const Case& c : cases) {
    const float drop = compute(c.fitting, c.g, c.p).first * vp(c.g.V);
    const float expected = c.printed * vp(c.g.V * c.ratio);
    EXPECT_NEAR(drop, expected, c.relative * expected + 1e-6f) << c.fitting << " " << c.cell;
  }
}

TEST_F(FittingRows, AppliesTheAngleReynoldsScreenAndPositionCorrections) {
  // Angle factor (14-10 Note 1) at 45 deg: 0.60 x 0.22 (r/D 1).
  EXPECT_NEAR(compute("3.01", round_duct(12, 2000), {12, 45}).first, 0.132f, 1e-4f);
  // Reynolds factor of 3.05 (14-10 Note 3): Re = 4 x 10^4 in a 24 x 12 duct
  // (D 16): r/W .5 keeps the first column (1.14 x 1.4), r/W 1 takes the second
  // (1.56 x 0.25, H/W .5).
  const SectionGeometry slow = rect_duct(24, 12, 40000.0f / (8.56f * 16));
  EXPECT_NEAR(compute("3.05", slow, {24, 90, 12}).first, 1.14f * 1.4f, 2e-3f);
  EXPECT_NEAR(compute("3.05", slow, {24, 90, 24}).first, 1.56f * 0.25f, 2e-3f);
  // Screen in an entry (code 9): C + Cs (A / P4)^2 with P4 = P2 = A: .22 + 1.7.
  const SectionGeometry Rx = round_duct(12, 2000, kEx);
  EXPECT_NEAR(compute("1.03", Rx, {0.6f, Rx.A}, 0.5f).first, 1.92f, 2e-3f);
  // Screen across half the area: (A / P4)^2 = 4.
  EXPECT_NEAR(compute("1.03", Rx, {0.6f, Rx.A / 2}, 0.5f).first, 0.22f + 4 * 1.7f, 5e-3f);
  // Abrupt exit with a screen (code 7): 1 + Cs.
  EXPECT_NEAR(compute("2.01", round_duct(12, 2000), {1}, 0.6f).first, 1.97f, 2e-3f);
  // Duct in wall (code 8): t/D .02 <= .05 gives 1 + Cs; t/D .1 gives C + Cs (C .5).
  EXPECT_NEAR(compute("1.01", Rx, {0.24f, 2.4f}, 0.5f).first, 2.7f, 2e-3f);
  EXPECT_NEAR(compute("1.01", Rx, {1.2f, 2.4f}, 0.5f).first, 0.5f + 1.7f, 2e-3f);
  // Cylinder off centre (14-18H K): y/D .2 gives 0.84 x 0.15.
  EXPECT_NEAR(compute("7.10", rect_duct(24, 12, 2000), {2.4f, 12, 2.4f, 12}).first, 0.84f * 0.15f, 1e-4f);
  // Z-shaped elbows in a 24 x 12 duct turning in the plane of H (W/H 2): 0.90 x 4.2.
  EXPECT_NEAR(compute("3.11", rect_duct(24, 12, 2000), {24, 12}).first, 0.90f * 4.2f, 2e-3f);
}

}  // namespace
}  // namespace qavo::fittings
