#include "exchange/fields.h"

#include <charconv>
#include <cmath>

#include "exchange/job_data.h"
#include "base/numbers.h"
#include "fittings/fitting_numbers.h"
#include "platform/cp437.h"
#include "reports/exports.h"

namespace qavo::exchange {

namespace {

std::string bound_text(double v) {
  if (v == std::floor(v) && std::fabs(v) < 1e15) return std::to_string(static_cast<long long>(v));
  char buffer[32];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed);
  return ec == std::errc{} ? std::string(buffer, end) : std::string("?");
}

int code_of(const std::string& word, int first, int last, std::string (*name)(int)) {
  for (int code = first; code <= last; ++code)
    if (word == name(code)) return code;
  return 0;
}

const char* unit_of(base::Quantity q, base::Units u) {
  const bool m = base::is_metric(u);
  switch (q) {
    case base::Quantity::kAirFlow: return m ? "lps" : "cfm";
    case base::Quantity::kVelocity: return m ? "mps" : "fpm";
    case base::Quantity::kSize: return m ? "mm" : "in";
    case base::Quantity::kLength: return m ? "m" : "ft";
    case base::Quantity::kPressure: return m ? "pa" : "inwg";
    case base::Quantity::kFrictionRate: return m ? "pa_per_m" : "inwg_per_100ft";
    case base::Quantity::kTemperature: return m ? "c" : "f";
    default: return "";
  }
}

FieldNames names_in(base::Units u) {
  using Q = base::Quantity;
  auto n = [u](const char* stem, Q q) { return std::string(stem) + "_" + unit_of(q, u); };
  return {n("airflow", Q::kAirFlow),
          n("length", Q::kLength),
          n("design_velocity", Q::kVelocity),
          n("design_friction_rate", Q::kFrictionRate),
          n("regain_drop", Q::kPressure),
          n("preferred_narrow", Q::kSize),
          n("equivalent_length", Q::kLength),
          n("direct_drop", Q::kPressure),
          n("size_a", Q::kSize),
          n("size_b", Q::kSize),
          n("velocity", Q::kVelocity),
          n("velocity_pressure", Q::kPressure),
          n("friction_rate", Q::kFrictionRate),
          n("duct_loss", Q::kPressure),
          n("fitting_loss", Q::kPressure),
          n("main_drop", Q::kPressure),
          n("branch_drop", Q::kPressure),
          n("branch_path_drop", Q::kPressure),
          n("path_drop", Q::kPressure),
          n("dry_bulb", Q::kTemperature),
          n("wet_bulb", Q::kTemperature),
          n("altitude", Q::kLength)};
}

}  // namespace

const FieldNames& field_names(base::Units units) {
  static const FieldNames english = names_in(base::Units::kEnglish);
  static const FieldNames metric = names_in(base::Units::kMetric);
  return base::is_metric(units) ? metric : english;
}

const char* units_name(base::Units units) { return base::is_metric(units) ? "metric" : "english"; }

Range in_units(const Range& english, base::Units units) {
  const base::Quantity quantity = english.quantity;
  if (!base::is_metric(units) || quantity == base::Quantity::kNone) return english;
  const double low = base::to_metric(quantity, static_cast<float>(english.low));
  const double high = base::to_metric(quantity, static_cast<float>(english.high));
  return {std::floor(low * 10 + 1e-6) / 10, std::ceil(high * 10 - 1e-6) / 10, base::Quantity::kNone};
}

std::string Range::must_be() const {
  return "must be a number from " + bound_text(low) + " to " + bound_text(high);
}

int method_code(const std::string& word) {
  return code_of(word, job::kConstantVelocity, job::kStaticRegain, reports::method_name);
}
int shape_code(const std::string& word) {
  return code_of(word, job::kRound, job::kFlatOval, reports::shape_name);
}
std::string application_name(int Application) {
  return Application == job::kExhaust ? "exhaust" : "air distribution";
}
int application_code(const std::string& word) {
  return code_of(word, job::kAirDistribution, job::kExhaust, application_name);
}

bool fitting_from_code(const std::string& code, job::FittingSlot& slot) {
  const auto digit = [&](std::size_t i) { return code[i] >= '0' && code[i] <= '9'; };
  if (code.size() != 4 || code[1] != '.' || !digit(0) || !digit(2) || !digit(3)) return false;
  const int group = code[0] - '0';
  const int number = (code[2] - '0') * 10 + (code[3] - '0');
  if (group < 1 || group > 7 || number < 1) return false;
  slot.FittingGroup = group;
  slot.FittingNumber = number;
  return true;
}

std::string fitting_number_problem(const job::FittingSlot& slot) {
  const int last = fittings::group_size(slot.FittingGroup);
  if (slot.FittingNumber >= 1 && slot.FittingNumber <= last) return "";
  const std::string g = std::to_string(slot.FittingGroup);
  return "no such fitting: group " + g + " has fittings " +
         fittings::fitting_number_text(slot.FittingGroup, 1) + " to " +
         fittings::fitting_number_text(slot.FittingGroup, last);
}

std::string cp437_text(const std::string& utf8, int width, std::string& stored) {
  stored.clear();
  std::size_t i = 0;
  while (i < utf8.size()) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    const int length = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 0;
    if (length == 0 || i + static_cast<std::size_t>(length) > utf8.size())
      return "is not UTF-8 text";
    char32_t cp = length == 1 ? b : b & (0x7F >> length);
    for (int k = 1; k < length; ++k)
      cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + static_cast<std::size_t>(k)]) & 0x3F);
    i += static_cast<std::size_t>(length);
    int byte = -1;
    if (cp == 0 || (cp >= 0x20 && cp < 0x7F)) byte = static_cast<int>(cp);
    for (int c = 1; byte < 0 && c < 256; ++c)
      if ((c < 0x20 || c >= 0x7F) && platform::cp437_to_unicode(static_cast<std::uint8_t>(c)) == cp)
        byte = c;
    if (byte < 0) return "holds a character the job cannot store (code page 437 only)";
    stored += static_cast<char>(byte);
  }
  if (static_cast<int>(stored.size()) > width)
    return "at most " + std::to_string(width) + " characters";
  return "";
}

job::JobHeader new_job_header(base::Units units) {
  job::JobHeader h;
  h.UnitsCode = base::is_metric(units) ? "M" : "E";
  h.JobRoughness = "3";
  // 94 and 77 deg F, to a tenth of a degree C in a metric job.
  const auto temperature = [units](float f) {
    return base::shortest_digits(base::round_decimals(
        base::from_engine(base::Quantity::kTemperature, f, units), base::is_metric(units) ? 1 : 0));
  };
  h.DryBulb = temperature(94);
  h.WetBulb = temperature(77);
  h.Altitude = "0";
  h.Application = "1";
  return h;
}

}  // namespace qavo::exchange
