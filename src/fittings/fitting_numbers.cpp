#include "fittings/fitting_numbers.h"

#include <array>

#include "base/numbers.h"
#include "base/templates.h"
#include "job/section.h"

namespace qavo::fittings {

namespace {

// Group sizes "08,11,15,12,03,36,12".
constexpr std::array<int, 7> kGroupSizes{8, 11, 15, 12, 3, 36, 12};

// The shapes each fitting of a group is for, number 1 first: 'o' round
// duct, 'r' rectangular, 'b' both (the "shapes" lines of data/fittings).
constexpr std::array<const char*, 7> kGroupShapes{
    "boobbobb",                              // entries
    "bborrbbrror",                           // exits
    "ooorrrrrrrrrorr",                       // elbows
    "ooorrbbrrrrr",                          // diverging transitions
    "bbo",                                   // converging transitions: 5.03 in its round outlet
    "oorrorrrbooooooooooooorrrrrrrrrrrbor",  // junctions, in the main's shape
    "ororrrbbrbor",                          // obstructions
};

char shapes_of(int group, int number) {
  if (number < 1 || number > group_size(group)) return 'b';
  return kGroupShapes[static_cast<std::size_t>(group - 1)][number - 1];
}

}  // namespace

FittingNumberReading read_fitting_number(const std::string& text) {
  FittingNumberReading reading;
  const std::string trimmed = base::trim(text);
  reading.group = static_cast<int>(base::val(trimmed));
  const std::size_t point = trimmed.find('.');
  if (point == std::string::npos || point + 1 >= trimmed.size()) return reading;
  const std::string digits = trimmed.substr(point + 1);
  reading.has_number = true;
  if (digits.size() == 1 && digits[0] >= '1' && digits[0] <= '3') {
    const int sub_type = digits[0] - '0';
    const bool refused = sub_type == 1 ? (reading.group == 1 || reading.group == 5)
                                       : reading.group != 6;
    if (refused) {
      reading.message = "sub-type " + digits + " must be entered as" +
                        base::number_text(static_cast<float>(reading.group)) + ".0" + digits;
      return reading;
    }
    reading.number = 10 * sub_type;
  } else {
    reading.number = static_cast<int>(base::val(digits));
  }
  return reading;
}

int group_size(int group) {
  return group >= 1 && group <= 7 ? kGroupSizes[static_cast<std::size_t>(group - 1)] : 0;
}

bool allowed_for_application(int group, int number, int application) {
  if (application == job::kExhaust)
    return !(group == 2 || group == 4 || (group == 6 && number >= 10 && number <= 32));
  return !(group == 1 || group == 5 || (group == 6 && number >= 1 && number <= 9));
}

std::string application_refusal(int application) {
  return std::string("Use not allowed for ") +
         (application == job::kExhaust ? "Air Exhaust" : "Air Distrib.") + " applications";
}

bool allowed_for_shape(int group, int number, int DuctShape) {
  const char shapes = shapes_of(group, number);
  if (DuctShape == job::kRound) return shapes != 'r';
  if (DuctShape == job::kRectangular) return shapes != 'o';
  return true;
}

std::string shape_refusal(int group, int number) {
  return "Fitting " + fitting_number_text(group, number) + " is for " +
         (shapes_of(group, number) == 'o' ? "round" : "rectangular") + " duct only";
}

std::string fitting_number_text(int group, int number) {
  // Every fitting a slot can hold is g.nn: written as such, without the
  // template's number formatting (entry shows it at every fitting).
  if (group >= 0 && group <= 9 && number >= 0 && number <= 99)
    return {static_cast<char>('0' + group), '.', static_cast<char>('0' + number / 10),
            static_cast<char>('0' + number % 10)};
  return base::fill_template("#.##", {static_cast<float>(group) +
                                          static_cast<float>(number) / 100.0f});
}

std::string fitting_code(int group, int number) {
  return std::to_string(group) + "-" + std::to_string(number);
}

}  // namespace qavo::fittings
