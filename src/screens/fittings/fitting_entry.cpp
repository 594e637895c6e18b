// Fitting entry: the method menu, the summed entries (equivalent lengths,
// C factors, direct drops) and the numbered ASHRAE fittings of one section.
#include "screens/fittings/fitting_entry.h"

#include <array>

#include "base/numbers.h"
#include "base/templates.h"
#include "fittings/fitting_numbers.h"
#include "fittings/screens_data.h"
#include "fittings/screens_file.h"
#include "screens/fittings/dialog_window.h"
#include "screens/fittings/fitting_screens.h"
#include "shell/boxes.h"
#include "shell/help_numbers.h"
#include "shell/inputs.h"
#include "shell/keyboard_state.h"
#include "shell/panels.h"
#include "shell/screen_ops.h"

namespace qavo::fittings {

namespace {

using job::FittingSlot;
using job::kMaxFittings;
using job::Section;
using shell::FieldRequest;
using shell::SharedContext;

constexpr int kWindowInsideCol = 41;
constexpr int kWindowInsideWidth = 36;
constexpr const char* kNumberRange = "   0,8.99";
constexpr const char* kWhenFinished = "(<CR> or <Esc> when finished)";

// The three summed ways, methods 1-3 of the menu.
struct SummedWay {
  int row, col, shown_width, changed_width;
  const char* what;  // the prompt's middle
  const char* unit;  // after the subtotal
  int field_width;   // of each entry
  const char* range;
};
constexpr std::array<SummedWay, 3> kSummedWays{{
    {10, 70, 5, 7, "equivalent feet", "feet", 3, "   0, 999"},
    {11, 71, 4, 6, "\"C\" Factor", "", 3, "   0, 999"},
    {12, 70, 5, 7, "drops in inches", "inches", 3, "   0, 999"},
}};
// A metric job's: equivalent metres and direct drops in Pa, in fields wide
// enough for what an English entry holds (12.19 m is 40 ft, 19.9 Pa is
// .08 in.): three characters would cut them to 12.1 and 19.
constexpr std::array<SummedWay, 3> kMetricSummedWays{{
    {10, 70, 5, 7, "equivalent metres", "metres", 5, "   0, 304"},
    {11, 71, 4, 6, "\"C\" Factor", "", 3, "   0, 999"},
    {12, 70, 5, 7, "drops in Pa", "Pa", 5, "   0,9999"},
}};

// A sum beside its choice in `width` columns: its shortest text where that
// fits, else as many decimals as fit (1519.9 Pa in five is 1520), never its
// first characters alone (1519.).
std::string sum_text(float value, int width) {
  const std::string text = base::shortest_digits(value);
  if (static_cast<int>(text.size()) <= width) return base::right_justify(text, width);
  return base::fitted_number(value, width, 6, true);
}

float& summed_value(Section& section, int method) {
  if (method == 2) return section.FittingCSum;
  if (method == 3) return section.FittingDirectDrop;
  return section.FittingEqLength;
}

struct Entry {
  SharedContext& ctx;
  Section& section;
  job::EntryMode mode;
  int application;
  ScreensFile& screens_file;
  base::Units units;
  FieldRequest request;  // the fields of fitting entry itself

  const SummedWay& way(int method) const {
    return (base::is_metric(units) ? kMetricSummedWays
                                   : kSummedWays)[static_cast<std::size_t>(method - 1)];
  }

  void text(int row, int col, const std::string& s) {
    shell::print_attr(ctx, row, col, s, ctx.AttrNormal);
  }
  void highlight(int row, int col, const std::string& s) {
    shell::print_attr(ctx, row, col, s, ctx.AttrHighlight);
  }
  void clear_rows(int first, int last) {
    ctx.Attr = ctx.AttrNormal;
    shell::clear_area(ctx, first, last, kWindowInsideCol, kWindowInsideWidth);
  }
  void message(const std::string& s) { shell::show_message(ctx, request, s); }
  void number_field(int width, const char* range) {
    request.Widths = base::right_justify(std::to_string(width), 2);
    request.Types = " 4";
    request.Ranges = range;
  }
};

int used_slots(const Section& section) {
  int used = 0;
  for (int n = 1; n <= kMaxFittings; ++n)
    if (section.fittings[static_cast<std::size_t>(n)].used()) ++used;
  return used;
}

// The work file keeps the first AshraeFittingCount slots, so the used slots
// are moved together at the front, in their order, and the rest emptied.
void close_up_slots(Section& section) {
  std::array<FittingSlot, kMaxFittings + 1> kept{};
  int n = 0;
  for (int s = 1; s <= kMaxFittings; ++s)
    if (section.fittings[static_cast<std::size_t>(s)].used())
      kept[static_cast<std::size_t>(++n)] = section.fittings[static_cast<std::size_t>(s)];
  section.fittings = kept;
  section.AshraeFittingCount = n;
}

void draw_method_menu(Entry& e) {
  e.text(7, 44, "Choose Method");
  e.text(8, 51, "of Entering Fittings :-");
  const bool metric = base::is_metric(e.units);
  e.text(10, 42, metric ? "1) As equivalent metres" : "1) As equivalent feet");
  e.text(11, 42, "2) As \"C\" Factors");
  e.text(12, 42, metric ? "3) As direct drops in Pa" : "3) As direct drops in inches");
  e.text(13, 42, "4) As standard ASHRAE types");
  e.text(14, 42, "5) No entry - quit");
  const Section& s = e.section;
  if (e.mode == job::EntryMode::kNew) return;
  if (job::has_fittings(s)) {
    for (int method = 1; method <= 3; ++method) {
      const SummedWay& way = e.way(method);
      e.highlight(way.row, way.col, sum_text(summed_value(e.section, method), way.shown_width));
    }
    e.highlight(13, 74,
                base::shortest_digits(static_cast<float>(s.AshraeFittingCount)).substr(0, 1));
  }
}

// Methods 1-3: the entries are added up as they are typed.
void summed_entry(Entry& e, int method) {
  const SummedWay& way = e.way(method);
  const std::string what = way.what;
  const std::string unit = way.unit;
  const std::string prompt = "Enter " + what + " - ";
  const int prompt_col = base::round_half_even(58.0f - static_cast<float>(what.size() + 10) / 2.0f);
  const int field_col = prompt_col + static_cast<int>(prompt.size());
  const std::string blank(static_cast<std::size_t>(way.field_width), ' ');
  for (;;) {  // C factors start again from 0 after "5.00 is maximum"
    e.clear_rows(16, 19);
    e.text(19, 49, "(Entries are summed)");
    e.text(20, 44, kWhenFinished);
    float subtotal = 0;
    bool changed = false;
    float result = 0;
    for (;;) {
      e.text(17, prompt_col, prompt);
      e.number_field(way.field_width, way.range);
      e.ctx.HelpNo = shell::help::kSummedFittings;
      shell::field_input(e.ctx, e.request, 1, 17, field_col, blank);
      if (e.ctx.KeyNo == shell::kKeyEscape) {
        e.text(17, field_col, blank);
        break;
      }
      const float value = base::val(e.request.Value);
      if (value == 0.0f) {
        if (subtotal == 0.0f) {
          changed = true;
          result = 0;
        } else {
          e.text(17, field_col, blank);
          // An empty line ends the list with its total; a typed 0 abandons it.
          if (e.request.CharCount == 0) {
            changed = true;
            result = subtotal;
          }
        }
        break;
      }
      subtotal += value;
      e.ctx.Attr = e.ctx.AttrNormal;
      shell::clear_area(e.ctx, 18, 18, 48, 20);
      const std::string total = base::number_text(subtotal);
      const int col =
          base::round_half_even(59.0f - static_cast<float>(total.size() + unit.size() + 11) / 2.0f);
      e.text(18, col, "Subtotal =");
      e.highlight(18, col + 10, total);
      e.text(18, col + 10 + static_cast<int>(total.size()), " " + unit);
    }
    if (method == 2 && subtotal > 5.0f) {
      e.message("5.00 is maximum");
      continue;
    }
    if (changed) {
      summed_value(e.section, method) = result;
      e.highlight(way.row, way.col, sum_text(result, way.changed_width));
    }
    return;
  }
}

// Asks the number of a fitting at (row, 68) with F2 on; the legend shows F2
// only while the number is asked.
void ask_fitting_number(Entry& e, int row, const std::string& prompt, int help) {
  e.text(row, 45, prompt);
  detail::set_f2(e.ctx, true, e.section.SizingMethod);
  e.number_field(4, kNumberRange);
  e.ctx.HelpNo = help;
  shell::field_input(e.ctx, e.request, 1, row, 68, "    ");
  detail::set_f2(e.ctx, false, e.section.SizingMethod);
}

// New and Add mode: fittings 1, 2, ... up to six.
void first_entry(Entry& e, const ScreensData& screens) {
  Section& section = e.section;
  e.clear_rows(17, 20);
  e.text(19, 47, "(Enter up to 6 fittings)");
  e.text(20, 44, kWhenFinished);
  int count = 0;
  int slot = 1;
  for (;;) {
    ask_fitting_number(e, 17, "Enter ftg no. (x.xx) - ", shell::help::kFittingNumber);
    const bool full = slot > kMaxFittings;
    FittingSlot entered = full ? FittingSlot{} : section.fittings[static_cast<std::size_t>(slot)];
    bool six = false;
    auto take = [&](int group, int number) {
      if (full) {
        e.message("That makes six!");
        six = true;
        return true;
      }
      return detail::enter_fitting_values(e.ctx, e.request, screens, group, number, entered, true,
                                          e.units);
    };
    if (e.ctx.FKey == shell::kFunctionKeyF2) {
      e.ctx.FKey = shell::kNoFunctionKey;
      if (!detail::run_catalogue(e.ctx, e.request, screens, e.application, e.section.DuctShape,
                                 take))
        continue;
    } else {
      if (e.ctx.KeyNo == shell::kKeyEscape || base::val(e.request.Value) == 0.0f) break;
      const FittingNumberReading r = read_fitting_number(e.request.Value);
      if (!r.has_number) continue;
      if (!r.message.empty()) {
        e.message(r.message);
        continue;
      }
      if (!allowed_for_application(r.group, r.number, e.application)) {
        e.message(application_refusal(e.application));
        continue;
      }
      if (!allowed_for_shape(r.group, r.number, e.section.DuctShape)) {
        e.message(shape_refusal(r.group, r.number));
        continue;
      }
      if (r.number > group_size(r.group)) {
        e.message("Fitting no. out of range");
        continue;
      }
      if (full) {
        take(r.group, r.number);
      } else if (!detail::enter_fitting_values(e.ctx, e.request, screens, r.group, r.number,
                                               entered, false, e.units)) {
        continue;
      }
    }
    if (six) {
      count = kMaxFittings;
      break;
    }
    section.fittings[static_cast<std::size_t>(slot)] = entered;
    count = slot;
    e.highlight(17, 68, fitting_number_text(entered.FittingGroup, entered.FittingNumber));
    e.text(18, 53, "More ? (Y/N)");
    e.ctx.HelpNo = shell::help::kMoreFittings;
    if (shell::yes_no(e.ctx, e.request, 18, 66, "N") != "Y") break;
    ++slot;
  }
  // The list was entered again from slot 1: slots after it are no longer
  // the section's and must not be sized or shown with it.
  for (int s = count + 1; s <= kMaxFittings; ++s)
    section.fittings[static_cast<std::size_t>(s)] = {};
  section.AshraeFittingCount = count;
}

void show_slot_list(Entry& e) {
  for (int c = 0; c <= 2; ++c) {
    for (int r = 1; r <= 2; ++r) {
      const int s = 2 * c + r;
      const FittingSlot& slot = e.section.fittings[static_cast<std::size_t>(s)];
      e.text(16 + r, 44 + 11 * c, " #" + std::to_string(s));
      e.highlight(
          16 + r, 48 + 11 * c,
          slot.used() ? fitting_number_text(slot.FittingGroup, slot.FittingNumber) : "  -  ");
    }
  }
}

// Change mode: any slot can be entered again or emptied.
void reenter(Entry& e, const ScreensData& screens) {
  Section& section = e.section;
  for (;;) {
    e.clear_rows(17, 20);
    show_slot_list(e);
    e.text(20, 44, kWhenFinished);
    e.text(19, 51, "Reenter which -");
    e.number_field(1, "   0,   6");
    e.ctx.HelpNo = shell::help::kEnteringValues;
    shell::field_input(e.ctx, e.request, 1, 19, 67, " ");
    if (e.ctx.KeyNo == shell::kKeyEscape) break;
    const int s = static_cast<int>(base::val(e.request.Value));
    if (s < 1 || s > kMaxFittings) break;
    FittingSlot& slot = section.fittings[static_cast<std::size_t>(s)];
    for (;;) {
      e.clear_rows(19, 19);
      ask_fitting_number(e, 19, "Enter ftg no. (x.xx) -", shell::help::kReenterFitting);
      FittingSlot entered = slot;
      if (e.ctx.FKey == shell::kFunctionKeyF2) {
        e.ctx.FKey = shell::kNoFunctionKey;
        auto take = [&](int group, int number) {
          return detail::enter_fitting_values(e.ctx, e.request, screens, group, number, entered,
                                              true, e.units);
        };
        if (!detail::run_catalogue(e.ctx, e.request, screens, e.application, e.section.DuctShape,
                                   take))
          continue;
        slot = entered;
        break;
      }
      if (e.ctx.KeyNo == shell::kKeyEscape) break;
      if (base::val(e.request.Value) == 0.0f) {
        slot = FittingSlot{};
        break;
      }
      const FittingNumberReading r = read_fitting_number(e.request.Value);
      if (!r.message.empty()) {
        e.message(r.message);
        continue;
      }
      if (r.number > group_size(r.group)) {
        e.message("Fitting no. out of range");
        continue;
      }
      if (!allowed_for_application(r.group, r.number, e.application)) {
        e.message(application_refusal(e.application));
        continue;
      }
      if (!allowed_for_shape(r.group, r.number, e.section.DuctShape)) {
        e.message(shape_refusal(r.group, r.number));
        continue;
      }
      if (!r.has_number) {
        e.message("Fitting sub-type number must follow decimal point");
        continue;
      }
      if (!detail::enter_fitting_values(e.ctx, e.request, screens, r.group, r.number, entered,
                                        false, e.units))
        continue;
      slot = entered;
      break;
    }
    section.AshraeFittingCount = used_slots(section);
  }
  close_up_slots(section);
}

// Choice 4 of the menu.
void ashrae_entry(Entry& e) {
  std::string error;
  const ScreensData* screens = e.screens_file.get(e.ctx.machine, error);
  if (!screens) {
    // The system's reason is kept when the whole message would not fit its row.
    const std::string message = error + " - numbered fittings cannot be entered";
    e.message(message.size() <= 78 ? message : error);
    return;
  }
  // A section that already has numbered fittings gets the list to change
  // them, in every mode: starting again from slot 1 would drop them unseen.
  if (e.mode == job::EntryMode::kChange || e.section.AshraeFittingCount > 0) {
    reenter(e, *screens);
  } else {
    first_entry(e, *screens);
  }
}

}  // namespace

void fitting_entry(SharedContext& ctx, FieldRequest& form, Section& section, job::EntryMode mode,
                   int application, ScreensFile& screens, base::Units units) {
  shell::KeyboardState kept(ctx);
  shell::open_box(ctx, shell::Box::kSecondLevelA, form);
  shell::use_key_set(ctx, ctx.KeySetMenu, section.SizingMethod);

  Entry e{ctx, section, mode, application, screens, units, FieldRequest{}};
  e.request.MessageRow = form.MessageRow;
  // The box blanks rows 7-19; row 20 of the window carries texts too.
  e.clear_rows(20, 20);
  draw_method_menu(e);
  for (;;) {
    e.text(15, 55, "Select -     ");
    e.number_field(1, "    ,    ");
    ctx.HelpNo = shell::help::kFittingMethod;
    shell::field_input(ctx, e.request, 1, 15, 64, "5");
    if (ctx.KeyNo == shell::kKeyEscape) break;
    const int choice = static_cast<int>(base::val(e.request.Value));
    if (choice == 5) break;
    if (choice == 4) {
      ashrae_entry(e);
    } else {
      summed_entry(e, choice >= 1 && choice <= 3 ? choice : 1);
    }
    // The method question again: nothing of the list just ended stays
    // below it (its prompt, subtotal, "More ?" answer).
    e.clear_rows(16, 20);
  }

  shell::close_box(ctx, shell::Box::kSecondLevelA, form, form.Value);
  shell::print_attr(ctx, 11, 62, job::has_fittings(section) ? " yes" : "none", ctx.AttrHighlight);
  kept.restore(section.SizingMethod);
  ctx.KeyNo = shell::kKeyUp;
}

}  // namespace qavo::fittings
