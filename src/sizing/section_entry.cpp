#include "sizing/section_entry.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "base/numbers.h"
#include "fittings/fitting_entry.h"
#include "fittings/ftgcalcs.h"
#include "job/paths.h"
#include "shell/forms.h"
#include "shell/inputs.h"
#include "shell/panels.h"
#include "shell/screen_ops.h"
#include "sizing/method_shape.h"
#include "sizing/size_dialogs.h"
#include "sizing/sizing_core.h"

namespace qavo::sizing {

namespace {

using base::number_text;
using shell::EntryMode;
using shell::FieldRequest;
using shell::SharedContext;

constexpr int kMessageRow = 23;
constexpr char kLineCharacter = static_cast<char>(196);

// The values of the previous section that a section takes where its own are 0.
struct PreviousValues {
  int DuctShape = 0;
  int SizingMethod = 0;
  float SizeA = 0;
  float SizeB = 0;
  float ActualVelocity = 0;
  float DesignVelocity = 0;
  float DesignFrictionRate = 0;
  int SectionRoughness = 0;
};

enum class SectionEnd {
  kNext,      // accepted and written; the next section follows
  kRestart,   // Escape at the review prompt: the same section again
  kLeave,     // Escape in the previous-section dialog
  kFinished,  // no more sections (New mode "N", or section 999)
};

struct Entry {
  Entry(SharedContext& c, job::WorkFile& w, const fittings::FittingsData& f)
      : ctx(c), work(w), fittings_data(f), mode(c.SectionEntryMode) {}
  SharedContext& ctx;
  job::WorkFile& work;
  const fittings::FittingsData& fittings_data;
  EntryMode mode;
  JobAir air;
  int JobRoughness = 3;
  int Application = job::kAirDistribution;
  int LastSectionNo = 0;  // as stored in record 3

  fittings::FtgCalcsState ftg;
  float last_main_csum = 0;        // MainCSum of the most recent fitting calculation
  float DesignPressureDrop = 0;    // Static Regain allowance, set with F6
  int PathNo = 1;

  job::Section inputs;  // the section as entered (sizing never writes into it)
  job::Section sized;   // the section as last sized
  PressureDrops drops;  // of the last sizing
  std::array<std::string, 6> item_text{};  // ItemText 1-5 of the form
  PreviousValues previous;
  FieldRequest form;
  float path_start = 0;
  // The section whose Equal Friction rate was derived from its design
  // velocity, and that rate: sized again, the section derives it anew from its
  // present air flow; later sections keep it.
  int rate_derived_in = 0;
  float derived_rate = 0;
  bool left_with_escape = false;
  bool fittings_panel_shown = false;
  shell::StatusValues status;  // results the status panel shows
  // Path drops of the sections written in this entry, by section number.
  std::array<std::optional<job::PathValues>, job::kMaxSections + 1> computed{};
};

// ---- small helpers -------------------------------------------------------

bool sized_by_width(int shape) { return shape == job::kRectangular || shape == job::kFlatOval; }

int data_items(const Entry& e) { return shell::data_item_count(e.form.Widths); }

std::string fittings_text(const job::Section& s) {
  const bool any = s.FittingEqLength > 0.0f || s.FittingDirectDrop > 0.0f ||
                   s.FittingCSum > 0.0f || s.AshraeFittingCount > 0;
  return any ? " yes" : "none";
}

void clear_fittings(job::Section& s) {
  s.FittingEqLength = s.FittingDirectDrop = s.FittingCSum = 0.0f;
  s.AshraeFittingCount = 0;
  s.fittings = {};
}

void print(Entry& e, int row, int col, const std::string& text) {
  shell::print_attr(e.ctx, row, col, text, e.ctx.AttrNormal);
}

void message(Entry& e, const std::string& text) {
  FieldRequest request;
  request.MessageRow = kMessageRow;
  request.Row = e.form.Row;
  request.Col = e.form.Col;
  shell::show_message(e.ctx, request, text);
}

void use_keys(Entry& e, const std::string& key_set) {
  shell::use_key_set(e.ctx, key_set, e.inputs.SizingMethod);
}

// A range-list entry "min ,max " for a number field.
std::string range_entry(int low, int high) {
  return base::right_justify(std::to_string(low), 4) + "," +
         base::right_justify(std::to_string(high), 4);
}

// ---- panels --------------------------------------------------------------

void set_status_results(Entry& e, const job::Section& s, const PressureDrops& d) {
  e.status.ActualVelocity = s.ActualVelocity;
  e.status.SizeA = s.SizeA;
  e.status.SizeB = s.SizeB;
  e.status.ActualFrictionRate = s.ActualFrictionRate;
  e.status.MainPressureDrop = d.MainPressureDrop;
  e.status.BranchPressureDrop = d.BranchPressureDrop;
  e.status.PathPressureDrop = s.PathPressureDrop;
}

void show_fittings(Entry& e);

// The method, shape and design values are the ones in force now (a choice may
// just have changed them); the results are those of the last sizing.
void show_status(Entry& e) {
  e.status.SizingMethod = e.inputs.SizingMethod;
  e.status.DuctShape = e.inputs.DuctShape;
  e.status.DesignVelocity = e.inputs.DesignVelocity;
  e.status.DesignFrictionRate = e.inputs.DesignFrictionRate;
  e.status.DesignPressureDrop = e.DesignPressureDrop;
  shell::show_status_panel(e.ctx, e.status);
  // The fittings panel of the review lies over the panel's top rows.
  if (e.fittings_panel_shown) show_fittings(e);
}

void show_fittings(Entry& e) {
  e.fittings_panel_shown = true;
  std::array<shell::FittingPanelSlot, 7> slots{};
  for (int i = 1; i <= job::kMaxFittings && i <= e.sized.AshraeFittingCount; ++i) {
    const job::FittingSlot& f = e.sized.fittings[static_cast<std::size_t>(i)];
    if (!f.used()) continue;
    shell::FittingPanelSlot& slot = slots[static_cast<std::size_t>(i)];
    slot.FittingGroup = f.FittingGroup;
    slot.FittingNumber = f.FittingNumber;
    slot.CMain = f.C;
    slot.CBranch = f.Cbr;
  }
  shell::show_fittings_panel(e.ctx, slots);
}

// ---- work file -----------------------------------------------------------

// The path drops of a previous section: as computed in this entry when it
// was sized here (the stored text is rounded to 0.001 in. water, which would
// add up along a long path), else as stored.
job::PathValues path_values(const Entry& e, int P) {
  const auto& computed = e.computed[static_cast<std::size_t>(P)];
  if (computed) return *computed;
  return e.work.read_path_values(P);
}

float path_start_value(const Entry& e, int S, int PrevSectionNo) {
  if (S <= 1 || PrevSectionNo < 1 || PrevSectionNo >= S) return 0.0f;
  return job::path_start_drop(S, PrevSectionNo, path_values(e, PrevSectionNo));
}

// The form texts of a stored section: its fields as written, cut to the
// field width minus one.
void item_texts_from_record(Entry& e, int S) {
  const std::string record = e.work.read_record(job::section_record(S));
  e.item_text[1] = record.substr(17, 6);
  e.item_text[2] = record.substr(24, 5);
  e.item_text[4] = record.substr(30, 4);
  e.item_text[5] = record.substr(35, 4);
}

// Writes the sized section, then LastSectionNo when it grew. A failed write
// puts back what the section's records held, so the work file keeps
// everything accepted before.
std::string write_section(Entry& e) {
  const long first = job::section_record(e.sized.SectionNo);
  std::array<std::string, 4> before;
  for (long r = 0; r < 4; ++r) before[static_cast<std::size_t>(r)] = e.work.read_record(first + r);
  std::string error = e.work.write_section(e.sized);
  if (error.empty() && e.sized.SectionNo > e.LastSectionNo) {
    error = e.work.write_last_section_no(e.sized.SectionNo);
    if (error.empty()) e.LastSectionNo = e.sized.SectionNo;
  }
  if (!error.empty()) {
    for (long r = 0; r < 4; ++r) e.work.write_record(first + r, before[static_cast<std::size_t>(r)]);
    return error;
  }
  e.computed[static_cast<std::size_t>(e.sized.SectionNo)] =
      job::PathValues{e.sized.PathPressureDrop, e.sized.BranchPathPressureDrop};
  return error;
}

// ---- the form ------------------------------------------------------------

void show_form(Entry& e) {
  SharedContext& ctx = e.ctx;
  ctx.Attr = ctx.AttrNormal;
  shell::clear_area(ctx, 8, 19, 2, 78);
  const int shape = e.inputs.DuctShape;
  print(e, 9, 14, "1) Air flow (cfm)");
  print(e, 10, 14, "2) Duct length (ft)");
  print(e, 11, 14, "3) Fittings");
  if (e.mode == EntryMode::kChange) {
    if (sized_by_width(shape)) {
      print(e, 12, 14, "4) Current Narrow dimension (in.)");
      print(e, 13, 14, "5) Current Wide dimension (in.)");
    } else if (shape == job::kRound) {
      print(e, 12, 14, "4) Current Diameter (in.)" + std::string(10, ' '));
    }
  } else if (sized_by_width(shape)) {
    print(e, 12, 14, "4) Preferred Narrow dimension (in.)");
  }
  if (shape == job::kRound) e.item_text[5] = "  0";
  e.item_text[3] = fittings_text(e.inputs);
  set_section_form_lists(e.form, e.mode, shape);
  // Each value as the form shows it: right-justified in its field.
  const int items = data_items(e);
  for (int n = 1; n <= items; ++n) {
    const int width = shell::list_entry(e.form.Widths, n);
    std::string& text = e.item_text[static_cast<std::size_t>(n)];
    text = base::right_justify(base::trim_left(text).substr(0, static_cast<std::size_t>(width)), width);
  }
  const std::vector<std::string> values(e.item_text.begin(), e.item_text.end());
  shell::form_display(ctx, e.form, values);
}

// The form text of the item the form request stands on.
std::string current_item_text(const Entry& e) {
  const int item = e.form.Item;
  if (item >= 1 && item <= data_items(e)) return e.item_text[static_cast<std::size_t>(item)];
  return e.form.Value;
}

// Points the form request at an item, so a box closing over it writes its
// text back in the right place.
void point_form_at(Entry& e, int item) {
  e.form.Item = item;
  if (item >= 1 && item <= data_items(e)) {
    e.form.Row = shell::list_entry(e.form.Rows, item);
    e.form.Col = shell::list_entry(e.form.Columns, item);
    e.form.Value = e.item_text[static_cast<std::size_t>(item)];
  }
}

void run_fitting_entry(Entry& e) {
  fittings::fitting_entry(e.ctx, e.form, e.inputs, e.Application);
  e.item_text[3] = fittings_text(e.inputs);
  shell::print_attr(e.ctx, 11, 62, e.item_text[3], e.ctx.AttrHighlight);
}

// The actions of F2-F6 from a field of the form or its review prompt. Each
// ends as if Up had been pressed, so the interrupted item is edited again.
void function_key_action(Entry& e, int fkey) {
  SharedContext& ctx = e.ctx;
  const std::string kept_keys = ctx.KeySet;
  const int item = e.form.Item;
  const PanelRedraw redraw = [&e] { show_status(e); };
  switch (fkey) {
    case 2:
      run_fitting_entry(e);
      break;
    case 3:
      F3_action(ctx, e.form, e.inputs, current_item_text(e), redraw);
      break;
    case 4:
      F4_action(ctx, e.form, e.inputs, e.mode, current_item_text(e), redraw);
      break;
    case 5:
      fittings::ROUGHNES(ctx, e.form, e.JobRoughness, e.inputs.SectionRoughness,
                         e.inputs.FlexCompressionPct, e.inputs.SizingMethod);
      break;
    case 6:
      // The design value belongs to a method; without one there is none to change.
      if (e.inputs.SizingMethod == job::kMethodNone) break;
      fittings::CHGPARAM(ctx, e.form, e.inputs.SizingMethod, e.inputs.DesignVelocity,
                         e.inputs.DesignFrictionRate, e.DesignPressureDrop, e.item_text[1]);
      show_status(e);
      break;
    default:
      break;
  }
  // The dialogs borrow the form's lists and key set; give both back.
  const int kept_item = fkey == 4 ? e.form.Item : item;
  set_section_form_lists(e.form, e.mode, e.inputs.DuctShape);
  e.form.Item = kept_item;
  ctx.FKey = 0;
  ctx.KeyNo = shell::kKeyUp;
  use_keys(e, kept_keys);
}

// Missing method or shape are asked first; a shape left at 0 asks the method
// again.
void method_and_shape(Entry& e, int item) {
  const PanelRedraw redraw = [&e] { show_status(e); };
  for (;;) {
    point_form_at(e, item);
    if (e.inputs.SizingMethod == job::kMethodNone)
      method_choice(e.ctx, e.form, e.inputs, current_item_text(e), redraw);
    if (e.inputs.DuctShape == job::kShapeNone) {
      point_form_at(e, item);
      shape_choice(e.ctx, e.form, e.inputs, current_item_text(e), redraw);
      set_section_form_lists(e.form, e.mode, e.inputs.DuctShape);
      // As after F4: a new section's size row names the preferred narrow
      // dimension, or nothing for round duct (which has no item 4 then); a
      // changed one names both current dimensions.
      label_size_rows(e.ctx, e.mode, e.inputs.DuctShape);
      if (e.inputs.DuctShape == job::kShapeNone) {
        e.inputs.SizingMethod = job::kMethodNone;
        continue;
      }
    }
    break;
  }
  use_keys(e, e.ctx.KeySetFull);
}

// The completion check: the item to edit next (its message shown), or 0
// when the form is complete.
int missing_item(Entry& e, int item) {
  auto value = [&](int n) { return base::val(e.item_text[static_cast<std::size_t>(n)]); };
  const int shape = e.inputs.DuctShape;
  if (value(1) == 0.0f) {
    message(e, "Still Needs Air Flow");
    return 1;
  }
  if (e.inputs.SizingMethod == job::kMethodNone) {
    message(e, "Still Needs Calculation Method");
    return item;
  }
  if (shape == job::kShapeNone) {
    message(e, "Still Needs Duct Shape");
    return item;
  }
  if (e.mode == EntryMode::kChange && shape == job::kRound && value(4) == 0.0f) {
    message(e, "Still Needs a Diameter");
    return 4;
  }
  if (sized_by_width(shape) && value(4) == 0.0f) {
    message(e, "Still Needs Preferred Narrow");
    return 4;
  }
  if (e.mode == EntryMode::kChange && sized_by_width(shape) && value(5) == 0.0f) return 5;
  return 0;
}

// A refused sizing leaves the section with the previous section's velocity,
// friction rate and roughness where its own are 0.
void apply_previous_defaults(Entry& e) {
  job::Section& s = e.inputs;
  if (s.ActualVelocity == 0.0f) s.ActualVelocity = e.previous.ActualVelocity;
  if (s.DesignFrictionRate == 0.0f) s.DesignFrictionRate = e.previous.DesignFrictionRate;
  if (s.SectionRoughness == 0) s.SectionRoughness = e.previous.SectionRoughness;
}

bool any_fitting_not_computed(const job::Section& s) {
  for (int i = 1; i <= s.AshraeFittingCount && i <= job::kMaxFittings; ++i) {
    const job::FittingSlot& f = s.fittings[static_cast<std::size_t>(i)];
    if (f.used() && f.not_computed) return true;
  }
  return false;
}

// Sizes the section (its values taken from the form). True when it is sized;
// false when a message or an Escape in a size dialog sends the form back.
bool size_section_now(Entry& e, int S) {
  SharedContext& ctx = e.ctx;
  use_keys(e, ctx.KeySetMenu);
  job::Section& in = e.inputs;
  in.SectionNo = S;
  in.AirFlow = base::val(e.item_text[1]);
  in.DuctLength = base::val(e.item_text[2]);
  in.SizeA = base::val(e.item_text[4]);
  in.SizeB = base::val(e.item_text[5]);
  e.path_start = path_start_value(e, S, in.PrevSectionNo);

  auto refuse = [&](Refusal why) {
    message(e, refusal_message(why));
    apply_previous_defaults(e);
    return false;
  };
  // Equal Friction fixed by a velocity: the friction rate of that velocity
  // at this air flow, kept for the sections that follow.
  if (in.SizingMethod == job::kEqualFriction && e.rate_derived_in == S &&
      in.DesignFrictionRate == e.derived_rate)
    in.DesignFrictionRate = 0;
  const bool deriving = in.SizingMethod == job::kEqualFriction && in.DesignFrictionRate == 0.0f;
  if (const Refusal r = derive_design_friction_rate(in); r != Refusal::kNone) {
    // A friction rate of 0 typed directly reads like "by a velocity" of 0:
    // the engineer of an Equal Friction section is told about the rate.
    return refuse(r == Refusal::kNoDesignVelocity ? Refusal::kNoFrictionRate : r);
  }
  if (deriving) {
    e.rate_derived_in = S;
    e.derived_rate = in.DesignFrictionRate;
  }

  job::Section s = in;
  Geometry g;
  if (e.mode == EntryMode::kChange) {
    g = present_size(s, S == 1);
    if (!g.ok()) return refuse(g.refusal);
  } else {
    SectionEntry entry;
    entry.FirstSection = S == 1;
    entry.LeftWithEscape = e.left_with_escape;
    entry.DesignPressureDrop = e.DesignPressureDrop;
    entry.PathStart = e.path_start;
    const SizeProposal proposal = size_section(s, entry, e.last_main_csum);
    if (!proposal.ok()) return refuse(proposal.refusal);
    FieldRequest request;
    request.MessageRow = kMessageRow;
    const DialogResult dialog = size_dialog(ctx, request, s, proposal, e.item_text[4]);
    if (dialog.end == DialogEnd::kEscaped) return false;
    if (dialog.end == DialogEnd::kRefused) return refuse(dialog.geometry.refusal);
    g = dialog.geometry;
  }
  fittings::FtgCalcsState& ftg = e.ftg;
  const fittings::FittingsData& data = e.fittings_data;
  e.drops = pressure_drops(s, g, e.air, e.path_start,
                           [&](const fittings::SectionGeometry& geometry) {
                             return fittings::FTGCALCS(data, ftg, s, geometry);
                           });
  e.last_main_csum = e.drops.MainCSum;
  // The panel's rounding is kept with the section.
  if (s.DuctShape == job::kRound) s.SizeA = base::round_decimals(s.SizeA, 2);
  s.ActualFrictionRate = base::round_decimals(s.ActualFrictionRate, 2);
  e.sized = s;
  set_status_results(e, s, e.drops);
  if (any_fitting_not_computed(s))
    message(e, "A numbered fitting could not be computed (check FITTINGS.DAT) - its C is 0");
  return true;
}

// ---- next-section questions ----------------------------------------------

enum class NextEnd { kNext, kBackToReview, kFinished };

// "Start a new duct path ? (Y/N)" and the section the new path leaves. False
// on Escape at the question.
bool new_path_question(Entry& e, int S, int& prev_for_next) {
  SharedContext& ctx = e.ctx;
  FieldRequest request;
  request.MessageRow = kMessageRow;
  for (;;) {
    print(e, 16, 26, "Start a new duct path ? (Y/N)");
    ctx.HelpNo = 11;
    const std::string answer = shell::yes_no(ctx, request, 16, 56, "N");
    if (ctx.KeyNo == shell::kKeyEscape) return false;
    if (answer != "Y") {
      prev_for_next = S;
      return true;
    }
    print(e, 18, 14, "Enter No. of Last Duct Section before New Path -");
    request.Widths = " 3";
    request.Types = " 4";
    request.Ranges = range_entry(1, S);
    request.NoBlankItems = "  ";
    ctx.HelpNo = 11;
    shell::field_input(ctx, request, 1, 18, 64, "   ");
    if (ctx.KeyNo == shell::kKeyEscape) {
      print(e, 18, 14, std::string(53, ' '));
      continue;
    }
    prev_for_next = static_cast<int>(base::val(request.Value));
    // A "new path" from the section just entered goes on along the same path.
    if (prev_for_next != S) ++e.PathNo;
    return true;
  }
}

NextEnd next_section(Entry& e, int S, int& prev_for_next) {
  SharedContext& ctx = e.ctx;
  use_keys(e, ctx.KeySetMenu);
  if (e.mode == EntryMode::kChange) return NextEnd::kNext;
  if (e.mode == EntryMode::kAdd) {
    if (S >= ctx.LastSection) return NextEnd::kNext;
    return new_path_question(e, S, prev_for_next) ? NextEnd::kNext : NextEnd::kBackToReview;
  }
  auto finish = [&] {
    const std::string error = e.work.write_end_marker(S);
    if (!error.empty()) message(e, "End marker not written - " + error + " (press any key)");
    return NextEnd::kFinished;
  };
  if (S >= job::kMaxSections) {
    message(e, "Section 999 is the last section a job can hold (press any key)");
    return finish();
  }
  FieldRequest request;
  request.MessageRow = kMessageRow;
  for (;;) {
    print(e, 16, 23, "Enter more duct sections ? (Y/N)");
    ctx.HelpNo = 11;
    const std::string answer = shell::yes_no(ctx, request, 16, 56, "Y");
    if (ctx.KeyNo == shell::kKeyEscape) return NextEnd::kBackToReview;
    if (answer == "N") return finish();
    print(e, 16, 23, std::string(40, ' '));
    if (new_path_question(e, S, prev_for_next)) return NextEnd::kNext;
    print(e, 16, 23, std::string(40, ' '));
  }
}

// ---- one section ---------------------------------------------------------

void clear_review_lines(Entry& e) {
  SharedContext& ctx = e.ctx;
  e.fittings_panel_shown = false;
  ctx.Attr = ctx.AttrNormal;
  shell::clear_area(ctx, 14, 15, 18, 22);
  shell::clear_area(ctx, 13, 21, 48, 32);
  shell::print_attr(ctx, 20, 47, std::string(33, kLineCharacter), ctx.AttrNormal);
  shell::print_attr(ctx, 21, 47, std::string(33, ' '), ctx.AttrNormal);
  const std::vector<std::string> values(e.item_text.begin(), e.item_text.end());
  shell::form_display(ctx, e.form, values);
}

// The form, its sizing and the review prompt, until the section is accepted
// and the next-section questions are answered, or it starts again.
SectionEnd form_and_review(Entry& e, int S, int& prev_for_next) {
  SharedContext& ctx = e.ctx;
  enum class Step { kShowForm, kNextItem, kItem, kCompletion, kReview };
  Step step = Step::kShowForm;
  int item = 0;
  bool review_edit = false;
  for (;;) {
    switch (step) {
      case Step::kShowForm:
        show_form(e);
        use_keys(e, ctx.KeySetFull);
        review_edit = false;
        e.left_with_escape = false;
        item = 0;
        step = Step::kNextItem;
        break;

      case Step::kNextItem:
        ++item;
        step = item > data_items(e) ? Step::kCompletion : Step::kItem;
        break;

      case Step::kItem: {
        method_and_shape(e, item);
        if (item > data_items(e) || item < 1) {
          step = Step::kCompletion;
          break;
        }
        if (item == 3) {
          point_form_at(e, 3);
          run_fitting_entry(e);
          step = review_edit ? Step::kCompletion : Step::kNextItem;
          break;
        }
        point_form_at(e, item);
        ctx.HelpNo = 12 + item;
        shell::field_input(ctx, e.form, item, e.form.Row, e.form.Col,
                           e.item_text[static_cast<std::size_t>(item)]);
        if (ctx.FKey != 0) {
          function_key_action(e, ctx.FKey);
          item = e.form.Item;
          break;
        }
        if (ctx.KeyNo == shell::kKeyUp || ctx.KeyNo == shell::kKeyDown) {
          item = e.form.Item;
          break;
        }
        if (ctx.KeyNo == shell::kKeyEscape) {
          e.left_with_escape = true;
          step = Step::kCompletion;
          break;
        }
        e.item_text[static_cast<std::size_t>(item)] = e.form.Value;
        step = review_edit ? Step::kCompletion : Step::kNextItem;
        break;
      }

      case Step::kCompletion: {
        const int missing = missing_item(e, item);
        if (missing != 0) {
          item = missing;
          step = Step::kItem;
          break;
        }
        step = size_section_now(e, S) ? Step::kReview : Step::kShowForm;
        break;
      }

      case Step::kReview: {
        ctx.Attr = ctx.AttrNormal;
        shell::clear_area(ctx, 14, 19, 2, 78);
        show_status(e);
        show_fittings(e);
        bool inputs_changed = false;  // by a function key since the sizing
        for (;;) {
          use_keys(e, ctx.KeySetFull);
          print(e, 14, 19, "\"A\" to accept, or");
          print(e, 15, 18, "Item # to change -");
          const int prompt_item = data_items(e) + 1;
          ctx.HelpNo = 11;
          e.form.Item = prompt_item;
          shell::field_input(ctx, e.form, prompt_item, 15, 37, "A");
          if (ctx.FKey != 0) {
            function_key_action(e, ctx.FKey);
            inputs_changed = true;
            continue;
          }
          if (ctx.KeyNo == shell::kKeyEscape) {
            e.fittings_panel_shown = false;
            show_status(e);
            return SectionEnd::kRestart;
          }
          if (ctx.KeyNo != shell::kKeyEnter) continue;
          const std::string answer = base::trim(e.form.Value);
          if (answer.find_first_of("Aa") == std::string::npos) {
            const int n = static_cast<int>(base::val(answer));
            if (n < 1 || n > data_items(e)) continue;
            review_edit = true;
            clear_review_lines(e);
            item = n;
            step = Step::kItem;
            break;
          }
          if (inputs_changed) {
            // What was sized is no longer what is on the form: size it again
            // before anything is written.
            clear_review_lines(e);
            step = Step::kCompletion;
            break;
          }
          e.sized.SectionNo = S;
          if (const std::string error = write_section(e); !error.empty()) {
            message(e, "Section" + number_text(static_cast<float>(S)) + " not saved - " + error +
                           " (press any key)");
            continue;
          }
          const NextEnd next = next_section(e, S, prev_for_next);
          if (next == NextEnd::kBackToReview) {
            // The questions covered part of the fittings panel.
            ctx.Attr = ctx.AttrNormal;
            shell::clear_area(ctx, 16, 18, 2, 78);
            show_fittings(e);
            continue;
          }
          e.fittings_panel_shown = false;
          return next == NextEnd::kFinished ? SectionEnd::kFinished : SectionEnd::kNext;
        }
        break;
      }
    }
  }
}

// The previous-section dialog of Change and Add mode. False when it is left
// with Escape.
bool previous_section_dialog(Entry& e, int S) {
  SharedContext& ctx = e.ctx;
  job::Section& in = e.inputs;
  print(e, 8, 16, "(last section -" + number_text(static_cast<float>(in.PrevSectionNo)) + ")");
  // Section 1 follows no section, so it has nothing to change.
  const bool offered = S > 1 && (in.PrevSectionNo != S - 1 ||
                                 (e.mode == EntryMode::kAdd && S == ctx.FirstSection));
  if (!offered) return true;
  FieldRequest request;
  request.MessageRow = kMessageRow;
  print(e, 9, 14, "Change Last Section No. (Y/N) -");
  ctx.HelpNo = 6;
  const std::string change = shell::yes_no(ctx, request, 9, 46, "N");
  if (ctx.KeyNo == shell::kKeyEscape) return false;
  if (change != "Y") {
    ctx.Attr = ctx.AttrNormal;
    shell::clear_area(ctx, 9, 13, 2, 78);
    return true;
  }
  print(e, 11, 14, "Number of last previous Section -");
  std::string number = number_text(static_cast<float>(in.PrevSectionNo));
  for (;;) {
    request.Widths = " 3";
    request.Types = " 4";
    // A section follows a lower-numbered one, never itself.
    request.Ranges = range_entry(1, S - 1);
    request.NoBlankItems = "  ";
    ctx.HelpNo = 10;
    shell::field_input(ctx, request, 1, 11, 50, number);
    if (ctx.KeyNo == shell::kKeyUp || ctx.KeyNo == shell::kKeyDown) continue;
    if (ctx.KeyNo != shell::kKeyEscape) number = request.Value;
    print(e, 13, 24, "Entry OK ? (Y/N)");
    ctx.HelpNo = 12;
    const std::string ok = shell::yes_no(ctx, request, 13, 41, "Y");
    if (ctx.KeyNo == shell::kKeyEscape) return false;
    if (ok == "Y") break;
  }
  const int P = static_cast<int>(base::val(number));
  const bool was_branch = in.PrevSectionNo != S - 1;
  const job::Section p = e.work.read_section(P);
  e.previous = {p.DuctShape,      p.SizingMethod,       p.SizeA,           p.SizeB,
                p.ActualVelocity, p.DesignVelocity,     p.DesignFrictionRate, p.SectionRoughness};
  job::Section s = e.work.read_section(S);
  s.SectionNo = S;
  s.PrevSectionNo = P;
  if (s.DuctShape == 0) s.DuctShape = p.DuctShape;
  if (s.SizingMethod == 0) s.SizingMethod = p.SizingMethod;
  if (s.SizeA == 0.0f) s.SizeA = p.SizeA;
  if (s.SizeB == 0.0f) s.SizeB = p.SizeB;
  if (s.ActualVelocity == 0.0f) s.ActualVelocity = p.ActualVelocity;
  // Without its design velocity a Constant Velocity section could not be sized.
  if (s.DesignVelocity == 0.0f) s.DesignVelocity = p.DesignVelocity;
  if (s.DesignFrictionRate == 0.0f) s.DesignFrictionRate = p.DesignFrictionRate;
  if (s.SectionRoughness == 0) s.SectionRoughness = p.SectionRoughness;
  in = s;
  e.path_start = path_start_value(e, S, P);
  // The path line follows the new link.
  const bool is_branch = P != S - 1;
  e.PathNo += (is_branch ? 1 : 0) - (was_branch ? 1 : 0);
  print(e, 7, 14, "Path #" + number_text(static_cast<float>(e.PathNo)) + ", Section #" +
                      number_text(static_cast<float>(S)) + std::string(20, ' '));
  return true;
}

// Loads section S by mode and counts its path.
void load_section(Entry& e, int S, int prev_for_next) {
  SharedContext& ctx = e.ctx;
  job::Section& in = e.inputs;
  if (e.mode == EntryMode::kChange) {
    in = e.work.read_section(S);
    item_texts_from_record(e, S);
  } else {
    if (e.mode == EntryMode::kAdd && S > 1) {
      in = e.work.read_section(S - 1);
      if (S == ctx.FirstSection) item_texts_from_record(e, S - 1);
    }
    if (e.mode == EntryMode::kNew) clear_fittings(in);
    in.PrevSectionNo = S == 1 ? 0 : prev_for_next;
    if (S == 1) e.item_text.fill("");
    // A Static Regain branch regains from the velocity of the duct it
    // leaves, not from that of the section entered just before it.
    if (S > 1 && in.SizingMethod == job::kStaticRegain && in.PrevSectionNo >= 1 &&
        in.PrevSectionNo != S - 1) {
      const float upstream = e.work.read_section_key_fields(in.PrevSectionNo).ActualVelocity;
      if (upstream > 0.0f) in.ActualVelocity = upstream;
    }
  }
  in.SectionNo = S;

  if (e.mode != EntryMode::kNew) {
    if (S == ctx.FirstSection) {
      std::vector<int> prev(static_cast<std::size_t>(S) + 1, 0);
      for (int k = 2; k < S; ++k)
        prev[static_cast<std::size_t>(k)] = e.work.read_section_key_fields(k).PrevSectionNo;
      prev[static_cast<std::size_t>(S)] = in.PrevSectionNo;
      e.PathNo = job::path_number(prev, S);
    } else if (e.mode == EntryMode::kChange && job::begins_path(S, in.PrevSectionNo)) {
      ++e.PathNo;
    }
  }
  e.path_start = path_start_value(e, S, in.PrevSectionNo);
}

// A stored section as it stands now (Change mode), for the status panel.
void status_of_stored_section(Entry& e, int S) {
  job::Section s = e.inputs;
  fittings::FtgCalcsState ftg = e.ftg;
  const Geometry g = present_size(s, S == 1);
  PressureDrops d;
  if (g.ok()) {
    const fittings::FittingsData& data = e.fittings_data;
    d = pressure_drops(s, g, e.air, e.path_start, [&](const fittings::SectionGeometry& geometry) {
      return fittings::FTGCALCS(data, ftg, s, geometry);
    });
  }
  set_status_results(e, s, d);
}

SectionEnd enter_section(Entry& e, int S, int& prev_for_next) {
  SharedContext& ctx = e.ctx;
  load_section(e, S, prev_for_next);
  use_keys(e, ctx.KeySetNoChange);
  if (e.mode == EntryMode::kChange) status_of_stored_section(e, S);
  if (e.mode == EntryMode::kChange || S != ctx.FirstSection) show_status(e);
  print(e, 7, 14, "Path #" + number_text(static_cast<float>(e.PathNo)) + ", Section #" +
                      number_text(static_cast<float>(S)) + std::string(20, ' '));
  if (e.mode != EntryMode::kNew && !previous_section_dialog(e, S)) return SectionEnd::kLeave;
  return form_and_review(e, S, prev_for_next);
}

std::string title(const SharedContext& ctx) {
  if (ctx.SectionEntryMode == EntryMode::kNew) return "** Duct Section Inputs **";
  const std::string what = ctx.SectionEntryMode == EntryMode::kChange ? "Change" : "Add";
  const std::string first = number_text(static_cast<float>(ctx.FirstSection));
  if (ctx.FirstSection == ctx.LastSection) return "** " + what + " Duct Section" + first + " **";
  return "** " + what + " Duct Sections" + first + " to" +
         number_text(static_cast<float>(ctx.LastSection)) + " **";
}

}  // namespace

EntryEnd section_entry(SharedContext& ctx, job::WorkFile& work,
                       const fittings::FittingsData& fittings_data, int first_prev_section) {
  Entry e(ctx, work, fittings_data);
  if (e.mode == EntryMode::kNew) {
    ctx.FirstSection = 1;
    ctx.LastSection = job::kMaxSections;
  }
  ctx.Attr = ctx.AttrNormal;
  shell::clear_area(ctx, 4, 4, 2, 78);
  shell::show_centred(ctx, 4, title(ctx), ctx.AttrNormal);

  const job::JobHeader header = work.read_header();
  const job::DesignParameters design = header.design();
  e.air = job_air(design);
  e.JobRoughness = design.JobRoughness;
  e.Application = design.Application;
  e.LastSectionNo = header.LastSectionNo;
  e.inputs.SectionRoughness = job::kRoughnessJobStandard;
  e.form.MessageRow = kMessageRow;

  int prev_for_next = e.mode == EntryMode::kNew ? 0 : first_prev_section;
  const int last = std::min(ctx.LastSection, job::kMaxSections);
  for (int S = std::max(1, ctx.FirstSection); S <= last; ++S) {
    const int path_no_before = e.PathNo;
    const float main_csum_before = e.last_main_csum;
    SectionEnd end;
    for (;;) {
      end = enter_section(e, S, prev_for_next);
      if (end != SectionEnd::kRestart) break;
      // The abandoned sizing leaves nothing behind.
      e.PathNo = path_no_before;
      e.last_main_csum = main_csum_before;
    }
    if (end == SectionEnd::kLeave) {
      ctx.Attr = ctx.AttrNormal;
      shell::clear_area(ctx, 15, 23, 2, 78);
      ctx.KeyNo = shell::kKeyEscape;
      return EntryEnd::kReviewMenu;
    }
    if (end == SectionEnd::kFinished) break;
    // Every section after the first of a New or Add range starts from the
    // values of the one just accepted (fittings are cleared at loading).
    if (e.mode == EntryMode::kNew) e.inputs = e.sized;
  }
  use_keys(e, ctx.KeySetMenu);
  ctx.FKey = 0;
  return EntryEnd::kMainMenu;
}

}  // namespace qavo::sizing
