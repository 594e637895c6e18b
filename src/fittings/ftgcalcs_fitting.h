// FTGCALCS's computation of one numbered fitting and of a section's slots,
// over any way of reaching the tables: the program's reads the layouts
// FittingsData resolved at load (ResolvedTables in ftgcalcs.cpp); a test
// reaches them another way to check that both give the same coefficients.
// Over 500 lines because the per-fitting rules are one table-like switch
// that reads best whole, beside the look-up it feeds.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <optional>

#include "base/constants.h"
#include "base/numbers.h"
#include "fittings/fitting_trace.h"
#include "fittings/fittings_data.h"
#include "fittings/ftgcalcs.h"

namespace qavo::fittings::detail {

using base::kPi;

// Number of tables that precede group g (1-7) in the file.
inline constexpr std::array<int, 8> kGroupBase{0, 0, 9, 22, 39, 51, 54, 103};

// For the groups with more than one table per fitting: the position, within
// its group, of the first table of fitting g.k (index k, from 1). The second
// tables of 1.08 and 2.06 (a fourth value marked "S") are never chosen: the
// values are entered as numbers, so no entry can carry that mark.
inline constexpr std::array<int, 10> kGroup1Tables{0, 1, 2, 3, 4, 5, 6, 7, 8, 10};
inline constexpr std::array<int, 12> kGroup2Tables{0, 1, 2, 4, 5, 6, 7, 9, 10, 11, 12, 13};
inline constexpr std::array<int, 16> kGroup3Tables{0, 1, 2, 3, 4, 5, 6, 7, 10, 11, 12, 13, 14, 15, 16, 17};
inline constexpr std::array<int, 37> kGroup6Tables{0,  1,  2,  4,  6,  8,  10, 12, 13, 14, 15, 16, 17,
                                            18, 19, 20, 21, 22, 24, 25, 26, 27, 28, 30, 32, 34,
                                            35, 36, 37, 38, 39, 40, 41, 43, 44, 46, 48};

// The built-in correction tables (breakpoints t, values u), from the ASHRAE
// fitting loss data.
template <std::size_t N>
struct CorrectionTable {
  std::array<float, N> t;
  std::array<float, N> u;
};
// x = free-area ratio of the screen.
inline constexpr CorrectionTable<11> kScreen{
    {0.30f, 0.40f, 0.50f, 0.55f, 0.60f, 0.65f, 0.70f, 0.75f, 0.80f, 0.90f, 1.0f},
    {6.2f, 3.0f, 1.7f, 1.3f, 0.97f, 0.75f, 0.58f, 0.44f, 0.32f, 0.14f, 0.0f}};
// x = angle, degrees.
inline constexpr CorrectionTable<11> kAngle{
    {0.0f, 20.0f, 30.0f, 45.0f, 60.0f, 75.0f, 90.0f, 110.0f, 130.0f, 150.0f, 180.0f},
    {0.0f, 0.31f, 0.45f, 0.60f, 0.78f, 0.90f, 1.00f, 1.13f, 1.20f, 1.28f, 1.40f}};
// x = Reynolds number / 10 000; the second column on the same breakpoints.
inline constexpr CorrectionTable<9> kReynolds{
    {1.0f, 2.0f, 3.0f, 4.0f, 6.0f, 8.0f, 10.0f, 14.0f, 20.0f},
    {1.40f, 1.26f, 1.19f, 1.14f, 1.09f, 1.06f, 1.04f, 1.00f, 1.00f}};
inline constexpr std::array<float, 9> kReynoldsSecond{2.00f, 1.77f, 1.64f, 1.56f, 1.46f,
                                               1.38f, 1.30f, 1.15f, 1.00f};
// x = aspect ratio.
inline constexpr CorrectionTable<10> kAspect{
    {0.25f, 0.50f, 0.75f, 1.00f, 1.50f, 2.00f, 3.00f, 4.00f, 6.00f, 8.00f},
    {1.10f, 1.07f, 1.04f, 1.00f, 0.95f, 0.90f, 0.83f, 0.78f, 0.72f, 0.70f}};
// x = obstruction ratio.
inline constexpr CorrectionTable<9> kObstruction{
    {0.00f, 0.05f, 0.10f, 0.15f, 0.20f, 0.25f, 0.30f, 0.35f, 0.40f},
    {1.0f, 0.97f, 0.93f, 0.89f, 0.84f, 0.79f, 0.74f, 0.67f, 0.58f}};

// A segment of a breakpoint list and the fraction within it.
struct Position {
  int segment = 1;
  float fraction = 0;
};

inline bool is_round(const SectionGeometry& geometry) { return job::is_round(geometry.DuctShape); }

// P4 of 3.07 picks its table: a whole number, or nothing when it is too large
// to be one.
inline std::optional<int> whole_number(float value) {
  if (!(std::fabs(value) < 1.0e6f)) return std::nullopt;
  return base::round_half_even(value);
}

// One fitting's working values and its computation. Every part returns
// false when the fitting cannot be computed (a missing or damaged table, a
// divisor of 0); the caller then takes its C as 0. Tables finds table s
// (find), its breakpoint lists (list) and the row of values that holds a
// segment (row), as ResolvedTables in ftgcalcs.cpp does. Traced tells
// whether a trace is kept at all: FTGCALCS itself, called for every section
// entered or recomputed, keeps none and spends nothing on it.
template <class Tables, bool Traced = false>
class Fitting {
 public:
  Fitting(Tables& tables, FtgCalcsState& state, const SectionGeometry& geometry,
          const job::FittingSlot& slot, FittingTrace* trace = nullptr)
      : tables_(tables),
        state_(state),
        s_(geometry),
        g_(slot.FittingGroup),
        k_(slot.FittingNumber),
        trace_(trace) {
    P_ = slot.P;
  }

  // The whole computation of the slot: C and Cbr, each rounded as its stored
  // text is (7 significant digits); has_Cbr false when there is none.
  bool compute(float& C, float& Cbr, bool& has_Cbr) {
    derive_values();
    if (!choose_variant()) return false;
    float value = 0;
    if (!compute_table(value)) return false;
    C = base::number_text_value(value);
    Cbr = C;
    has_Cbr = true;
    if (!second_computation_wanted()) {
      if (clear_branch_) {
        Cbr = 0;
        has_Cbr = false;
      }
      return true;
    }
    Pass_ = 1;
    if (!compute_table(value)) return false;
    C = base::number_text_value(value);
    return true;
  }

  // Why the computation failed: FITTINGS.DAT unless one of the engineer's
  // values (or the section's size, value 0) is to blame.
  job::FittingSlot::Why why() const { return why_; }
  int why_value() const { return why_value_; }

 private:
  // A value the computation cannot go on with: n = 1-4, or 0 for the
  // section's own size.
  bool bad_value(int n) {
    why_ = job::FittingSlot::Why::kValueZero;
    why_value_ = n;
    return false;
  }
  std::nullopt_t bad_branch_flow() {
    why_ = job::FittingSlot::Why::kBranchFlow;
    why_value_ = 2;
    return std::nullopt;
  }

  // Values some fittings take from another entry or from the section.
  void derive_values() {
    if (g_ == 1 && (k_ == 2 || k_ == 3)) P_[4] = P_[2];
    if (g_ == 2 && (k_ == 3 || k_ == 4 || k_ == 5 || k_ == 8 || k_ == 9)) P_[4] = P_[1];
    if (g_ == 1 && k_ >= 4 && k_ <= 7) P_[4] = is_round(s_) ? kPi * P_[3] * P_[3] * 0.25f : P_[3];
    if (g_ == 2 && k_ == 10) P_[4] = kPi * P_[1] * P_[1] * 0.25f;
  }

  bool choose_variant() {
    Variant_ = 0;
    Pass_ = 0;
    if (g_ == 2 && k_ == 2 && !is_round(s_)) Variant_ = 1;
    if (g_ == 3 && k_ == 7) {
      // P4 = 1, 2, 3 picks the first, second or third table.
      const auto variant = whole_number(P_[4] - 1.0f);
      if (!variant) return bad_value(4);
      Variant_ = *variant;
    }
    if (g_ == 4 && k_ == 7) {
      // A transition given by its length and its other end: computed as 4.03
      // with the included angle, degrees. 1.13 x sqrt(area) is the diameter
      // of the circle of that area.
      k_ = 3;
      if (P_[1] == 0.0f) return bad_value(1);
      if (is_round(s_)) {
        if (P_[2] < 0.0f) return bad_value(2);
        P_[1] = (360.0f / kPi) * std::atan((s_.D - 1.13f * std::sqrt(P_[2])) / (2.0f * P_[1]));
      } else {
        if (s_.A < 0.0f) return bad_value(0);
        P_[1] = (360.0f / kPi) * std::atan((1.13f * std::sqrt(s_.A) - P_[2]) / (2.0f * P_[1]));
        P_[2] = kPi * P_[2] * P_[2] * 0.25f;
      }
      if (traced())
        trace_->derived.push_back(
            "computed as 4.03 at the included angle theta = " + base::shortest_digits(P_[1]) +
            " deg, other end " + base::shortest_digits(P_[2]));
    }
    if (g_ == 6 && k_ == 34 && s_.Application == job::kAirDistribution) Variant_ = 1;
    return true;
  }

  // The table number s of the fitting, or nothing when the fitting has none.
  std::optional<int> table_number() const {
    if (g_ < 1 || g_ > 7 || k_ < 1) return std::nullopt;
    const int base = kGroupBase[static_cast<std::size_t>(g_)];
    if (g_ == 4 || g_ == 5 || g_ == 7) return base + k_;
    const auto position = [this](const auto& list) -> std::optional<int> {
      if (static_cast<std::size_t>(k_) >= list.size()) return std::nullopt;
      return list[static_cast<std::size_t>(k_)];
    };
    std::optional<int> first;
    if (g_ == 1) first = position(kGroup1Tables);
    if (g_ == 2) first = position(kGroup2Tables);
    if (g_ == 3) first = position(kGroup3Tables);
    if (g_ == 6) first = position(kGroup6Tables);
    if (!first) return std::nullopt;
    return base + *first + Variant_;
  }

  // One computation from the fitting's current table: table number,
  // header, look-up and corrections.
  bool compute_table(float& C) {
    const auto s = table_number();
    if (!s || *s < 1) return false;
    const auto t = tables_.find(*s);
    if (!t) return false;
    const TableHeader& h = t->header;
    CorrectionCode_ = h.CorrectionCode;
    if (traced()) {
      TableStep step;
      step.table = *s;
      step.header_record = t->header_record;
      step.code = h.CorrectionCode;
      trace_->tables.push_back(step);
    }

    Position p1, p2, p3;
    if (!search(h.Axis1Kind, h.Axis1Count, tables_.list(t, 0), p1)) return false;
    if (h.ExtraAxes >= 1 && !search(h.Axis2Kind, h.Axis2Count, tables_.list(t, 1), p2))
      return false;
    if (h.ExtraAxes == 2 && !search(h.Axis3Kind, h.Axis3Count, tables_.list(t, 2), p3))
      return false;

    // Row j (from 1) of plane m, for the segment of the first parameter.
    const auto row = [&](int j, int m) { return along_row(tables_.row(t, j, m, p1.segment), p1); };
    std::optional<float> value;
    if (h.ExtraAxes == 0) {
      value = row(1, 1);
    } else if (h.ExtraAxes == 1) {
      // Rows read in order, so that a trace lists them as they are printed.
      const auto lower = row(p2.segment, 1);
      const auto upper = row(p2.segment + 1, 1);
      value = between(lower, upper, p2);
    } else {
      const auto plane = [&](int m) {
        const auto lower = row(p2.segment, m);
        const auto upper = row(p2.segment + 1, m);
        return between(lower, upper, p2);
      };
      const auto lower = plane(p3.segment);
      const auto upper = plane(p3.segment + 1);
      value = between(lower, upper, p3);
    }
    if (!value) return false;
    C = *value;
    if (traced()) trace_->tables.back().interpolated = C;
    if (!correct(C)) return false;
    if (traced()) trace_->tables.back().value = C;
    return std::isfinite(C);
  }

  // Finds x's segment in the breakpoint list b (nullptr when the file cuts
  // it short); x below the first point takes the first value and x above
  // the last the last value (no extrapolation).
  bool search(int kind, int count, const float* b, Position& position) {
    const auto x = parameter(kind);
    if (!x) return false;
    if (!b) return false;
    position = Position{count - 1, 1.0f};
    for (int j = 1; j <= count; ++j) {
      if (b[j - 1] >= *x) {
        position = j == 1 ? Position{1, 0.0f}
                          : Position{j - 1, (*x - b[j - 2]) / (b[j - 1] - b[j - 2])};
        break;
      }
    }
    last_ = position;
    if (traced()) {
      const auto i = static_cast<std::size_t>(position.segment);
      trace_->tables.back().axes.push_back(AxisStep{kind, *x, count, position.segment, b[i - 1],
                                                    b[i], position.fraction,
                                                    *x<b[0], *x> b[count - 1]});
    }
    return std::isfinite(position.fraction);
  }

  // Values i and i+1 of row v, interpolated; nothing when the file cuts the
  // row short before them.
  std::optional<float> along_row(const float* v, Position p1) const {
    const int i = p1.segment;
    if (!v) return std::nullopt;
    if (traced()) {
      trace_->tables.back().corners.push_back(v[i - 1]);
      trace_->tables.back().corners.push_back(v[i]);
    }
    return v[i - 1] + (v[i] - v[i - 1]) * p1.fraction;
  }

  static std::optional<float> between(std::optional<float> y1, std::optional<float> y2,
                                      Position p) {
    if (!y1 || !y2) return std::nullopt;
    return *y1 + (*y2 - *y1) * p.fraction;
  }

  // x of a parameter kind, or nothing when its formula would divide by 0.
  std::optional<float> parameter(int kind) {
    if (kind < 1 || kind > 45) kind = 1;
    const float P1 = P_[1], P2 = P_[2], P3 = P_[3], P4 = P_[4];
    const float V = s_.V, D = s_.D, H = s_.H, W = s_.W, A = s_.A, Q = s_.Q;
    const bool round = is_round(s_);
    bool zero_divisor = false;
    const auto over = [&zero_divisor](float a, float b) {
      if (b == 0.0f) {
        zero_divisor = true;
        return 0.0f;
      }
      return a / b;
    };
    const auto Dh = [&] { return over(2.0f * W * H, W + H); };
    float x = 0;
    switch (kind) {
      case 1: x = P1; break;
      case 2: x = P2; break;
      case 3: x = P3; break;
      case 4: x = P4; break;
      case 5: x = V; break;
      case 6: x = over(P1, P2); break;
      case 7: x = over(P1, P3); break;
      case 8: x = over(P2, P1); break;
      case 9: x = over(P2, P3); break;
      case 10: x = over(P3, A); break;
      case 11: x = over(P3, Q); break;
      // 576 = 4 x 144: square inches of a circle of diameter P1 to square feet.
      case 12: x = round ? over(576.0f * P2, kPi * V * P1 * P1) : over(144.0f * P2, V * P1); break;
      case 13: x = round ? over(4.0f * P1, kPi * P3 * P3) : over(P1, P3); break;
      case 14: x = over(Q - P4 - P2, P2); break;
      case 15: x = round ? over(kPi * P1 * P1, 4.0f * A) : over(P1, A); break;
      case 16: x = over(kPi * P3 * P3, 4.0f * A); break;
      case 17: x = over(144.0f * P3, V * P1 * P2); break;
      // The branch flow P2 is part of the section's air flow Q.
      case 18:
        if (P2 >= Q) return bad_branch_flow();
        x = over(P2, Q - P2);
        break;
      case 19:
        if (P2 > Q) return bad_branch_flow();
        x = over(P2, Q);
        break;
      case 20: x = over(P4, Q); break;
      case 21: x = over(P1, D); break;
      case 22: x = over(P1, A); break;
      case 23: x = round ? over(P2, D) : over(P2, Dh()); break;
      case 24: x = over(P1, V); break;
      case 25: x = round ? over(kPi * P1 * P1, 4.0f * A) : over(P2, A); break;
      case 26: x = P2 == H ? over(P2, W) : over(P2, H); break;
      case 27: x = P2 == W ? over(H, P2) : over(W, P2); break;
      case 28: x = P3 == W ? over(P3, H) : over(P3, W); break;
      case 29: x = P3 == W ? over(H, P3) : over(W, P3); break;
      case 30: x = P1 == W ? over(H, P1) : over(W, P1); break;
      case 31: x = over(P1 * P2, A); break;
      case 32: x = over(576.0f * P2, kPi * V * P1 * P1); break;
      case 33: x = over(kPi * P2 * P2, 4.0f * A); break;
      case 34: x = round ? over(kPi * Q * P2 * P2, 4.0f * A * P3) : over(Q * P2, A * P3); break;
      case 35: x = over(P2, A); break;
      case 36:
        if (P2 > Q) return bad_branch_flow();
        x = over(144.0f * (Q - P2), A * V);
        break;
      // The Reynolds number (D in inches, V in fpm) / 10 000.
      case 37: x = 8.56f * V * D / 10000.0f; break;
      case 38: x = over(P1, Dh()); break;
      case 39:
        if (P2 > Q) return bad_branch_flow();
        if (P3 == 0.0f)
          x = over(144.0f * (Q - P2), A * V);
        else if (round)
          x = over(576.0f * (Q - P2), kPi * V * P3 * P3);
        else
          x = over(144.0f * (Q - P2), V * P3);
        break;
      case 40: x = P1; break;
      case 41: x = round ? over(P1, D) : over(P1, Dh()); break;
      case 42: x = over(P2 * P3, 2.0f * (W + H)); break;
      case 43: x = s_.Application == job::kAirDistribution ? 1.0f : 2.0f; break;
      case 44: x = Pass_ == 1 ? 2.0f : 1.0f; break;
      case 45: x = over(P1, Q); break;
      default: x = P1; break;
    }
    if (zero_divisor) {
      bad_value(zero_divisor_value(kind));
      return std::nullopt;
    }
    if (!std::isfinite(x)) return std::nullopt;
    if (kind == 41) state_.OpeningRatio = x;
    return x;
  }

  // Which of the engineer's values a kind divides by, when one of them is
  // 0; 0 when only the section's size can be (its area, sides, velocity).
  int zero_divisor_value(int kind) const {
    const auto first_zero = [this](std::initializer_list<int> values) {
      for (const int n : values)
        if (P_[static_cast<std::size_t>(n)] == 0.0f) return n;
      return 0;
    };
    switch (kind) {
      case 6: case 14: case 27: return first_zero({2});
      case 7: case 9: case 13: case 29: case 34: return first_zero({3});
      case 8: case 12: case 30: case 32: return first_zero({1});
      case 17: return first_zero({1, 2});
      default: return 0;
    }
  }

  // Look-up of x in a correction table; the position found becomes the last
  // position.
  template <std::size_t N>
  float look_up(const CorrectionTable<N>& table, float x, CorrectionKind kind) {
    last_ = Position{static_cast<int>(N) - 1, 1.0f};
    for (std::size_t j = 0; j < N; ++j) {
      if (table.t[j] >= x) {
        last_ = j == 0 ? Position{1, 0.0f}
                       : Position{static_cast<int>(j),
                                  (x - table.t[j - 1]) / (table.t[j] - table.t[j - 1])};
        break;
      }
    }
    const float value = interpolate(table.u, last_);
    if (traced()) {
      const auto i = static_cast<std::size_t>(last_.segment);
      trace_->tables.back().corrections.push_back(
          CorrectionStep{kind, x, table.t[i - 1], table.t[i], last_.fraction, value});
    }
    return value;
  }

  template <std::size_t N>
  static float interpolate(const std::array<float, N>& u, Position p) {
    const auto i = static_cast<std::size_t>(p.segment);
    return u[i - 1] + (u[i] - u[i - 1]) * p.fraction;
  }

  // The built-in corrections on the interpolated C, in their fixed order.
  bool correct(float& C) {
    const int code = CorrectionCode_;
    float Cs = 0;
    float AngleFactor = 1, ReynoldsFactor = 1, ShapeFactor = 1;
    const float P1 = P_[1], P2 = P_[2], P3 = P_[3], P4 = P_[4], P5 = P_[5];
    const auto apply = [&] {
      C = C * AngleFactor * ReynoldsFactor * ShapeFactor;
      return true;
    };

    // Screen in the fitting, by its free-area ratio.
    if (P5 > 0.0f) {
      Cs = look_up(kScreen, P5, CorrectionKind::kScreen);
      if (code == 7) C = 1.0f + Cs;
      if (code == 8) C = state_.OpeningRatio <= 0.05f ? 1.0f + Cs : C + Cs;
      if (code == 9) {
        if (P4 == 0.0f) return bad_value(4);
        const float area_ratio = s_.A / P4;
        C = C + Cs * (area_ratio * area_ratio);
      }
      if (code == 10) C = C + Cs;
    }
    // Angle of the fitting, degrees, in P2.
    if ((code == 1 || code == 11) && P2 != 90.0f) {
      AngleFactor = look_up(kAngle, P2, CorrectionKind::kAngle);
    } else if (code == 1) {
      return apply();
    }
    // Reynolds number / 10 000 (D in inches, V in fpm).
    if (code == 2 || code == 11 || code == 15) {
      ReynoldsFactor =
          look_up(kReynolds, 8.56f * s_.D * s_.V / 10000.0f, CorrectionKind::kReynolds);
      if (code == 2) return apply();
    }
    if (g_ == 3 && (k_ == 11 || k_ == 12)) {
      // Aspect ratio of the fitting against the section's wide side.
      float x = 0;
      if (P2 == s_.H) {
        if (P2 == 0.0f) return bad_value(2);
        x = s_.W / P2;
      } else {
        if (s_.W == 0.0f) return bad_value(0);
        x = P2 / s_.W;
      }
      ShapeFactor = look_up(kAspect, x, CorrectionKind::kAspect);
    }
    if (g_ == 3 && k_ == 5) {
      // The second Reynolds column at the last look-up's position, reached
      // gradually as P3 / P1 goes from 0.5 to 0.75.
      if (last_.segment < 1 || last_.segment >= static_cast<int>(kReynoldsSecond.size()))
        return false;
      if (P1 == 0.0f) return bad_value(1);
      const float Z = interpolate(kReynoldsSecond, last_);
      const float r = P3 / P1;
      if (r <= 0.75f)
        ReynoldsFactor = ReynoldsFactor + (Z - ReynoldsFactor) * (1.333333f * r - 0.6666667f);
      else
        ReynoldsFactor = Z;
      if (traced())
        trace_->tables.back().corrections.push_back(
            CorrectionStep{CorrectionKind::kReynoldsSecond, r, 0.5f, 0.75f,
                           std::clamp(1.333333f * r - 0.6666667f, 0.0f, 1.0f), ReynoldsFactor});
    }
    if (g_ == 7 && k_ == 10) {
      if (P4 == 0.0f) return bad_value(4);
      ShapeFactor = look_up(kObstruction, P3 / P4, CorrectionKind::kObstruction);
    }
    return apply();
  }

  // After the first computation: whether the fitting is computed a
  // second time (and with which values and table); clear_branch_ tells a
  // fitting without a branch coefficient.
  bool second_computation_wanted() {
    if (g_ == 6 && (k_ == 33 || k_ == 34) && P_[3] != 0.0f) {
      // The second branch of the junction, by its own flow.
      P_[1] = P_[3];
      P_[2] = s_.Q - P_[2];
      P_[3] = 0;
      if (Variant_ == 0) return true;
    }
    if (g_ == 6 && is_two_table_junction(k_)) {
      if (Variant_ == 0) {
        Variant_ = 1;
        return true;
      }
      clear_branch_ = true;
      return false;
    }
    if (CorrectionCode_ >= 3 && CorrectionCode_ <= 6) {
      // The main coefficient comes from the second table of 6.03, 6.22,
      // 6.23 or 6.32 (in the fitting's own group).
      constexpr std::array<int, 4> borrowed{3, 22, 23, 32};
      k_ = borrowed[static_cast<std::size_t>(CorrectionCode_ - 3)];
      Variant_ = 1;
      return true;
    }
    if (g_ == 6 && k_ == 1) return true;
    clear_branch_ = true;
    return false;
  }

  // Group-6 junctions whose branch and main coefficients have two tables.
  static bool is_two_table_junction(int k) {
    constexpr std::array<int, 12> numbers{2, 3, 4, 5, 6, 17, 22, 23, 24, 32, 35, 36};
    return std::find(numbers.begin(), numbers.end(), k) != numbers.end();
  }

  Tables& tables_;
  FtgCalcsState& state_;
  const SectionGeometry& s_;
  int g_, k_;
  std::array<float, 6> P_{};  // P1-P5 at 1-5
  int Variant_ = 0;
  int Pass_ = 0;
  int CorrectionCode_ = 0;
  Position last_;
  bool clear_branch_ = false;
  job::FittingSlot::Why why_ = job::FittingSlot::Why::kData;
  int why_value_ = 0;
  bool traced() const { return Traced && trace_ != nullptr; }

  FittingTrace* trace_;
};

// FTGCALCS over the given tables.
template <class Tables>
FittingSums compute_section(Tables& tables, FtgCalcsState& state, job::Section& section,
                            const SectionGeometry& geometry) {
  auto& slots = section.fittings;
  for (int n = 1; n <= job::kMaxFittings; ++n) {
    job::FittingSlot& slot = slots[static_cast<std::size_t>(n)];
    if (slot.FittingGroup == 0 || slot.FittingNumber == 0) continue;
    Fitting<Tables> fitting(tables, state, geometry, slot);
    slot.not_computed = !fitting.compute(slot.C, slot.Cbr, slot.has_Cbr);
    slot.not_computed_why = slot.not_computed ? fitting.why() : job::FittingSlot::Why::kData;
    slot.not_computed_value = slot.not_computed ? fitting.why_value() : 0;
    if (slot.not_computed) {
      slot.C = 0;
      slot.Cbr = 0;
      slot.has_Cbr = false;
    }
  }

  // With a junction in the section, every other fitting adds its C to the
  // branch as well.
  bool any_branch = false;
  for (int n = 1; n <= job::kMaxFittings; ++n)
    if (slots[static_cast<std::size_t>(n)].Cbr != 0.0f) any_branch = true;
  for (int n = 1; n <= job::kMaxFittings; ++n) {
    job::FittingSlot& slot = slots[static_cast<std::size_t>(n)];
    if (any_branch && slot.Cbr == 0.0f) {
      slot.Cbr = slot.C;
      slot.has_Cbr = true;
    }
  }
  return coefficient_sums(section);
}

}  // namespace qavo::fittings::detail
