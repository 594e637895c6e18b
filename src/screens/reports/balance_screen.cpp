#include "screens/reports/balance_screen.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "base/numbers.h"
#include "fittings/fittings_data.h"
#include "platform/machine.h"
#include "reports/balance.h"
#include "reports/balance_settings.h"
#include "reports/balance_texts.h"
#include "reports/drawing.h"
#include "reports/exports.h"
#include "shell/help_numbers.h"
#include "shell/inputs.h"
#include "shell/screen_ops.h"

namespace qavo::reports {

namespace {

using shell::FieldRequest;
using shell::SharedContext;

// The table's rows on a page: a 25-row screen holds fifteen below the title.
constexpr int kFirstRow = 6;
constexpr int kLinesPerPage = 15;
constexpr int kMessageRow = 23;
constexpr int kHelpNo = shell::help::kEnteringValues;
constexpr int kEquipmentSlots = 6;

void text_at(SharedContext& ctx, int row, int col, const std::string& text) {
  FieldRequest r;
  r.SZ = shell::kShowText;
  r.Row = row;
  r.Col = col;
  r.Value = col > 0 ? text.substr(0, static_cast<std::size_t>(std::max(0, 80 - col))) : text;
  shell::INPUTS(ctx, r);
}

void clear_rows(SharedContext& ctx, int first, int last) {
  ctx.Attr = ctx.AttrNormal;
  shell::clear_area(ctx, first, last, 2, 78);
}

void message(SharedContext& ctx, FieldRequest& request, const std::string& text) {
  request.MessageRow = kMessageRow;
  shell::show_message(ctx, request, text.substr(0, 76));
}

// A field at (row, col) of the given width and type; Escape leaves the
// value as it was.
std::string ask(SharedContext& ctx, FieldRequest& request, int row, int col, int width,
                bool number, const std::string& value) {
  request = FieldRequest{};
  request.MessageRow = kMessageRow;
  request.Widths = base::right_justify(std::to_string(width), 2);
  request.Types = number ? " 4" : " 0";
  request.Ranges = "    ,    ";
  request.NoBlankItems = "";
  ctx.KeySet = ctx.KeySetMenu;
  ctx.HelpNo = kHelpNo;
  shell::field_input(ctx, request, 1, row, col, value);
  return ctx.KeyNo == shell::kKeyEscape ? value : request.Value;
}

// A menu choice 1..last at (row, 71); Escape gives 0.
int choice(SharedContext& ctx, FieldRequest& request, int row, int last, const std::string& preset) {
  for (;;) {
    request = FieldRequest{};
    request.MessageRow = kMessageRow;
    request.Widths = " 1";
    request.Types = " 4";
    request.Ranges = "   1," + base::right_justify(std::to_string(last), 4);
    request.NoBlankItems = "";
    ctx.KeySet = ctx.KeySetMenu;
    ctx.HelpNo = kHelpNo;
    shell::field_input(ctx, request, 1, row, 71, preset);
    if (ctx.KeyNo == shell::kKeyEscape) return 0;
    const int c = static_cast<int>(base::val(request.Value));
    if (c >= 1 && c <= last) return c;
  }
}

std::string shown(float v) { return base::trim(base::number_text(v)); }

// A value converted from the engine's units is shown to at most four
// significant figures and two decimals: the default 0.01 in. water is
// 2.49 Pa, not 2.4884; 0.5 in. water is 124.4 Pa.
std::string shown_converted(float v, const BalanceUnits& units) {
  if (!units.metric || v == 0.0f || !std::isfinite(v)) return shown(v);
  const double digits =
      std::min(2.0, 3 - std::floor(std::log10(std::fabs(static_cast<double>(v)))));
  const double scale = std::pow(10.0, digits);
  return shown(static_cast<float>(std::round(static_cast<double>(v) * scale) / scale));
}

// The value a converted field's answer sets, `per` form units to a stored
// one: the stored value itself while the answer is the text the form showed
// (Enter or Esc on the field), so that the rounding of what is shown never
// becomes the setting.
float answered(const std::string& answer, const std::string& shown_text, float stored, float per) {
  const float value = base::val(answer);
  return value == base::val(shown_text) ? stored : value / per;
}

// The field editor opens with and leaves its value right-justified in the
// field: a number is shown so, and a name is filled out to the field's width
// so that it is typed, and stays, where the form shows it.
constexpr int kNameWidth = 40;
std::string number_field(const std::string& value, int width) {
  return base::right_justify(value, width);
}
std::string name_field(const std::string& name) {
  std::string text = name.substr(0, kNameWidth);
  return text + std::string(kNameWidth - text.size(), ' ');
}

// The settings form; what it writes goes to the side file at once.
void edit_settings(SharedContext& ctx, FieldRequest& request, const std::filesystem::path& job,
                   BalanceSettings& s, const BalanceUnits& units) {
  const std::string p = units.metric ? "Pa" : "in. water";
  const float k = units.pressure(1.0f);
  for (;;) {
    clear_rows(ctx, 4, 23);
    text_at(ctx, 4, 0, "***  Balancing Settings  ***");
    text_at(ctx, 7, 5, "1) No damper below (" + p + ")");
    text_at(ctx, 7, 60, number_field(shown_converted(s.Threshold * k, units), 6));
    text_at(ctx, 8, 5, std::string("2) Velocity limit of smaller ducts (") + units.velocity_name() + ")");
    text_at(ctx, 8, 60, number_field(shown_converted(units.velocity(s.VelocityLimit), units), 6));
    text_at(ctx, 9, 5, "3) Damper: 0 = by shape, n = fitting 7.0n (1-6, 9)");
    text_at(ctx, 9, 65, std::to_string(s.DamperNumber));
    text_at(ctx, 10, 5, "4) Safety margin on the fan duty (%)");
    text_at(ctx, 10, 61, number_field(shown(s.MarginPct), 5));
    text_at(ctx, 11, 5, "Equipment losses (" + p + "), a blank name removes one:");
    for (int i = 0; i < kEquipmentSlots; ++i) {
      const auto at = static_cast<std::size_t>(i);
      text_at(ctx, 12 + i, 5, std::to_string(5 + i) + ")");
      if (at < s.equipment.size()) {
        text_at(ctx, 12 + i, 9, name_field(s.equipment[at].name));
        text_at(ctx, 12 + i, 60,
                number_field(shown_converted(s.equipment[at].PressureDrop * k, units), 6));
      }
    }
    text_at(ctx, 20, 18, "Item # to change (Esc = done) -");
    request = FieldRequest{};
    request.MessageRow = kMessageRow;
    request.Widths = " 2";
    request.Types = " 4";
    request.Ranges = "   1,  10";
    request.NoBlankItems = "";
    ctx.KeySet = ctx.KeySetMenu;
    ctx.HelpNo = kHelpNo;
    shell::field_input(ctx, request, 1, 20, 50, " 1");
    if (ctx.KeyNo == shell::kKeyEscape) break;
    const int item = static_cast<int>(base::val(request.Value));
    if (item < 1 || item > 10) continue;
    if (item == 1) {
      const std::string was = shown_converted(s.Threshold * k, units);
      s.Threshold = answered(ask(ctx, request, 7, 60, 6, true, was), was, s.Threshold, k);
    }
    if (item == 2) {
      const std::string was = shown_converted(units.velocity(s.VelocityLimit), units);
      s.VelocityLimit = answered(ask(ctx, request, 8, 60, 6, true, was), was, s.VelocityLimit,
                                 units.velocity(1.0f));
    }
    if (item == 3) {
      const int n = static_cast<int>(
          base::val(ask(ctx, request, 9, 65, 1, true, std::to_string(s.DamperNumber))));
      if ((n >= 0 && n <= 6) || n == 9) s.DamperNumber = n;
      else message(ctx, request, "The damper is 0 (by shape) or 1-6, 9 (fitting 7.0n)");
    }
    if (item == 4) s.MarginPct = base::val(ask(ctx, request, 10, 61, 5, true, shown(s.MarginPct)));
    if (item >= 5) {
      const auto at = static_cast<std::size_t>(item - 5);
      const bool exists = at < s.equipment.size();
      const int row = 12 + item - 5;
      const std::string name = base::trim(ask(ctx, request, row, 9, kNameWidth, false,
                                              exists ? name_field(s.equipment[at].name) : ""));
      text_at(ctx, row, 9, name_field(name));
      if (name.empty()) {
        if (exists) s.equipment.erase(s.equipment.begin() + static_cast<std::ptrdiff_t>(at));
      } else {
        const std::string was =
            exists ? shown_converted(s.equipment[at].PressureDrop * k, units) : "0";
        const float loss = answered(ask(ctx, request, row, 60, 6, true, was), was,
                                    exists ? s.equipment[at].PressureDrop : 0.0f, k);
        if (exists) s.equipment[at] = {name, loss};
        else s.equipment.push_back({name, loss});
      }
    }
    s.Threshold = std::max(0.0f, s.Threshold);
    s.VelocityLimit = std::max(0.0f, s.VelocityLimit);
    s.MarginPct = std::max(0.0f, s.MarginPct);
  }
  if (const std::string error = write_balance_settings(job, s); !error.empty())
    message(ctx, request, "Settings not saved - " + error);
}

}  // namespace

namespace {

// The network as indented lines (each path under the path it leaves), a
// page at a time, for a quick look before the drawing is printed.
void show_network_tree(SharedContext& ctx, FieldRequest& request, const PathPass& pass) {
  const std::vector<std::string> lines = network_tree_lines(pass, balance(pass), 76);
  const int pages = std::max(1, (static_cast<int>(lines.size()) + kLinesPerPage - 1) / kLinesPerPage);
  for (int page = 0;;) {
    clear_rows(ctx, 4, 23);
    text_at(ctx, 4, 0, "***  Network Tree  ***");
    text_at(ctx, 5, 66, "page " + std::to_string(page + 1) + " of " + std::to_string(pages));
    for (int i = 0; i < kLinesPerPage; ++i) {
      const auto at = static_cast<std::size_t>(page * kLinesPerPage + i);
      if (at < lines.size()) text_at(ctx, kFirstRow + i, 2, lines[at]);
    }
    // A tree of one page has no next page to offer.
    if (pages > 1) text_at(ctx, 21, 11, "1) Next Page");
    text_at(ctx, 22, 11, "2) Back to Balance");
    text_at(ctx, 22, 62, "Select ?");
    if (choice(ctx, request, 22, 2, pages > 1 ? "1" : "2") != 1) return;
    page = (page + 1) % pages;
  }
}

}  // namespace

void show_balance_legend(SharedContext& ctx) {
  shell::print_attr(ctx, 25, 9, "F3=", ctx.AttrNormal);
  shell::print_attr(ctx, 25, 12, "Balance", ctx.AttrHighlight);
}

void clear_balance_legend(SharedContext& ctx) {
  shell::print_attr(ctx, 25, 8, std::string(72, ' '), ctx.AttrNormal);
}

std::string balance_key_set(const SharedContext& ctx) {
  // F3's scan code (61) in the slot where the full key set has it; the
  // slots between never match.
  return ctx.KeySetMenu + std::string(6, '\x1b') + "=";
}

BalanceEnd run_balance_screen(SharedContext& ctx, FieldRequest& request, job::WorkFile& work,
                              const PathPass& given) {
  const std::filesystem::path job = ctx.machine.work_dir / job::kWorkFileName;
  const std::filesystem::path fittings_file = platform::find_data_file(ctx.machine, "FITTINGS.DAT");
  const BalanceUnits units = balance_units(work.read_header());
  PathPass pass = given;
  fittings::FittingsData data;
  BalanceResult balance;
  BalanceEnd end = BalanceEnd::kUnchanged;
  clear_balance_legend(ctx);
  if (const std::string problem = balance_of_job(pass, job, fittings_file, data, balance);
      !problem.empty()) {
    message(ctx, request, "No balance - " + problem);
    return end;
  }
  int page = 0;
  for (;;) {
    const std::vector<std::string> lines = balance_lines(balance, units);
    const int pages = std::max(1, (static_cast<int>(lines.size()) + kLinesPerPage - 1) / kLinesPerPage);
    page = std::min(page, pages - 1);
    clear_rows(ctx, 4, 23);
    text_at(ctx, 4, 0, "***  Balance  ***");
    for (int i = 0; i < kLinesPerPage; ++i) {
      const auto at = static_cast<std::size_t>(page * kLinesPerPage + i);
      if (at < lines.size() && !lines[at].empty()) text_at(ctx, kFirstRow + i, 2, lines[at]);
    }
    text_at(ctx, 5, 66, "page " + std::to_string(page + 1) + " of " + std::to_string(pages));
    text_at(ctx, 21, 11, "1) Next Page               3) Settings");
    text_at(ctx, 21, 52, "5) Network Tree");
    text_at(ctx, 22, 11, "2) Accept the Proposal     4) Back to Path Table");
    text_at(ctx, 22, 62, "Select ?");
    switch (choice(ctx, request, 22, 5, "1")) {
      case 1:
        page = (page + 1) % pages;
        break;
      case 2: {
        if (!proposes_anything(balance)) {
          message(ctx, request, "Nothing to accept: no smaller duct and no damper is proposed");
          break;
        }
        clear_rows(ctx, 21, 22);
        text_at(ctx, 21, 11, "Make the smaller ducts and enter the dampers ? (Y/N)");
        ctx.HelpNo = kHelpNo;
        request = FieldRequest{};
        request.MessageRow = kMessageRow;
        const std::string yes = shell::yes_no(ctx, request, 21, 66, "N");
        if (ctx.KeyNo == shell::kKeyEscape || yes != "Y") break;
        if (const std::string error = apply_balance(work, ctx.machine.work_dir, data, balance);
            !error.empty()) {
          message(ctx, request, "Proposal not accepted - " + error);
          break;
        }
        end = BalanceEnd::kChanged;
        pass = path_pass(work);
        if (pass.stop != PassStop::kEnd) {
          message(ctx, request, pass.message);
          return end;
        }
        balance = balance_job(pass, data, balance.settings);
        page = 0;
        break;
      }
      case 3: {
        BalanceSettings settings = balance.settings;
        edit_settings(ctx, request, job, settings, units);
        balance = balance_job(pass, data, settings);
        break;
      }
      case 5:
        show_network_tree(ctx, request, pass);
        break;
      default:
        clear_rows(ctx, 4, 23);
        return end;
    }
  }
}

}  // namespace qavo::reports
