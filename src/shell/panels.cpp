#include "shell/panels.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/constants.h"
#include "base/numbers.h"
#include "base/templates.h"
#include "platform/cp437.h"
#include "platform/keys.h"
#include "shell/screen_ops.h"

namespace qavo::shell {

namespace {

// A panel value: the shortest decimal text with at most `decimals`
// decimals, no blanks around it, in at most `room` characters (fewer
// decimals, or nines, where it would run into what stands after it).
std::string value_text(float value, int room, int decimals) {
  return base::trim_left(base::fitted_number(value, room, decimals, true));
}

// A coefficient of the fittings panel as "#.##" shows it, in its 4 columns.
std::string coefficient_text(float value) { return base::fitted_number(value, 4, 2); }

// The n characters at position p (from 1) of text, as far as text goes.
std::string mid(const std::string& text, int p, int n) {
  if (p < 1 || p > static_cast<int>(text.size())) return "";
  return text.substr(static_cast<std::size_t>(p - 1), static_cast<std::size_t>(n));
}

}  // namespace

namespace {

// What the Current Status panel prints after clearing its rows, in order.
struct PanelText {
  int row;
  int col;
  std::string text;
  std::uint8_t attr;
};

bool same_values(const StatusValues& a, const StatusValues& b) {
  return a.units == b.units && a.SizingMethod == b.SizingMethod && a.DuctShape == b.DuctShape &&
         a.DesignVelocity == b.DesignVelocity && a.DesignFrictionRate == b.DesignFrictionRate &&
         a.DesignPressureDrop == b.DesignPressureDrop && a.ActualVelocity == b.ActualVelocity &&
         a.SizeA == b.SizeA && a.SizeB == b.SizeB && a.ActualFrictionRate == b.ActualFrictionRate &&
         a.MainPressureDrop == b.MainPressureDrop && a.BranchPressureDrop == b.BranchPressureDrop &&
         a.PathPressureDrop == b.PathPressureDrop;
}

std::vector<PanelText> status_panel_texts(const StatusValues& v, std::uint8_t normal,
                                          std::uint8_t highlight) {
  std::vector<PanelText> texts;
  texts.reserve(24);
  const int method = v.SizingMethod;
  const int shape = v.DuctShape;
  auto label = [&](int row, int col, std::string text) {
    texts.push_back({row, col, std::move(text), normal});
  };
  auto value = [&](int row, int col, std::string text) {
    texts.push_back({row, col, std::move(text), highlight});
  };

  label(20, 2, std::string(78, platform::kHorizontalLine));
  label(21, 4, "Current Status:-" + std::string(60, ' '));

  label(22, 3, "Meth=");
  value(22, 8, mid("Const.VelEq.Frict.Stat.Reg.", 9 * method - 8, 9));
  label(22, 17, "   Des." + mid("Pr.Dr.Fr.Rt.Vel.", (4 - method) * 6 - 5, 6) + "=");
  float design = v.DesignPressureDrop;
  if (method == 1) design = v.DesignVelocity;
  if (method == 2) design = v.DesignFrictionRate;
  // A metric job's values keep the decimals its units need: m/s to the
  // hundredth, mm to the tenth, Pa to the tenth.
  const bool metric = base::is_metric(v.units);
  value(22, 31, value_text(design, 5, 3));
  label(22, 36, "    Act.Vel.=");
  value(22, 49, value_text(v.ActualVelocity, 6, metric ? 2 : 0));

  const int s = shape == 1 ? 56 : 55;
  label(22, s, "Shape=");
  value(22, s + 6, base::trim(mid("RoundRect Oval", 5 * shape - 4, 5)));
  if (shape == 1) {
    label(22, s + 11, "   Dia=");
    value(22, s + 18, value_text(v.SizeA, 6, metric ? 1 : 2));
  } else {
    // Both sides with as many decimals as fit before the frame (column 80);
    // a long size takes the blanks before its label.
    std::string size;
    for (int decimals = 2; decimals >= 0; --decimals) {
      size = value_text(v.SizeA, 9, decimals) + "x" + value_text(v.SizeB, 9, decimals);
      if (size.size() <= 9) break;
    }
    if (size.size() <= 6) {
      label(22, s + 11, "   Size=");
      value(22, s + 19, size);
    } else {
      label(22, s + 11, "Size=   ");
      value(22, s + 16, size.substr(0, 9));
    }
  }

  // The velocity pressure by the engine's formula, from fpm to in. water.
  const float V = base::to_engine(base::Quantity::kVelocity, v.ActualVelocity, v.units);
  const float velocity_pressure =
      base::from_engine(base::Quantity::kPressure, V * V * base::kVelocityPressurePerV2, v.units);
  const int pressure_decimals = metric ? 1 : 2;
  label(23, 3, "Act.Fr.Rt.=");
  value(23, 14, value_text(v.ActualFrictionRate, 6, 2));
  label(23, 20, "V.Pr.=");
  value(23, 26, value_text(velocity_pressure, 6, pressure_decimals));
  label(23, 32, "M.Pr.Dr.=");
  value(23, 41, value_text(v.MainPressureDrop, 6, pressure_decimals));
  if (v.BranchPressureDrop != 0.0f) {
    label(23, 47, "Br.Pr.Dr.=");
    value(23, 57, value_text(v.BranchPressureDrop, 6, pressure_decimals));
  }
  label(23, 63, "Path Pr.Dr.=");
  value(23, 75, value_text(v.PathPressureDrop, 5, pressure_decimals));
  return texts;
}

}  // namespace

namespace {

// The cells the Current Status panel writes: row 20 from column 2, row 21
// from column 4 and the cleared rows 22-23 from column 2, all up to column 79.
constexpr int kStatusTop = 20, kStatusBottom = 23, kStatusLastCol = 79;
constexpr int status_first_col(int row) { return row == 21 ? 4 : 2; }

// Whether every text stays inside those cells: only then do the cells alone
// make the panel again.
bool inside_status_cells(const std::vector<PanelText>& texts) {
  return std::all_of(texts.begin(), texts.end(), [](const PanelText& t) {
    return t.row >= kStatusTop && t.row <= kStatusBottom && t.col >= status_first_col(t.row) &&
           t.col + static_cast<int>(t.text.size()) - 1 <= kStatusLastCol;
  });
}

}  // namespace

void show_status_panel(SharedContext& ctx, const StatusValues& v) {
  if (v.DuctShape == 0 || v.SizingMethod == 0) return;
  // Entry shows the panel again after every screen, mostly with the values
  // it already shows: their texts are made once for those values, and the
  // cells they make are copied back whole.
  static StatusValues shown;
  static std::uint8_t shown_normal = 0, shown_highlight = 0;
  static std::vector<PanelText> texts;
  static bool cells_kept = false;
  static std::array<platform::Cell, (kStatusBottom - kStatusTop + 1) * platform::kScreenCols> cells;
  if (texts.empty() || !same_values(v, shown) || ctx.AttrNormal != shown_normal ||
      ctx.AttrHighlight != shown_highlight) {
    texts = status_panel_texts(v, ctx.AttrNormal, ctx.AttrHighlight);
    shown = v;
    shown_normal = ctx.AttrNormal;
    shown_highlight = ctx.AttrHighlight;
    cells_kept = false;
  }
  platform::Screen& screen = ctx.screen();
  auto row_cells = [](int row) {
    return static_cast<std::size_t>((row - kStatusTop) * platform::kScreenCols);
  };
  if (cells_kept) {
    for (int row = kStatusTop; row <= kStatusBottom; ++row) {
      const int first = status_first_col(row);
      std::copy_n(cells.begin() + static_cast<std::ptrdiff_t>(row_cells(row) + first - 1),
                  kStatusLastCol - first + 1, &screen.at(row, first));
    }
    ctx.Attr = ctx.AttrNormal;
    return;
  }
  ctx.Attr = ctx.AttrNormal;
  clear_area(ctx, 22, 23, 2, 78);
  for (const PanelText& t : texts) print_attr(ctx, t.row, t.col, t.text, t.attr);
  ctx.Attr = ctx.AttrNormal;
  if (inside_status_cells(texts)) {
    std::copy_n(&screen.at(kStatusTop, 1), cells.size(), cells.begin());
    cells_kept = true;
  }
}

namespace {

// The framed panel: rows 13-21, columns 48-79.
constexpr int kFittingsTop = 13, kFittingsBottom = 21, kFittingsLeft = 48, kFittingsRight = 79;
constexpr int kFittingsCols = kFittingsRight - kFittingsLeft + 1;

bool same_bits(float a, float b) {
  return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

bool same_slots(const std::array<FittingPanelSlot, 7>& a,
                const std::array<FittingPanelSlot, 7>& b) {
  for (std::size_t i = 1; i < a.size(); ++i)
    if (a[i].FittingGroup != b[i].FittingGroup || a[i].FittingNumber != b[i].FittingNumber ||
        !same_bits(a[i].CMain, b[i].CMain) || !same_bits(a[i].CBranch, b[i].CBranch))
      return false;
  return true;
}

struct FittingsPanelCells {
  std::array<FittingPanelSlot, 7> slots;
  std::uint8_t normal = 0, highlight = 0;
  std::array<platform::Cell, (kFittingsBottom - kFittingsTop + 1) * kFittingsCols> cells;
};

}  // namespace

void show_fittings_panel(SharedContext& ctx, const std::array<FittingPanelSlot, 7>& slots) {
  ctx.Attr = ctx.AttrNormal;
  platform::Screen& screen = ctx.screen();
  // Entry shows the panel after every section, mostly with the fittings it
  // shows already: a panel whose texts stay inside its frame is kept as the
  // cells it made and copied back.
  static std::optional<FittingsPanelCells> kept;
  if (kept && kept->normal == ctx.AttrNormal && kept->highlight == ctx.AttrHighlight &&
      same_slots(kept->slots, slots)) {
    for (int row = kFittingsTop; row <= kFittingsBottom; ++row)
      std::copy_n(kept->cells.begin() + (row - kFittingsTop) * kFittingsCols, kFittingsCols,
                  &screen.at(row, kFittingsLeft));
    return;
  }
  bool inside = true;
  // The inside blanked, the border drawn over: every cell of the panel is set.
  clear_area(ctx, kFittingsTop + 1, kFittingsBottom - 1, kFittingsLeft + 1, kFittingsCols - 2);
  draw_frame(screen, Rect{kFittingsTop, kFittingsLeft, kFittingsBottom, kFittingsRight}, 1,
             ctx.AttrNormal);
  print_attr(ctx, 14, 57, "ASHRAE Fittings", ctx.AttrNormal);
  for (int i = 1; i <= 6; ++i) {
    const FittingPanelSlot& slot = slots[static_cast<std::size_t>(i)];
    const int row = 14 + i;
    int col = 50;
    auto put = [&](const std::string& text, std::uint8_t attr) {
      print_attr(ctx, row, col, text, attr);
      col += static_cast<int>(text.size());
      if (col > kFittingsRight) inside = false;
    };
    put(std::to_string(i) + ".", ctx.AttrNormal);
    const float number =
        static_cast<float>(slot.FittingGroup) + static_cast<float>(slot.FittingNumber) / 100.0f;
    if (slot.FittingGroup == 6) {
      put(" Type ", ctx.AttrNormal);
      put(base::fill_template("#.##", {number}), ctx.AttrHighlight);
      put(" Cm=", ctx.AttrNormal);
      put(coefficient_text(slot.CMain), ctx.AttrHighlight);
      put(" Cbr=", ctx.AttrNormal);
      put(coefficient_text(slot.CBranch), ctx.AttrHighlight);
    } else if (slot.FittingGroup > 0) {
      put(" Type ", ctx.AttrNormal);
      put(base::fill_template("#.##", {number}), ctx.AttrHighlight);
      put("      C=", ctx.AttrNormal);
      put(coefficient_text(slot.CMain) + "     ", ctx.AttrHighlight);
    } else {
      put("         not used", ctx.AttrNormal);
    }
  }
  if (!inside) {
    kept.reset();
    return;
  }
  kept = FittingsPanelCells{slots, ctx.AttrNormal, ctx.AttrHighlight, {}};
  for (int row = kFittingsTop; row <= kFittingsBottom; ++row)
    std::copy_n(&screen.at(row, kFittingsLeft), kFittingsCols,
                kept->cells.begin() + (row - kFittingsTop) * kFittingsCols);
}

std::string with_f7(const std::string& key_set) {
  std::string set = key_set;
  set.resize(static_cast<std::size_t>(kKeyF7 - 1), '\x1b');
  return set + static_cast<char>(platform::scan::F7);
}

bool has_f7(const std::string& key_set) {
  return key_set.size() >= static_cast<std::size_t>(kKeyF7) &&
         static_cast<std::uint8_t>(key_set[kKeyF7 - 1]) == platform::scan::F7;
}

namespace {

// The legend fills columns 8-79 of row 25 and nothing else, and it follows
// from these alone; every field redraws it, so each legend drawn is kept.
constexpr int kLegendRow = 25, kLegendCol = 8, kLegendCells = 72;

struct LegendKey {
  int method = 0;  // the sizing method of a full set, else 0
  bool f2 = false, f7 = false;
  std::uint8_t normal = 0, prompt = 0, method_attr = 0, highlight = 0;
  bool operator==(const LegendKey&) const = default;
};

struct LegendCells {
  LegendKey key;
  std::array<platform::Cell, kLegendCells> cells;
};

void draw_key_legend(SharedContext& ctx, const LegendKey& key) {
  // Columns 8-79 are blanked first, so nothing of an earlier legend stays
  // between the labels; this also removes the F2 legend, drawn again below
  // when it is on.
  print_attr(ctx, kLegendRow, kLegendCol, std::string(kLegendCells, ' '), key.normal);
  if (key.method > 0) {
    print_attr(ctx, 25, 18, "To Change:-", key.prompt);
    print_attr(ctx, 25, 30, "F3=           F4=      F5=          F6=", key.prompt);
    print_attr(ctx, 25, 33, "Des Method", key.method_attr);
    print_attr(ctx, 25, 47, "Shape", key.highlight);
    print_attr(ctx, 25, 56, "Roughness", key.highlight);
    print_attr(ctx, 25, 69, mid("DesVelocityDesFricRateDesPresDrop", 11 * key.method - 10, 11),
               key.highlight);
  }
  if (key.f2) {
    print_attr(ctx, 25, 9, "F2=", key.normal);
    print_attr(ctx, 25, 12, "Ftgs", key.highlight);
  } else if (key.f7) {
    // F2's place is free while F2 is off.
    print_attr(ctx, 25, 9, "F7=", key.normal);
    print_attr(ctx, 25, 12, "Calcs", key.highlight);
  }
}

}  // namespace

void show_key_legend(SharedContext& ctx, int SizingMethod) {
  const std::string& set = ctx.KeySet;
  // A set that adds F7 to the full one keeps its legend.
  const bool full = set.size() >= ctx.KeySetFull.size() &&
                    set.compare(0, ctx.KeySetFull.size(), ctx.KeySetFull) == 0;
  LegendKey key;
  key.method = full && SizingMethod > 0 ? SizingMethod : 0;
  key.f2 = set.size() >= 7 && set[6] == '<';
  key.f7 = !key.f2 && has_f7(set);
  key.normal = ctx.AttrNormal;
  key.prompt = ctx.AttrPrompt;
  key.method_attr = attribute_of(ctx.HighlightFg, ctx.PromptBg);
  key.highlight = ctx.AttrHighlight;
  platform::Cell* row = &ctx.screen().at(kLegendRow, kLegendCol);
  static std::vector<LegendCells> drawn;
  for (const LegendCells& legend : drawn) {
    if (legend.key == key) {
      std::copy(legend.cells.begin(), legend.cells.end(), row);
      return;
    }
  }
  draw_key_legend(ctx, key);
  if (drawn.size() < 16) {
    LegendCells legend{key, {}};
    std::copy(row, row + kLegendCells, legend.cells.begin());
    drawn.push_back(legend);
  }
}

void use_key_set(SharedContext& ctx, const std::string& key_set, int SizingMethod) {
  ctx.KeySet = key_set;
  show_key_legend(ctx, SizingMethod);
}

}  // namespace qavo::shell
