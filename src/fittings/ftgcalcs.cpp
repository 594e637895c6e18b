// FTGCALCS: the computation itself is in ftgcalcs_fitting.h, over the
// tables FittingsData resolved at load.
#include "fittings/ftgcalcs.h"

#include "fittings/ftgcalcs_fitting.h"

namespace qavo::fittings {

namespace {

// In this file only, so that the computation's parts, each called from one
// place, are inlined into FTGCALCS as the compiler does for local functions.
// The tables as FittingsData resolved them at load.
class ResolvedTables {
 public:
  explicit ResolvedTables(const FittingsData& data) : data_(data) {}

  // Table s, or nullptr when the file has none.
  const TableLayout* find(int s) {
    if (const TableLayout* t = data_.table(s)) return t;
    if (s <= data_.tables_resolved()) return nullptr;
    beyond_ = data_.layout_of(s);
    return beyond_.present ? &beyond_ : nullptr;
  }
  // Breakpoint list axis (0-2), or nullptr when the file cuts it short.
  const float* list(const TableLayout* t, int axis) const {
    const int at = t->lists[static_cast<std::size_t>(axis)];
    return at < 0 ? nullptr : data_.singles_at(at);
  }
  // Row j of plane m (each from 1), or nullptr when the file cuts it short
  // before the values of segment i.
  const float* row(const TableLayout* t, int j, int m, int i) const {
    const TableHeader& h = t->header;
    const int r = ((m - 1) * h.Axis2Count + j - 1) * FittingsData::records_of(h.Axis1Count);
    if (r + i / 12 >= t->row_records) return nullptr;
    return data_.singles_at(t->rows + r * FittingsData::kSingles);
  }

 private:
  const FittingsData& data_;
  TableLayout beyond_;
};

}  // namespace

FittingSums FTGCALCS(const FittingsData& data, FtgCalcsState& state, job::Section& section,
                     const SectionGeometry& geometry) {
  ResolvedTables tables(data);
  return detail::compute_section(tables, state, section, geometry);
}

std::vector<FittingTrace> explain_fittings(const FittingsData& data, FtgCalcsState state,
                                           const job::Section& section,
                                           const SectionGeometry& geometry) {
  std::vector<FittingTrace> traces;
  ResolvedTables tables(data);
  bool any_branch = false;
  for (int n = 1; n <= job::kMaxFittings; ++n) {
    const job::FittingSlot& slot = section.fittings[static_cast<std::size_t>(n)];
    if (slot.FittingGroup == 0 || slot.FittingNumber == 0) continue;
    FittingTrace trace;
    trace.group = slot.FittingGroup;
    trace.number = slot.FittingNumber;
    detail::Fitting<ResolvedTables, true> fitting(tables, state, geometry, slot, &trace);
    trace.computed = fitting.compute(trace.C, trace.Cbr, trace.has_Cbr);
    if (!trace.computed) {
      trace.C = trace.Cbr = 0;
      trace.has_Cbr = false;
    }
    if (trace.Cbr != 0.0f) any_branch = true;
    traces.push_back(std::move(trace));
  }
  for (FittingTrace& trace : traces) {
    if (any_branch && trace.Cbr == 0.0f) {
      trace.Cbr = trace.C;
      trace.has_Cbr = true;
      trace.Cbr_is_C = true;
    }
  }
  return traces;
}

FittingSums coefficient_sums(const job::Section& section) {
  FittingSums sums;
  for (int n = 1; n <= job::kMaxFittings; ++n) {
    const job::FittingSlot& slot = section.fittings[static_cast<std::size_t>(n)];
    // Each sum by its own coefficient: a converging junction's main C is
    // often below 0 while its branch still loses.
    if (slot.C > 0.0f) sums.MainCSum = sums.MainCSum + slot.C;
    if (slot.Cbr > 0.0f) sums.BranchCSum = sums.BranchCSum + slot.Cbr;
  }
  return sums;
}

}  // namespace qavo::fittings
