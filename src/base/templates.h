// Number templates: texts in which runs of "#" (with at most one "." inside or
// after the run) are number fields and every other character is copied as it
// stands, as in "Total ##.## in." or "##.### ### ### # ###### ###.# ".
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qavo::base {

// One number field of a template.
struct NumberField {
  std::size_t start = 0;  // offset of its first character in the template
  int width = 0;          // characters, the point included
  int decimals = 0;       // "#" after the point
  bool point = false;     // the field holds a "."
};

// The number fields of a template, in order. A "." with no "#" before it is
// plain text.
std::vector<NumberField> number_fields(std::string_view pattern);

// Screens and paper. The values fill the fields in order, each rounded to its
// field's decimals (INT(x * 10^d + 0.5) / 10^d in single precision) and
// right-aligned; a field with a point always shows a digit before it ("0.50"),
// zero is never blank, a minus sign takes one position. A value whose digits
// do not fit is written as "%" and the number with as many integer digits as
// it needs, and the rest of the line moves right. With more values than
// fields the template starts again; after the last value the text up to the
// next field (or the end) is still copied.
std::string fill_template(std::string_view pattern, std::span<const float> values);
std::string fill_template(std::string_view pattern, std::initializer_list<float> values);

// Screen fields that must keep to their place (panels and dialogs, whose
// frames stand beside them): the value right-aligned in exactly `width`
// characters with `decimals` decimals; where they do not fit, without the
// zero before the point (-.01), then with fewer decimals (the point dropped
// when none fit), never losing the sign or the first significant digit. When
// not even the whole number fits, the largest number the width holds with
// the value's sign (all nines); a fraction that cannot keep its first digit
// shows "%". With `shortest`, trailing zeros after the point are left out
// (".5", not ".50").
std::string fitted_number(float value, int width, int decimals, bool shortest = false);

// Work-file records: right-aligned like screens, except that the text never
// moves and a value keeps its own decimals (those of its shortest text, never
// fewer than the field's) as far as the field holds them (.25 in "##### " is
// " 0.25 "). Decimals beyond the template's drop the zero before the point
// first (".085"), and take the one blank that follows the field only to keep
// the value whole as given ("1234.5" in "##### "), never for part of a long
// computed value (1145.9156 is " 1146 "). A value whose whole part does not
// fit the template may take that blank (its full record width) with as many
// of the field's decimals as fit, the point dropped when none fit. A value
// that not even the whole number fits is limited to the largest one the full
// width holds (all nines, or a minus sign and nines). With one value for
// each field the result is exactly as long as the template.
std::string fill_record_template(std::string_view pattern, std::span<const float> values);
std::string fill_record_template(std::string_view pattern, std::initializer_list<float> values);

// A template parsed once, for the records written again and again.
struct ParsedTemplate {
  explicit ParsedTemplate(std::string_view text) : pattern(text), fields(number_fields(text)) {}
  std::string pattern;
  std::vector<NumberField> fields;
};
std::string fill_record_template(const ParsedTemplate& parsed, std::initializer_list<float> values);
std::string fill_record_template(const ParsedTemplate& parsed, std::span<const float> values);

// Whether fill_record_template(field, {value}) gives `text` (as many bytes
// as the one-field template), found without writing it: the text must be
// the writer's own for the value it reads as, and the value that one or one
// the writer rounds to the same text (a long computed value whose digits
// and place are the text's). False also where that is not known, and then
// the field is written to be compared.
bool writes_as(const ParsedTemplate& field, float value, std::string_view text);

// A number field's text as writes_as takes it: one run of an optional minus,
// digits and at most one point, blanks around it (begin and stop around the
// run; whole_chars digits before the point, leading_zero when the first of
// them is 0, decimals after it, mantissa all of them as one number).
struct FieldText {
  int begin = 0;
  int stop = 0;
  int whole_chars = 0;
  int decimals = 0;
  std::uint64_t mantissa = 0;
  bool negative = false;
  bool point = false;
  bool leading_zero = false;
};
// writes_as for a text of `size` characters already taken apart (the
// record reader does it as it reads).
bool writes_as(const ParsedTemplate& field, float value, const FieldText& text, std::size_t size);

namespace detail {
// fill_record_template without its shortcut for whole values: what the
// shortcut is checked against.
std::string fill_record_template_general(std::string_view pattern, std::span<const float> values);
}  // namespace detail

}  // namespace qavo::base
