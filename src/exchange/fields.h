// What the JSON and CSV forms of a job share: the names of the header's
// texts, the words for methods, shapes and applications, the range of every
// number and the fitting codes.
#pragma once

#include <array>
#include <string>

#include "base/units.h"
#include "job/section.h"
#include "job/workfile.h"

namespace qavo::exchange {

struct HeaderText {
  const char* key;
  std::string job::JobHeader::*member;
  int width;  // characters the field keeps
};
inline constexpr std::array<HeaderText, 12> kHeaderTexts = {{
    {"name", &job::JobHeader::JobName, 30},
    {"number", &job::JobHeader::JobNumber, 10},
    {"date", &job::JobHeader::JobDate, 8},
    {"revision", &job::JobHeader::RevNumber, 3},
    {"revision_date", &job::JobHeader::RevDate, 8},
    {"engineer", &job::JobHeader::EngineerName, 24},
    {"firm", &job::JobHeader::FirmName, 29},
    {"firm_address", &job::JobHeader::FirmAddress, 24},
    {"city", &job::JobHeader::City, 20},
    {"state", &job::JobHeader::State, 3},
    {"zip", &job::JobHeader::Zip, 9},
    {"job_file_name", &job::JobHeader::JobFileName, 28},
}};

// The numbers a field takes: those the screens take, or where a value is the
// program's own, those its work-file field holds.
struct Range {
  double low;
  double high;
  base::Quantity quantity = base::Quantity::kNone;  // what low and high are in English units
  std::string must_be() const;  // "must be a number from 1 to 1000000"
};
inline constexpr Range kAirFlow{1, 1e6, base::Quantity::kAirFlow};
inline constexpr Range kLength{0, 9999, base::Quantity::kLength};
inline constexpr Range kVelocity{0, 12000, base::Quantity::kVelocity};
inline constexpr Range kFrictionRate{0, 10, base::Quantity::kFrictionRate};
inline constexpr Range kRegainDrop{-10, 20, base::Quantity::kPressure};
inline constexpr Range kSize{0, 300, base::Quantity::kSize};
inline constexpr Range kEqLength{0, 999.99, base::Quantity::kLength};
inline constexpr Range kCSum{0, 9.99};
inline constexpr Range kDirectDrop{0, 99.99, base::Quantity::kPressure};
inline constexpr Range kFittingValue{0, 99999};
inline constexpr Range kScreenRatio{0, 1};
inline constexpr Range kCoefficient{-99.99, 999};
inline constexpr Range kPathDrop{-99.999, 99.999, base::Quantity::kPressure};
inline constexpr Range kTemperature{0, 120, base::Quantity::kTemperature};
inline constexpr Range kAltitude{0, 20000, base::Quantity::kLength};

// The names of the fields that carry a unit, in a job's units: the stem and
// the unit, "airflow_cfm" or "airflow_lps" (docs/job-format.md).
struct FieldNames {
  std::string airflow, length, design_velocity, design_friction_rate, regain_drop,
      preferred_narrow, equivalent_length, direct_drop, size_a, size_b, velocity,
      velocity_pressure, friction_rate, duct_loss, fitting_loss, main_drop, branch_drop,
      branch_path_drop, path_drop, dry_bulb, wet_bulb, altitude;
};
const FieldNames& field_names(base::Units units);
// "english" or "metric".
const char* units_name(base::Units units);

// An English range in the job's units: a metric one's bounds rounded outwards
// to a tenth, so that every value a metric record keeps is inside.
Range in_units(const Range& english, base::Units units);

// The words of the exports ("equal friction", "flat oval", "exhaust") as
// codes; 0 for any other word.
int method_code(const std::string& word);
int shape_code(const std::string& word);
int application_code(const std::string& word);
std::string application_name(int Application);

// "3.01" as group 3, number 1; false for anything else.
bool fitting_from_code(const std::string& code, job::FittingSlot& slot);
// "" for a fitting the data file has; else why not ("group 4 has fittings
// 4.01 to 4.12"). The data file's index runs on from one group into the
// next, so 4.13 would be computed from another fitting's table.
std::string fitting_number_problem(const job::FittingSlot& slot);

// UTF-8 text as the CP437 bytes a header field stores: "" or why not (too
// long, a character the field cannot hold).
std::string cp437_text(const std::string& utf8, int width, std::string& stored);

}  // namespace qavo::exchange
