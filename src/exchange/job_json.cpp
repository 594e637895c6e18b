#include "exchange/job_json.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <unordered_set>
#include <vector>

#include "base/numbers.h"
#include "exchange/fields.h"
#include "fittings/fitting_numbers.h"
#include "job/record_layout.h"
#include "platform/cp437.h"
#include "reports/exports.h"

namespace qavo::exchange {

namespace {

using Json = nlohmann::ordered_json;  // written in the documented order
using In = nlohmann::json;

constexpr const char* kFormat = "qavo-job";
constexpr int kVersion = 1;

// Numbers at full single precision: whole ones as integers, the others as
// the shortest decimal that reads back as the same float.
Json number(float v) {
  if (v == std::nearbyint(v) && std::fabs(v) < 1e9f) return static_cast<std::int64_t>(v);
  char buffer[32];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
  if (ec != std::errc{}) return 0;
  return std::stod(std::string(buffer, end));
}

// A stored text as UTF-8. A NUL byte (the job-input screens store an empty
// name as one) is U+0000, not the blank it shows as, so it comes back.
std::string text(const std::string& stored) {
  const std::size_t end = stored.find_last_not_of(' ');
  std::string out;
  for (const char c : end == std::string::npos ? std::string() : stored.substr(0, end + 1))
    out += c == '\0' ? std::string(1, '\0') : platform::cp437_to_utf8(std::string(1, c));
  return out;
}

Json header_json(const job::JobHeader& h) {
  Json job = Json::object();
  for (const HeaderText& f : kHeaderTexts) job[f.key] = text(h.*f.member);
  return job;
}

// The design temperatures and the altitude as the header holds them, in the
// job's units.
Json design_json(const job::JobHeader& h) {
  const job::DesignParameters d = h.design();
  const FieldNames& name = field_names(h.units());
  Json design = Json::object();
  design["duct_roughness"] = d.JobRoughness;
  design[name.dry_bulb] = number(base::val(h.DryBulb));
  design[name.wet_bulb] = number(base::val(h.WetBulb));
  design[name.altitude] = number(base::val(h.Altitude));
  design["application"] = application_name(d.Application);
  return design;
}

Json fitting_json(const job::FittingSlot& f) {
  Json fitting = Json::object();
  fitting["code"] = fittings::fitting_number_text(f.FittingGroup, f.FittingNumber);
  fitting["values"] = Json::array({number(f.P[1]), number(f.P[2]), number(f.P[3]), number(f.P[4])});
  fitting["screen_free_area_ratio"] = number(f.P[5]);
  fitting["c"] = number(f.C);
  fitting["c_branch"] = number(f.Cbr);
  return fitting;
}

// The values as read back are not always the ones that write the stored
// text again: a computed .05503 is stored ".0550", which reads back as .055,
// which the writer keeps whole as "0.055". The value of a field whose text
// differs is moved by the fewest steps of a float (at most 8) that give back
// the stored text, so an import writes the work file it came from. values
// holds one entry per field, nullptr for the whole-number fields.
template <class Text>
void match_stored(const std::string& stored, std::span<const job::RecordField> spans,
                  const std::vector<float*>& values, const Text& text) {
  std::string now = text();
  auto same = [&](const job::RecordField& f) {
    return now.compare(f.offset, f.width, stored, f.offset, f.width) == 0;
  };
  for (std::size_t k = 0; k < spans.size() && k < values.size(); ++k) {
    if (same(spans[k]) || values[k] == nullptr) continue;
    float& v = *values[k];
    const float original = v;
    bool found = false;
    for (int step = 1; step <= 8 && !found; ++step) {
      for (const float toward : {HUGE_VALF, -HUGE_VALF}) {
        v = original;
        for (int i = 0; i < step; ++i) v = std::nextafter(v, toward);
        now = text();
        if ((found = same(spans[k]))) break;
      }
    }
    if (!found) {
      v = original;
      now = text();
    }
  }
}

// Section S as stored, its values those that write its records again.
job::Section stored_section(const job::WorkFile& work, int S) {
  std::string record;
  job::Section s = work.read_whole_section(S, &record).value_or(job::Section{});
  match_stored(record, job::kSectionFields,
               {&s.PathPressureDrop, nullptr, nullptr, nullptr, &s.AirFlow, &s.DuctLength, &s.SizeA,
                &s.SizeB, &s.FittingEqLength, &s.FittingDirectDrop, &s.FittingCSum,
                &s.ActualVelocity, nullptr, &s.DesignVelocity, &s.BranchPathPressureDrop, nullptr,
                nullptr, nullptr, &s.DesignFrictionRate, &s.ActualFrictionRate},
               [&] { return job::section_record_text(s); });
  const std::string fitting_records = work.read_records(job::section_record(S) + 1, 3);
  for (int n = 1; n <= s.AshraeFittingCount && n <= job::kMaxFittings; ++n) {
    job::FittingSlot& f = s.fittings[static_cast<std::size_t>(n)];
    const std::string stored = fitting_records.substr(
        static_cast<std::size_t>(n - 1) * job::kFittingHalfLength, job::kFittingHalfLength);
    match_stored(stored, job::kFittingFields,
                 {nullptr, nullptr, &f.P[1], &f.P[2], &f.P[3], &f.P[4], &f.P[5], &f.C, &f.Cbr},
                 [&] { return job::fitting_slot_text(f); });
  }
  return s;
}

// The section's inputs and the values its record holds as stored; the
// drops that no record holds from the pass.
Json section_json(const reports::SectionResult& r, const job::Section& s, base::Units units) {
  const FieldNames& name = field_names(units);
  // The pass gives its drops in the job's units already (in. water or Pa).
  const auto drop = [](float value) { return number(value); };
  Json j = Json::object();
  j["section"] = s.SectionNo;
  j["previous_section"] = s.PrevSectionNo;
  j["path"] = r.PathNo;
  j["method"] = reports::method_name(s.SizingMethod);
  j[name.design_velocity] = number(s.DesignVelocity);
  j[name.design_friction_rate] = number(s.DesignFrictionRate);
  j["shape"] = reports::shape_name(s.DuctShape);
  // The narrow dimension the width was sized on, so that --design on an
  // export sizes the same job again.
  if (job::sized_by_width(s.DuctShape)) j[name.preferred_narrow] = number(s.SizeA);
  j[name.airflow] = number(s.AirFlow);
  j[name.length] = number(s.DuctLength);
  j["roughness"] = s.SectionRoughness;
  j["flex_compression_pct"] = s.FlexCompressionPct;
  j[name.equivalent_length] = number(s.FittingEqLength);
  j["c_factors"] = number(s.FittingCSum);
  j[name.direct_drop] = number(s.FittingDirectDrop);
  Json fittings = Json::array();
  for (int n = 1; n <= s.AshraeFittingCount && n <= job::kMaxFittings; ++n)
    fittings.push_back(fitting_json(s.fittings[static_cast<std::size_t>(n)]));
  j["fittings"] = std::move(fittings);
  j[name.size_a] = number(s.SizeA);
  j[name.size_b] = number(s.SizeB);
  const reports::MainDropParts parts = reports::main_drop_parts(r);
  j[name.velocity] = number(s.ActualVelocity);
  j[name.velocity_pressure] = drop(r.drops.VelocityPressure);
  j[name.friction_rate] = number(s.ActualFrictionRate);
  j[name.duct_loss] = drop(parts.duct_loss);
  j[name.fitting_loss] = drop(parts.fitting_loss);
  j[name.main_drop] = drop(r.drops.MainPressureDrop);
  j[name.branch_drop] = drop(r.drops.BranchPressureDrop);
  j[name.branch_path_drop] = number(s.BranchPathPressureDrop);
  j[name.path_drop] = number(s.PathPressureDrop);
  return j;
}

// ---- reading ----

// A problem in the file: its place and what is wrong.
struct Bad {
  std::string message;
};

[[noreturn]] void bad(const std::string& place, const std::string& what) {
  throw Bad{place + ": " + what};
}

// One object of the file, its fields taken one by one; whatever is left
// over is a field the format does not have.
class Object {
 public:
  Object(const In& j, std::string place, base::Units units)
      : j_(j), place_(std::move(place)), units_(units) {
    if (!j_.is_object()) bad(place_.empty() ? "the file" : place_, "must be an object");
  }
  const std::string& place() const { return place_; }
  std::string at(std::string_view key) const {
    return place_.empty() ? std::string(key) : place_ + "." + std::string(key);
  }

  const In* find(std::string_view key) {
    taken_.push_back(key);
    const auto it = j_.find(key);
    return it == j_.end() || it->is_null() ? nullptr : &*it;
  }
  const In& need(std::string_view key) {
    const In* v = find(key);
    if (!v) bad(at(key), "missing");
    return *v;
  }
  std::optional<float> number(std::string_view key, const Range& range) {
    const In* v = find(key);
    if (!v) return std::nullopt;
    return checked_number(*v, at(key), in_units(range, units_));
  }
  float number_or(std::string_view key, const Range& range, float otherwise) {
    return number(key, range).value_or(otherwise);
  }
  float need_number(std::string_view key, const Range& range) {
    return checked_number(need(key), at(key), in_units(range, units_));
  }
  std::optional<int> whole(std::string_view key, int low, int high) {
    const In* v = find(key);
    if (!v) return std::nullopt;
    return checked_whole(*v, at(key), low, high);
  }
  int need_whole(std::string_view key, int low, int high) {
    return checked_whole(need(key), at(key), low, high);
  }
  std::optional<std::string> word(std::string_view key) {
    const In* v = find(key);
    if (!v) return std::nullopt;
    if (!v->is_string()) bad(at(key), "must be a text");
    return v->get<std::string>();
  }
  // Fields read as given but not used (results, in a design).
  void ignore(std::initializer_list<std::string_view> keys) {
    for (const std::string_view k : keys) taken_.push_back(k);
  }
  base::Units units() const { return units_; }
  void no_others() const {
    for (auto it = j_.begin(); it != j_.end(); ++it)
      if (std::find(taken_.begin(), taken_.end(), it.key()) == taken_.end())
        bad(at(it.key()), "unknown field");
  }

  static float checked_number(const In& v, const std::string& place, const Range& range) {
    if (!v.is_number()) bad(place, range.must_be());
    const double d = v.get<double>();
    if (!(d >= range.low && d <= range.high)) bad(place, range.must_be());
    return static_cast<float>(d);
  }
  static int checked_whole(const In& v, const std::string& place, int low, int high) {
    const std::string must =
        "must be a whole number from " + std::to_string(low) + " to " + std::to_string(high);
    if (!v.is_number()) bad(place, must);
    const double d = v.get<double>();
    if (!(d >= low && d <= high) || d != std::floor(d)) bad(place, must);
    return static_cast<int>(d);
  }

 private:
  const In& j_;
  std::string place_;
  base::Units units_;
  std::vector<std::string_view> taken_;  // the format's own names, never the file's
};

// The library's own tree builder, told of every key: a field given twice in
// one object is refused by its place ("sections[3].airflow_cfm"), as the
// field checks name places. The library would keep the last one silently,
// and an edited file that says two things of one duct means neither for
// certain.
class WithoutDuplicateKeys : public nlohmann::detail::json_sax_dom_parser<In> {
  using Base = nlohmann::detail::json_sax_dom_parser<In>;

 public:
  explicit WithoutDuplicateKeys(In& tree) : Base(tree, true) {}

  bool null() { return element(), Base::null(); }
  bool boolean(bool v) { return element(), Base::boolean(v); }
  bool number_integer(number_integer_t v) { return element(), Base::number_integer(v); }
  bool number_unsigned(number_unsigned_t v) { return element(), Base::number_unsigned(v); }
  bool number_float(number_float_t v, const string_t& text) {
    return element(), Base::number_float(v, text);
  }
  bool string(string_t& v) { return element(), Base::string(v); }
  bool binary(binary_t& v) { return element(), Base::binary(v); }
  bool start_object(std::size_t n) { return open(false), Base::start_object(n); }
  bool start_array(std::size_t n) { return open(true), Base::start_array(n); }
  bool end_object() { return frames_.pop_back(), Base::end_object(); }
  bool end_array() { return frames_.pop_back(), Base::end_array(); }
  bool key(string_t& k) {
    // The format's objects have a few dozen fields at most, where a list
    // beats a set; a damaged file's may have any number, and a list would
    // compare every pair of them.
    Frame& f = frames_.back();
    bool twice = false;
    if (f.keys.size() < kListedKeys) {
      twice = std::find(f.keys.begin(), f.keys.end(), k) != f.keys.end();
    } else {
      if (f.many.empty()) f.many.insert(f.keys.begin(), f.keys.end());
      twice = !f.many.insert(k).second;
    }
    f.keys.push_back(k);  // the place names the last key of each object
    if (twice) bad(place(), "given twice");
    return Base::key(k);
  }

 private:
  static constexpr std::size_t kListedKeys = 64;
  struct Frame {
    bool array;
    long index;
    std::vector<std::string> keys;
    std::unordered_set<std::string> many;  // the keys, once there are kListedKeys
  };
  void element() {
    if (!frames_.empty() && frames_.back().array) ++frames_.back().index;
  }
  void open(bool array) {
    element();
    frames_.push_back({array, -1, {}, {}});
  }
  std::string place() const {
    std::string at;
    for (const Frame& f : frames_) {
      if (f.array) at += "[" + std::to_string(f.index) + "]";
      else if (!f.keys.empty()) at += (at.empty() ? "" : ".") + f.keys.back();
    }
    return at;
  }
  std::vector<Frame> frames_;
};

In parse(std::string_view input) {
  if (input.size() > kLargestFile)
    throw Bad{"the file is larger than 16 MiB: no job is that large"};
  try {
    In root;
    WithoutDuplicateKeys builder(root);
    In::sax_parse(input.begin(), input.end(), &builder);
    return root;
  } catch (const In::parse_error& e) {
    std::string what = e.what();
    // "[json.exception.parse_error.101] parse error at line 3, column 5: ..."
    const std::size_t at = what.find("parse error");
    throw Bad{"not JSON: " + (at == std::string::npos ? what : what.substr(at))};
  } catch (const In::out_of_range& e) {
    // A number beyond what a double holds ("1e999") is read as out of range.
    std::string what = e.what();
    const std::size_t at = what.find("] ");
    throw Bad{"not a job: " + (at == std::string::npos ? what : what.substr(at + 2))};
  }
}

base::Units read_format(const In& j) {
  Object top(j, "", base::Units::kEnglish);
  const auto format = top.word("format");
  if (format && *format != kFormat)
    bad(top.at("format"), std::string("must be \"") + kFormat + "\"");
  if (const auto version = top.whole("version", 0, 1000000); version && *version != kVersion)
    bad(top.at("version"), "this program reads version " + std::to_string(kVersion));
  const auto units = top.word("units");
  if (!units || *units == "english") return base::Units::kEnglish;
  if (*units == "metric") return base::Units::kMetric;
  bad(top.at("units"), "must be \"english\" or \"metric\"");
}

void read_header(Object& top, job::JobHeader& h) {
  if (const In* j = top.find("job")) {
    Object job(*j, top.at("job"), top.units());
    for (const HeaderText& f : kHeaderTexts) {
      const auto t = job.word(f.key);
      if (!t) continue;
      std::string stored;
      if (const std::string why = cp437_text(*t, f.width, stored); !why.empty())
        bad(job.at(f.key), why);
      h.*f.member = stored;
    }
    job.no_others();
  }
  if (const In* j = top.find("design")) {
    Object design(*j, top.at("design"), top.units());
    const FieldNames& name = field_names(top.units());
    if (const auto r = design.whole("duct_roughness", 1, 5)) h.JobRoughness = std::to_string(*r);
    if (const auto v = design.number(name.dry_bulb, kTemperature))
      h.DryBulb = base::shortest_digits(*v);
    if (const auto v = design.number(name.wet_bulb, kTemperature))
      h.WetBulb = base::shortest_digits(*v);
    if (const auto v = design.number(name.altitude, kAltitude))
      h.Altitude = base::shortest_digits(*v);
    if (const auto a = design.word("application")) {
      const int code = application_code(*a);
      if (code == 0) bad(design.at("application"), "must be \"air distribution\" or \"exhaust\"");
      h.Application = std::to_string(code);
    }
    design.no_others();
  }
}

int read_method(Object& o) {
  const auto m = o.word("method");
  if (!m) return 0;
  const int code = method_code(*m);
  if (code == 0)
    bad(o.at("method"), "must be \"equal friction\", \"constant velocity\" or \"static regain\"");
  return code;
}

int read_shape(Object& o) {
  const auto s = o.word("shape");
  if (!s) return 0;
  const int code = shape_code(*s);
  if (code == 0) bad(o.at("shape"), "must be \"round\", \"rectangular\" or \"flat oval\"");
  return code;
}

// A numbered fitting's code and values; C and Cbr too when kept.
job::FittingSlot read_fitting(const In& j, const std::string& place, bool keep_results) {
  Object o(j, place, base::Units::kEnglish);  // its values are as their screen asks them
  job::FittingSlot slot;
  const In& code = o.need("code");
  if (!code.is_string() || !fitting_from_code(code.get<std::string>(), slot))
    bad(o.at("code"), "must be a fitting number such as \"3.01\" (group 1-7, number 01-99)");
  if (const std::string problem = fitting_number_problem(slot); !problem.empty())
    bad(o.at("code"), "\"" + code.get<std::string>() + "\": " + problem);
  if (const In* values = o.find("values")) {
    if (!values->is_array() || values->size() > 4)
      bad(o.at("values"), "must be a list of at most 4 numbers");
    for (std::size_t k = 0; k < values->size(); ++k)
      slot.P[k + 1] = Object::checked_number(
          (*values)[k], o.at("values") + "[" + std::to_string(k) + "]", kFittingValue);
  }
  slot.P[5] = o.number_or("screen_free_area_ratio", kScreenRatio, 0);
  if (keep_results) {
    slot.C = o.need_number("c", kCoefficient);
    slot.Cbr = o.number_or("c_branch", kCoefficient, 0);
    slot.has_Cbr = true;
  } else {
    o.ignore({"c", "c_branch"});
  }
  o.no_others();
  return slot;
}

const In& sections_of(Object& top) {
  const In& sections = top.need("sections");
  if (!sections.is_array()) bad(top.at("sections"), "must be a list");
  if (sections.empty()) bad(top.at("sections"), "a job needs at least one section");
  if (sections.size() > job::kMaxSections)
    bad(top.at("sections"),
        "holds " + std::to_string(sections.size()) + " sections; a job holds at most 999");
  return sections;
}

// Section and previous section: sections 1, 2, 3 ... in order, each after
// the one it follows.
void read_links(Object& o, int S, int& prev) {
  const int number = o.need_whole("section", 1, job::kMaxSections);
  if (number != S)
    bad(o.at("section"), "is " + std::to_string(number) +
                             "; the sections are numbered 1, 2, 3 ... in order, so this one is " +
                             std::to_string(S));
  prev = o.need_whole("previous_section", 0, job::kMaxSections);
  if (S == 1 && prev != 0) bad(o.at("previous_section"), "section 1 follows no section: must be 0");
  if (S > 1 && prev == 0)
    bad(o.at("previous_section"), "must be a section before section " + std::to_string(S));
  if (S > 1 && prev >= S)
    bad(o.at("previous_section"),
        "section " + std::to_string(prev) + " comes after section " + std::to_string(S));
}

// The design values of a section, what it is and what it takes.
void read_stored_section(Object& o, int S, job::Section& s) {
  const FieldNames& name = field_names(o.units());
  s.SectionNo = S;
  read_links(o, S, s.PrevSectionNo);
  o.ignore({"path"});
  s.SizingMethod = read_method(o);
  if (s.SizingMethod == 0) bad(o.at("method"), "missing");
  s.DuctShape = read_shape(o);
  if (s.DuctShape == 0) bad(o.at("shape"), "missing");
  s.DesignVelocity = o.number_or(name.design_velocity, kVelocity, 0);
  s.DesignFrictionRate = o.number_or(name.design_friction_rate, kFrictionRate, 0);
  s.AirFlow = o.need_number(name.airflow, kAirFlow);
  s.DuctLength = o.need_number(name.length, kLength);
  s.SectionRoughness = o.whole("roughness", 0, job::kRoughnessFlexible).value_or(0);
  s.FlexCompressionPct = o.whole("flex_compression_pct", 0, 100).value_or(0);
  s.FittingEqLength = o.number_or(name.equivalent_length, kEqLength, 0);
  s.FittingCSum = o.number_or("c_factors", kCSum, 0);
  s.FittingDirectDrop = o.number_or(name.direct_drop, kDirectDrop, 0);
  if (const In* fittings = o.find("fittings")) {
    if (!fittings->is_array()) bad(o.at("fittings"), "must be a list");
    if (fittings->size() > job::kMaxFittings)
      bad(o.at("fittings"), "a section holds at most 6 numbered fittings");
    for (std::size_t n = 0; n < fittings->size(); ++n)
      s.fittings[n + 1] =
          read_fitting((*fittings)[n], o.at("fittings") + "[" + std::to_string(n) + "]", true);
    s.AshraeFittingCount = static_cast<int>(fittings->size());
  }
  s.SizeA = o.need_number(name.size_a, kSize);
  s.SizeB = o.number_or(name.size_b, kSize, 0);
  if (job::sized_by_width(s.DuctShape) && s.SizeB <= 0)
    bad(o.at(name.size_b), "a rectangular or flat-oval duct needs its width");
  const auto velocity = o.number(name.velocity, kVelocity);
  if (s.SizingMethod == job::kStaticRegain && !velocity)
    bad(o.at(name.velocity), "missing: a Static Regain section is kept at its velocity");
  s.ActualVelocity = velocity.value_or(0);
  s.ActualFrictionRate = o.number_or(name.friction_rate, kFrictionRate, 0);
  s.BranchPathPressureDrop = o.number_or(name.branch_path_drop, kPathDrop, 0);
  s.PathPressureDrop = o.number_or(name.path_drop, kPathDrop, 0);
  o.ignore({name.preferred_narrow, name.velocity_pressure, name.duct_loss, name.fitting_loss, name.main_drop,
            name.branch_drop});
  o.no_others();
}

void read_design_section(Object& o, int S, DesignSection& d) {
  const FieldNames& name = field_names(o.units());
  d.place = o.place();
  d.SectionNo = S;
  read_links(o, S, d.PrevSectionNo);
  if (const int m = read_method(o)) d.SizingMethod = m;
  if (const int shape = read_shape(o)) d.DuctShape = shape;
  d.DesignVelocity = o.number(name.design_velocity, kVelocity);
  d.DesignFrictionRate = o.number(name.design_friction_rate, kFrictionRate);
  d.DesignPressureDrop = o.number(name.regain_drop, kRegainDrop);
  d.AirFlow = o.need_number(name.airflow, kAirFlow);
  d.DuctLength = o.need_number(name.length, kLength);
  d.PreferredNarrow = o.number(name.preferred_narrow, kSize);
  d.SectionRoughness = o.whole("roughness", 0, job::kRoughnessFlexible);
  d.FlexCompressionPct = o.whole("flex_compression_pct", 0, 100);
  d.FittingEqLength = o.number_or(name.equivalent_length, kEqLength, 0);
  d.FittingCSum = o.number_or("c_factors", kCSum, 0);
  d.FittingDirectDrop = o.number_or(name.direct_drop, kDirectDrop, 0);
  if (const In* fittings = o.find("fittings")) {
    if (!fittings->is_array()) bad(o.at("fittings"), "must be a list");
    if (fittings->size() > job::kMaxFittings)
      bad(o.at("fittings"), "a section holds at most 6 numbered fittings");
    for (std::size_t n = 0; n < fittings->size(); ++n)
      d.fittings.push_back(
          read_fitting((*fittings)[n], o.at("fittings") + "[" + std::to_string(n) + "]", false));
  }
  o.ignore({"path", name.size_a, name.size_b, name.velocity, name.velocity_pressure,
            name.friction_rate, name.duct_loss, name.fitting_loss, name.main_drop,
            name.branch_drop, name.branch_path_drop, name.path_drop});
  o.no_others();
}

}  // namespace

std::string job_json(const job::WorkFile& work, const reports::PathPass& pass) {
  const job::JobHeader header = work.read_header();
  Json j = Json::object();
  j["format"] = kFormat;
  j["version"] = kVersion;
  j["units"] = units_name(header.units());
  j["job"] = header_json(header);
  j["design"] = design_json(header);
  Json sections = Json::array();
  for (const reports::SectionResult& r : pass.sections)
    sections.push_back(section_json(r, stored_section(work, r.section.SectionNo), header.units()));
  j["sections"] = std::move(sections);
  return j.dump(2) + "\n";
}

std::string read_job_json(std::string_view input, StoredJob& job) {
  try {
    const In j = parse(input);
    Object top(j, "", read_format(j));
    top.ignore({"format", "version", "units"});
    job.header = new_job_header(top.units());
    read_header(top, job.header);
    const In& sections = sections_of(top);
    job.sections.assign(sections.size(), job::Section{});
    for (std::size_t i = 0; i < sections.size(); ++i) {
      Object o(sections[i], "sections[" + std::to_string(i) + "]", top.units());
      read_stored_section(o, static_cast<int>(i) + 1, job.sections[i]);
    }
    job.header.LastSectionNo = static_cast<int>(sections.size());
    top.no_others();
  } catch (const Bad& b) {
    return b.message;
  }
  return "";
}

std::string read_design_json(std::string_view input, Design& design) {
  try {
    const In j = parse(input);
    Object top(j, "", read_format(j));
    top.ignore({"format", "version", "units"});
    design.header = new_job_header(top.units());
    read_header(top, design.header);
    const In& sections = sections_of(top);
    design.sections.assign(sections.size(), DesignSection{});
    for (std::size_t i = 0; i < sections.size(); ++i) {
      Object o(sections[i], "sections[" + std::to_string(i) + "]", top.units());
      read_design_section(o, static_cast<int>(i) + 1, design.sections[i]);
    }
    top.no_others();
  } catch (const Bad& b) {
    return b.message;
  }
  return "";
}

}  // namespace qavo::exchange
