// The Current Status panel, the ASHRAE Fittings panel and the key legend.
#include "shell/panels.h"

#include <gtest/gtest.h>

#include "base/numbers.h"
#include "shell/screen_ops.h"
#include "shell/shell_fixture.h"

namespace qavo::shell {
namespace {

using testing::ScriptedMachine;
using testing::text_at;

StatusValues rectangular_12_by_24() {
  StatusValues v;
  v.SizingMethod = 2;
  v.DuctShape = 2;
  v.DesignFrictionRate = 0.0814f;
  v.ActualVelocity = 1000.4f;
  v.SizeA = 12;
  v.SizeB = 24;
  v.ActualFrictionRate = 0.0949f;
  v.MainPressureDrop = 0.0449f;
  v.PathPressureDrop = 1.234f;
  return v;
}

TEST(StatusPanel, RectangularSectionWithoutBranchDrop) {
  ScriptedMachine m;
  SharedContext& ctx = *m.ctx;
  show_status_panel(ctx, rectangular_12_by_24());
  const platform::Screen& s = ctx.screen();
  EXPECT_EQ(s.at(20, 2).ch, 196);
  EXPECT_EQ(s.at(20, 79).ch, 196);
  EXPECT_EQ(text_at(s, 21, 4, 16), "Current Status:-");
  // Narrow side first; friction rate to 3 decimals, velocity to a whole fpm.
  EXPECT_EQ(text_at(s, 22, 3, 77),
            "Meth=Eq.Frict.   Des.Fr.Rt.=.081     Act.Vel.=1000  Shape=Rect    Size=12x24 ");
  EXPECT_EQ(text_at(s, 23, 3, 77),
            "Act.Fr.Rt.=.09   V.Pr.=.06   M.Pr.Dr.=.04" + std::string(19, ' ') + "Path Pr.Dr.=1.23 ");
  EXPECT_EQ(text_at(s, 23, 47, 16), std::string(16, ' ')) << "no branch drop, no branch label";
  EXPECT_EQ(s.at(22, 8).attr, ctx.AttrHighlight) << "values highlighted";
  EXPECT_EQ(s.at(22, 3).attr, ctx.AttrNormal) << "labels normal";
}

TEST(StatusPanel, MethodsShapesAndBranch) {
  struct Case {
    int method, shape;
    float branch;
    int row, col;
    const char* text;
  };
  const Case cases[] = {
      {1, 1, 0, 22, 17, "   Des.Vel.=  1500"},
      {3, 1, 0, 22, 17, "   Des.Pr.Dr.=.25"},
      {1, 1, 0, 22, 56, "Shape=Round   Dia=13.54"},
      {1, 3, 0, 22, 55, "Shape=Oval    Size=12x24"},
      {2, 2, 0.456f, 23, 47, "Br.Pr.Dr.=.46"},
      // A branch drop too small for two decimals still has a branch: the
      // label stays, with the value it rounds to, never an exponent.
      {2, 2, 0.004f, 23, 47, "Br.Pr.Dr.=0     "},
      {2, 2, 0.00004f, 23, 47, "Br.Pr.Dr.=0     "},
  };
  for (const Case& c : cases) {
    ScriptedMachine m;
    StatusValues v = rectangular_12_by_24();
    v.SizingMethod = c.method;
    v.DuctShape = c.shape;
    v.DesignVelocity = 1500;
    v.DesignPressureDrop = 0.25f;
    if (c.shape == 1) v.SizeA = 13.5449f;
    v.BranchPressureDrop = c.branch;
    show_status_panel(*m.ctx, v);
    EXPECT_EQ(text_at(m.ctx->screen(), c.row, c.col, static_cast<int>(std::string(c.text).size())),
              c.text);
  }
}

// The panel drawn again: over whatever covered it, and with the values it
// is given now, in every attribute, as a first drawing of them shows it.
TEST(StatusPanel, DrawnAgainAsAFirstDrawing) {
  const auto drawn_once = [](const StatusValues& v, std::uint8_t highlight) {
    ScriptedMachine fresh;
    fresh.ctx->AttrHighlight = highlight;
    // Other values first, so that nothing of an earlier drawing is reused.
    StatusValues other_values = v;
    other_values.PathPressureDrop = 9.99f;
    show_status_panel(*fresh.ctx, other_values);
    show_status_panel(*fresh.ctx, v);
    return fresh.ctx->screen().dump_text() + fresh.ctx->screen().dump_attrs();
  };
  ScriptedMachine m;
  SharedContext& ctx = *m.ctx;
  const StatusValues a = rectangular_12_by_24();
  StatusValues b = a;
  b.PathPressureDrop = 2.5f;
  b.BranchPressureDrop = 0.75f;
  const std::uint8_t highlight = ctx.AttrHighlight;
  const std::uint8_t other = static_cast<std::uint8_t>(highlight ^ 0x08);
  const struct {
    StatusValues v;
    std::uint8_t highlight;
  } draws[] = {{a, highlight}, {a, highlight}, {b, highlight}, {a, highlight}, {a, other}};
  for (const auto& d : draws) {
    // A box over the panel in between.
    print_attr(ctx, 21, 4, std::string(70, 'X'), ctx.AttrNormal);
    print_attr(ctx, 23, 10, std::string(60, 'Y'), ctx.AttrNormal);
    ctx.AttrHighlight = d.highlight;
    show_status_panel(ctx, d.v);
    EXPECT_EQ(ctx.screen().dump_text() + ctx.screen().dump_attrs(), drawn_once(d.v, d.highlight))
        << d.v.PathPressureDrop << " " << int(d.highlight);
  }
}

TEST(StatusPanel, NothingWithoutMethodOrShape) {
  for (auto [method, shape] : {std::pair{0, 1}, std::pair{1, 0}}) {
    ScriptedMachine m;
    const std::string before = m.ctx->screen().dump_text();
    StatusValues v = rectangular_12_by_24();
    v.SizingMethod = method;
    v.DuctShape = shape;
    show_status_panel(*m.ctx, v);
    EXPECT_EQ(m.ctx->screen().dump_text(), before);
  }
}

TEST(FittingsPanel, SlotsByGroup) {
  ScriptedMachine m;
  std::array<FittingPanelSlot, 7> slots{};
  slots[1] = {6, 4, 0.25f, 1.2f};
  slots[2] = {3, 2, 0.5f, 0};
  show_fittings_panel(*m.ctx, slots);
  const platform::Screen& s = m.ctx->screen();
  EXPECT_EQ(s.at(13, 48).ch, 218);
  EXPECT_EQ(s.at(21, 79).ch, 217);
  EXPECT_EQ(text_at(s, 14, 57, 15), "ASHRAE Fittings");
  EXPECT_EQ(text_at(s, 15, 50, 29), "1. Type 6.04 Cm=0.25 Cbr=1.20");
  EXPECT_EQ(text_at(s, 16, 50, 29), "2. Type 3.02      C=0.50     ");
  EXPECT_EQ(text_at(s, 17, 50, 19), "3.         not used");
  EXPECT_EQ(s.at(15, 58).attr, m.ctx->AttrHighlight);
}

// The panel drawn again over a box that covered it, after other slots, a
// changed coefficient or other colours: as a first drawing of them shows it.
TEST(FittingsPanel, DrawnAgainAsAFirstDrawing) {
  using Slots = std::array<FittingPanelSlot, 7>;
  const auto drawn_once = [](const Slots& slots, std::uint8_t highlight) {
    ScriptedMachine fresh;
    fresh.ctx->AttrHighlight = highlight;
    Slots other{};
    other[1] = {1, 1, 0.125f, 0};  // other slots first: nothing of an earlier drawing is reused
    show_fittings_panel(*fresh.ctx, other);
    show_fittings_panel(*fresh.ctx, slots);
    return fresh.ctx->screen().dump_text() + fresh.ctx->screen().dump_attrs();
  };
  Slots a{};
  a[1] = {6, 4, 0.25f, 1.2f};
  a[3] = {3, 2, 0.5f, 0};
  Slots b = a;
  b[3].CMain = 0.51f;
  Slots c = a;
  c[6] = {4, 1, 0.3f, 0};
  Slots wide = a;  // a group past 9 runs past the frame: drawn every time
  wide[2] = {12, 1, 0.3f, 0};
  ScriptedMachine m;
  SharedContext& ctx = *m.ctx;
  const std::uint8_t highlight = ctx.AttrHighlight;
  const std::uint8_t other = static_cast<std::uint8_t>(highlight ^ 0x08);
  const struct {
    Slots slots;
    std::uint8_t highlight;
  } draws[] = {{a, highlight},    {a, highlight},   {b, highlight}, {a, highlight},
               {a, other},        {a, other},       {c, other},     {a, other},
               {wide, highlight}, {wide, highlight}};
  for (const auto& d : draws) {
    for (int row = 13; row <= 21; ++row)
      print_attr(ctx, row, 48, std::string(32, 'X'), ctx.AttrInput);
    // The wide slot's row runs on to column 80.
    if (d.slots[2].FittingGroup == 12) print_attr(ctx, 16, 80, "X", ctx.AttrInput);
    ctx.AttrHighlight = d.highlight;
    show_fittings_panel(ctx, d.slots);
    EXPECT_EQ(ctx.screen().dump_text() + ctx.screen().dump_attrs(),
              drawn_once(d.slots, d.highlight))
        << d.slots[2].FittingGroup << " " << d.slots[3].CMain << " " << int(d.highlight);
  }
}

TEST(FittingsPanel, CoefficientsOutsideTheFieldKeepInsideTheFrame) {
  // Converging junctions have negative coefficients and some fittings reach
  // 100 and more: no zero before the point, fewer decimals, then nines with
  // the sign, never a "%"; a small negative C keeps its sign and digit.
  ScriptedMachine m;
  std::array<FittingPanelSlot, 7> slots{};
  slots[1] = {6, 1, -0.49f, 108.0f};
  slots[2] = {4, 1, 12.345f, 0};
  slots[3] = {6, 2, 0.04f, -12345.0f};
  slots[4] = {7, 8, 99999.0f, 0};
  slots[5] = {6, 2, -0.01f, 0.6f};
  show_fittings_panel(*m.ctx, slots);
  const platform::Screen& s = m.ctx->screen();
  EXPECT_EQ(text_at(s, 15, 50, 29), "1. Type 6.01 Cm=-.49 Cbr= 108");
  EXPECT_EQ(text_at(s, 16, 50, 29), "2. Type 4.01      C=12.3     ");
  EXPECT_EQ(text_at(s, 17, 50, 29), "3. Type 6.02 Cm=0.04 Cbr=-999");
  EXPECT_EQ(text_at(s, 18, 50, 29), "4. Type 7.08      C=9999     ");
  EXPECT_EQ(text_at(s, 19, 50, 29), "5. Type 6.02 Cm=-.01 Cbr=0.60");
  for (int row = 14; row <= 20; ++row) {
    EXPECT_EQ(s.at(row, 79).ch, 179) << "frame on row " << row;
    EXPECT_EQ(s.at(row, 80).ch, ' ') << "nothing past the frame on row " << row;
  }
}

TEST(StatusPanel, LargeValuesEndBeforeTheFrame) {
  struct Case {
    const char* name;
    int shape;
    float a, b, path;
    int row, col;
    const char* text;
  };
  const Case cases[] = {
      {"path drop", 2, 12, 24, 150.25f, 23, 63, "Path Pr.Dr.=150.3"},
      {"path drop far beyond", 2, 12, 24, 123456.0f, 23, 63, "Path Pr.Dr.=99999"},
      {"a computed width", 2, 12, 14.4f, 1, 22, 55, "Shape=Rect Size=12x14.4"},
      {"decimals dropped", 2, 12.5f, 140.25f, 1, 22, 55, "Shape=Rect    Size=13x140"},
      {"three digits each", 3, 120, 140, 1, 22, 55, "Shape=Oval Size=120x140"},
      {"diameter", 1, 1234.567f, 0, 1, 22, 56, "Shape=Round   Dia=1234.6"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedMachine m;
    SharedContext& ctx = *m.ctx;
    print_attr(ctx, 22, 80, "|", ctx.AttrNormal);
    print_attr(ctx, 23, 80, "|", ctx.AttrNormal);
    StatusValues v = rectangular_12_by_24();
    v.DuctShape = c.shape;
    v.SizeA = c.a;
    v.SizeB = c.b;
    v.PathPressureDrop = c.path;
    show_status_panel(ctx, v);
    const std::string shown = text_at(ctx.screen(), c.row, c.col, 80 - c.col);
    EXPECT_EQ(base::trim(shown), c.text);
    EXPECT_EQ(ctx.screen().at(22, 80).ch, '|');
    EXPECT_EQ(ctx.screen().at(23, 80).ch, '|');
  }
}

TEST(KeyLegend, ShowsTheKeysThatAct) {
  struct Case {
    const char* name;
    int set;  // 0 full, 1 full with F2 on, 2 no change, 3 menu
    int method;
    std::string from_9;  // columns 9-79
  };
  const std::string f3_f6 = "         To Change:- F3=Des Method F4=Shape F5=Roughness F6=";
  const Case cases[] = {
      {"full, velocity", 0, 1, f3_f6 + "DesVelocity"},
      {"full, friction rate", 0, 2, f3_f6 + "DesFricRate"},
      {"full, pressure drop", 0, 3, f3_f6 + "DesPresDrop"},
      {"full, no method", 0, 0, std::string(71, ' ')},
      {"F2 on", 1, 2, "F2=Ftgs" + std::string(64, ' ')},
      {"no change", 2, 2, std::string(71, ' ')},
      {"menu", 3, 2, std::string(71, ' ')},
  };
  for (const Case& c : cases) {
    ScriptedMachine m;
    SharedContext& ctx = *m.ctx;
    print_attr(ctx, 25, 1, std::string(80, 'x'), ctx.AttrNormal);
    std::string set = ctx.KeySetFull;
    if (c.set == 1) set[6] = '<';
    if (c.set == 2) set = ctx.KeySetNoChange;
    if (c.set == 3) set = ctx.KeySetMenu;
    use_key_set(ctx, set, c.method);
    EXPECT_EQ(ctx.KeySet, set) << c.name;
    EXPECT_EQ(text_at(ctx.screen(), 25, 9, 71), c.from_9) << c.name;
    EXPECT_EQ(text_at(ctx.screen(), 25, 1, 7), "xxxxxxx") << c.name << ": F1 is left alone";
  }
}

TEST(KeyLegend, KeptLegendsFollowTheKeysMethodAndColours) {
  // Each legend drawn is kept and copied back: what it shows must still
  // follow every input, in either colour scheme and in any order.
  struct Case {
    int set;  // 0 full, 1 F2 on, 2 full with F7, 3 no change
    int method;
    const char* at_9;   // columns 9-20
    const char* at_69;  // columns 69-79
  };
  const Case cases[] = {
      {0, 1, "         To ", "DesVelocity"}, {0, 3, "         To ", "DesPresDrop"},
      {1, 2, "F2=Ftgs     ", "           "}, {0, 2, "         To ", "DesFricRate"},
      {2, 2, "F7=Calcs To ", "DesFricRate"}, {3, 1, "            ", "           "},
      {0, 0, "            ", "           "},
  };
  ScriptedMachine m;
  SharedContext& ctx = *m.ctx;
  for (int pass = 0; pass < 2; ++pass) {
    for (const bool colour : {true, false}) {
      set_colour_scheme(ctx, colour);
      const std::uint8_t method_attr = attribute_of(ctx.HighlightFg, ctx.PromptBg);
      for (const Case& c : cases) {
        const std::string name = "set " + std::to_string(c.set) + ", method " +
                                 std::to_string(c.method) + (colour ? ", colour" : ", mono");
        print_attr(ctx, 25, 1, std::string(80, 'x'), ctx.AttrInput);
        std::string set = ctx.KeySetFull;
        if (c.set == 1) set[6] = '<';
        if (c.set == 2) set = with_f7(set);
        if (c.set == 3) set = ctx.KeySetNoChange;
        use_key_set(ctx, set, c.method);
        const platform::Screen& s = ctx.screen();
        EXPECT_EQ(text_at(s, 25, 9, 12), c.at_9) << name;
        EXPECT_EQ(text_at(s, 25, 69, 11), c.at_69) << name;
        EXPECT_EQ(s.at(25, 8), (platform::Cell{' ', ctx.AttrNormal})) << name;
        EXPECT_EQ(s.at(25, 80).ch, 'x') << name << ": the legend ends at column 79";
        EXPECT_EQ(s.at(25, 9).attr, ctx.AttrNormal) << name;
        if (c.set == 1 || c.set == 2) {
          EXPECT_EQ(s.at(25, 12).attr, ctx.AttrHighlight) << name;
        }
        if ((c.set == 0 || c.set == 2) && c.method > 0) {
          EXPECT_EQ(s.at(25, 18).attr, ctx.AttrPrompt) << name;
          EXPECT_EQ(s.at(25, 33).attr, method_attr) << name;
          EXPECT_EQ(s.at(25, 69).attr, ctx.AttrHighlight) << name;
        } else {
          EXPECT_EQ(s.at(25, 33), (platform::Cell{' ', ctx.AttrNormal})) << name;
        }
      }
    }
  }
}

}  // namespace
}  // namespace qavo::shell
