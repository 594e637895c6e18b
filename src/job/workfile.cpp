// The work-file codec: records read and written through the field tables of
// job/record_layout.h, the damage checks of a job and the in-memory image.
#include "job/workfile.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <optional>
#include <span>
#include <string_view>
#include <utility>

#include "base/numbers.h"
#include "base/templates.h"
#include "platform/atomic_file.h"
#include "platform/machine.h"

namespace qavo::job {

namespace {

constexpr long kRecord1 = 1;
constexpr long kRecord3 = 3;
constexpr long kHeaderRecords = 3;

// The job header's texts, field for field as the header tables list them
// (LastSectionNo, which the header holds as a number, has none).
constexpr std::array<std::string JobHeader::*, 5> kRecord1Members = {
    &JobHeader::JobName, &JobHeader::JobNumber, &JobHeader::JobDate, &JobHeader::RevNumber,
    &JobHeader::RevDate};
constexpr std::array<std::string JobHeader::*, 3> kRecord2Members = {
    &JobHeader::EngineerName, &JobHeader::FirmName, &JobHeader::FirmAddress};
constexpr std::array<std::string JobHeader::*, 11> kRecord3Members = {
    &JobHeader::City,         &JobHeader::State,
    &JobHeader::Zip,          &JobHeader::UnitsCode,
    &JobHeader::JobRoughness, &JobHeader::DryBulb,
    &JobHeader::WetBulb,      &JobHeader::Altitude,
    &JobHeader::Application,  nullptr,
    &JobHeader::JobFileName};
// Record 3 of a metric job, in the order of kMetricRecord3Fields.
constexpr std::array<std::string JobHeader::*, 11> kMetricRecord3Members = {
    &JobHeader::City,        &JobHeader::State,        &JobHeader::Zip,
    &JobHeader::UnitsCode,   &JobHeader::JobRoughness, &JobHeader::DryBulb,
    &JobHeader::WetBulb,     &JobHeader::Application,  nullptr,
    &JobHeader::JobFileName, &JobHeader::Altitude};
static_assert(kRecord1Members.size() == kRecord1Fields.size() &&
              kRecord2Members.size() == kRecord2Fields.size() &&
              kRecord3Members.size() == kRecord3Fields.size() &&
              kMetricRecord3Members.size() == kMetricRecord3Fields.size());

std::span<std::string JobHeader::*const> header_members(long record_no, base::Units units) {
  switch (record_no) {
    case 1:
      return kRecord1Members;
    case 2:
      return kRecord2Members;
    default:
      return base::is_metric(units)
                 ? std::span<std::string JobHeader::*const>(kMetricRecord3Members)
                 : std::span<std::string JobHeader::*const>(kRecord3Members);
  }
}

static_assert(static_cast<std::size_t>(SectionField::kActualFrictionRate) + 1 ==
              kSectionFields.size());
constexpr int kFittingRecords = 3;
constexpr float kLargestCoefficient = layout_detail::kLargestStoredCoefficient;

// A stored whole number, rounded; values no int can hold count as 0.
int whole(float value) {
  if (!(std::fabs(value) < 2.0e9f)) return 0;
  // Codes and counts are whole already: no call to round them.
  if (const int n = static_cast<int>(value); static_cast<float>(n) == value) return n;
  return base::round_half_even(value);
}

int whole_in(float value, int low, int high) {
  const int n = whole(value);
  return n >= low && n <= high ? n : 0;
}

// The fields of a table, the record's part from `offset` on: each field's
// value, and bit k of the masks for field k: whether it is a number (the
// writer never leaves one blank or anything else) and its
// StoredNumber::short_text.
template <std::size_t N>
struct CutNumbers {
  static_assert(N <= 32);
  std::array<float, N> values{};
  std::uint32_t numbers = 0;
  std::uint32_t short_texts = 0;
  bool all_numbers() const { return numbers == (N == 32 ? ~0u : (1u << N) - 1); }
  bool short_text(std::size_t k) const { return (short_texts >> k & 1u) != 0; }
};

// With `texts`, each field's text is taken apart as well (see
// StoredSectionRecord).
template <const auto& Fields>
[[gnu::always_inline]] inline CutNumbers<Fields.size()> cut_numbers(
    std::string_view text, std::size_t offset, base::FieldText* texts = nullptr,
    std::uint32_t* apart = nullptr) {
  constexpr std::size_t N = Fields.size();
  const std::string_view part = offset < text.size() ? text.substr(offset) : std::string_view();
  CutNumbers<N> cut;
  for (std::size_t k = 0; k < N; ++k) {
    const std::string_view field = field_in(part, Fields[k]);
    bool taken = false;
    const StoredNumber n =
        texts != nullptr ? read_stored_number(field, &texts[k], &taken) : read_stored_number(field);
    if (texts != nullptr && taken && field.size() == Fields[k].width) *apart |= 1u << k;
    cut.values[k] = n.value;
    cut.numbers |= static_cast<std::uint32_t>(n.is_number()) << k;
    cut.short_texts |= static_cast<std::uint32_t>(n.short_text) << k;
  }
  return cut;
}

// A text stored left-aligned in a field one wider than the text may be.
std::string text_field(const std::string& text, std::size_t width) {
  return base::pad_right(text.substr(0, width - 1), static_cast<int>(width));
}

std::string out_of_range(const char* what, int n) {
  return std::string(what) + " " + std::to_string(n) + " is outside 0-999";
}

bool valid_section_no(int section_no) { return section_no >= 1 && section_no <= kMaxSections; }

// The record templates, made from the field tables once.
const base::ParsedTemplate& section_template() {
  static const base::ParsedTemplate parsed(record_template(kSectionFields));
  return parsed;
}
const base::ParsedTemplate& fitting_template() {
  static const base::ParsedTemplate parsed(record_template(kFittingFields));
  return parsed;
}

// The values the section record holds, field for field.
std::array<float, kSectionFields.size()> section_values(const Section& s) {
  const int count = std::clamp(s.AshraeFittingCount, 0, kMaxFittings);
  return {s.PathPressureDrop,
          static_cast<float>(s.SectionNo),
          static_cast<float>(s.PrevSectionNo),
          static_cast<float>(s.DuctShape),
          s.AirFlow,
          s.DuctLength,
          s.SizeA,
          s.SizeB,
          s.FittingEqLength,
          s.FittingDirectDrop,
          s.FittingCSum,
          s.ActualVelocity,
          static_cast<float>(s.SizingMethod),
          s.DesignVelocity,
          s.BranchPathPressureDrop,
          static_cast<float>(count),
          static_cast<float>(s.SectionRoughness),
          static_cast<float>(s.FlexCompressionPct),
          s.DesignFrictionRate,
          s.ActualFrictionRate};
}

std::string section_text(const Section& s) {
  const auto values = section_values(s);
  return base::fill_record_template(section_template(), values);
}

// intact (when given) is cleared by a field that is no number.
// The section's record fields are set; its fittings stay as they are.
// count (when given) receives AshraeFittingCount's value as stored, and
// stored its fields' texts taken apart.
void parse_section_into(std::string_view record, Section& s, bool* intact = nullptr,
                        float* count = nullptr, StoredSectionRecord* stored = nullptr) {
  if (stored != nullptr) stored->apart = 0;
  const auto cut = stored != nullptr ? cut_numbers<kSectionFields>(record, 0, stored->texts.data(),
                                                                   &stored->apart)
                                     : cut_numbers<kSectionFields>(record, 0);
  const auto& f = cut.values;
  if (intact != nullptr && !cut.all_numbers()) *intact = false;
  if (count != nullptr) *count = f[static_cast<std::size_t>(SectionField::kAshraeFittingCount)];
  s.PathPressureDrop = f[0];
  s.SectionNo = whole(f[1]);
  s.PrevSectionNo = whole(f[2]);
  s.DuctShape = whole(f[3]);
  s.AirFlow = f[4];
  s.DuctLength = f[5];
  s.SizeA = f[6];
  s.SizeB = f[7];
  s.FittingEqLength = f[8];
  s.FittingDirectDrop = f[9];
  s.FittingCSum = f[10];
  s.ActualVelocity = f[11];
  s.SizingMethod = whole(f[12]);
  s.DesignVelocity = f[13];
  s.BranchPathPressureDrop = f[14];
  s.AshraeFittingCount = whole_in(f[15], 0, kMaxFittings);
  s.SectionRoughness = whole(f[16]);
  s.FlexCompressionPct = whole(f[17]);
  s.DesignFrictionRate = f[18];
  s.ActualFrictionRate = f[19];
}

Section parse_section(std::string_view record, bool* intact = nullptr) {
  Section s;
  parse_section_into(record, s, intact);
  return s;
}

std::string fitting_text(const FittingSlot& slot) {
  return base::fill_record_template(
      fitting_template(),
      {static_cast<float>(slot.FittingGroup), static_cast<float>(slot.FittingNumber), slot.P[1],
       slot.P[2], slot.P[3], slot.P[4], slot.P[5], std::min(slot.C, kLargestCoefficient),
       std::min(slot.Cbr, kLargestCoefficient)});
}

// The values read as their number texts would be: what the program has
// always worked with after reading a section back. Written into the slot in
// place: a slot returned and copied is read back whole from what was just
// written field by field, which stalls.
void parse_fitting(std::string_view record, std::size_t offset, FittingSlot& slot,
                   bool* intact = nullptr) {
  const auto cut = cut_numbers<kFittingFields>(record, offset);
  const auto& f = cut.values;
  if (intact != nullptr && !cut.all_numbers()) *intact = false;
  const auto as_text = [&](std::size_t k) {
    return cut.short_text(k) ? f[k] : base::number_text_value(f[k]);
  };
  slot = {};
  slot.FittingGroup = whole(f[0]);
  slot.FittingNumber = whole(f[1]);
  for (std::size_t k = 1; k <= 5; ++k) slot.P[k] = as_text(k + 1);
  slot.C = as_text(7);
  slot.Cbr = as_text(8);
  slot.has_Cbr = true;
}

// Where fitting n (1-6) of a section starts, from the section record's start.
std::size_t fitting_offset(int n) {
  return static_cast<std::size_t>((n + 1) / 2 * kRecordLength) +
         (n % 2 == 1 ? 0 : kFittingHalfLength);
}

// Header record n from the header's texts.
std::string header_record_text(const JobHeader& header, long record_no) {
  std::string record(kRecordLength, ' ');
  const base::Units units = header.units();
  const std::span<const RecordField> fields = header_fields(record_no, units);
  const auto members = header_members(record_no, units);
  for (std::size_t k = 0; k < fields.size(); ++k) {
    const RecordField& f = fields[k];
    if (members[k] == nullptr) continue;
    const std::string& text = header.*members[k];
    record.replace(f.offset, f.width,
                   f.kind == FieldKind::kFullText ? base::pad_right(text, static_cast<int>(f.width))
                                                  : text_field(text, f.width));
  }
  return record_no == kRecord3 ? with_last_section_no(record, header.LastSectionNo) : record;
}

}  // namespace

DesignParameters JobHeader::design() const {
  using base::Quantity;
  DesignParameters p;
  p.units = units();
  p.JobRoughness = whole(stored_value(JobRoughness));
  p.DryBulb = base::to_engine(Quantity::kTemperature, stored_value(DryBulb), p.units);
  p.WetBulb = base::to_engine(Quantity::kTemperature, stored_value(WetBulb), p.units);
  p.Altitude = whole(base::to_engine(Quantity::kLength, stored_value(Altitude), p.units));
  p.Application = whole(stored_value(Application));
  return p;
}

std::string WorkFile::open(const std::filesystem::path& folder) {
  const std::string error = file_.open(folder / kWorkFileName, kRecordLength);
  load_image();
  return error;
}

std::string WorkFile::open_existing_read_only(const std::filesystem::path& file) {
  const std::string error = file_.open_read_only(file, kRecordLength);
  load_image();
  return error;
}

void WorkFile::load_image() {
  image_bytes_ = file_.size_bytes();
  // No job reaches past its 999th section's end marker; whatever a damaged
  // or foreign file holds beyond it is never read into memory.
  const long records = std::min(file_.record_count(), end_marker_record(kMaxSections));
  image_ = file_.is_open() ? file_.read_run(1, static_cast<int>(records)) : "";
}

std::string WorkFile::image_records(long record_no, int count) const {
  const std::size_t length = static_cast<std::size_t>(count) * kRecordLength;
  const std::size_t at = static_cast<std::size_t>(record_no - 1) * kRecordLength;
  std::string records = at < image_.size() ? image_.substr(at, length) : std::string();
  records.resize(length, ' ');
  return records;
}

std::string WorkFile::store(long record_no, std::string_view records) {
  if (records.empty() || records.size() % kRecordLength != 0) {
    std::string whole(records);
    whole.resize((whole.size() / kRecordLength + 1) * kRecordLength, ' ');
    return store(record_no, whole);
  }
  if (record_no < 1) return "bad record number";
  // Whole records as they stand, without a copy: a pass writes hundreds at once.
  const std::string error =
      file_.write_at(static_cast<std::uintmax_t>(record_no - 1) * kRecordLength, records);
  if (error.empty())
    note(record_no, records);
  else
    put_back(record_no, image_records(record_no, static_cast<int>(records.size() / kRecordLength)));
  return error;
}

void WorkFile::note(long record_no, std::string_view records) {
  const std::size_t at = static_cast<std::size_t>(record_no - 1) * kRecordLength;
  if (image_.size() < at + records.size()) image_.resize(at + records.size(), ' ');
  image_.replace(at, records.size(), records);
  image_bytes_ = std::max<std::uintmax_t>(image_bytes_, at + records.size());
}

void WorkFile::put_back(long first, const std::string& before) {
  // Best effort: the write that failed is the error the caller reports.
  const std::uintmax_t at = static_cast<std::uintmax_t>(first - 1) * kRecordLength;
  if (at < image_bytes_) {
    const auto held = static_cast<std::size_t>(std::min<std::uintmax_t>(before.size(), image_bytes_ - at));
    (void)file_.write_at(at, std::string_view(before).substr(0, held));
  }
  if (at + before.size() > image_bytes_) (void)file_.truncate(image_bytes_);
}

std::string WorkFile::start_new(const std::filesystem::path& folder) {
  file_.close();
  // Through a link the file it leads to goes, and the opening makes it
  // again where the link leads: the link and the job stay in one place.
  const std::filesystem::path file = platform::link_target(folder / kWorkFileName);
  std::error_code ec;
  if (const auto st = std::filesystem::status(file, ec);
      std::filesystem::exists(st) && !std::filesystem::is_regular_file(st))
    return std::string(kWorkFileName) + ": it is not a regular file";
  const std::string error = platform::delete_file(file);
  if (!error.empty()) return error;
  return open(folder);
}

std::string header_record(const JobHeader& header, long record_no) {
  return header_record_text(header, record_no);
}

JobHeader WorkFile::read_header() const { return header_in(file_.read_run(kRecord1, 3)); }

std::string_view record_in(std::string_view records, long record_no) {
  const auto at = static_cast<std::size_t>(record_no - 1) * kRecordLength;
  if (record_no < 1 || at + kRecordLength > records.size()) return {};
  return records.substr(at, kRecordLength);
}

JobHeader header_in(std::string_view held) {
  JobHeader header;
  for (long n = kRecord1; n <= kHeaderRecords; ++n) {
    std::string record(record_in(held, n));
    record.resize(kRecordLength, ' ');
    const base::Units units = record3_units(record_in(held, kRecord3));
    const std::span<const RecordField> fields = header_fields(n, units);
    const auto members = header_members(n, units);
    for (std::size_t k = 0; k < fields.size(); ++k) {
      const RecordField& f = fields[k];
      if (members[k] != nullptr)
        header.*members[k] =
            record.substr(f.offset, f.kind == FieldKind::kCodeText || f.kind == FieldKind::kFullText
                                        ? f.width
                                        : f.width - 1);
    }
    if (n == kRecord3) header.LastSectionNo = stored_last_section_no(record).value_or(0);
  }
  return header;
}

std::string WorkFile::write_header(const JobHeader& header, long first, long last) {
  if (first < kRecord1 || last > kHeaderRecords || first > last) return "no such header record";
  if (last == kRecord3 && (header.LastSectionNo < 0 || header.LastSectionNo > kMaxSections))
    return out_of_range("LastSectionNo", header.LastSectionNo);
  std::string records;
  for (long n = first; n <= last; ++n) records += header_record_text(header, n);
  return store(first, records);
}

std::string WorkFile::write_last_section_no(int last_section_no) {
  if (last_section_no < 0 || last_section_no > kMaxSections)
    return out_of_range("LastSectionNo", last_section_no);
  return store(kRecord3, with_last_section_no(image_records(kRecord3, 1), last_section_no));
}

std::string WorkFile::write_job_file_name(const std::string& job_file_name) {
  return store(kRecord3, with_job_file_name(image_records(kRecord3, 1), job_file_name));
}

Section WorkFile::read_section(int section_no) const {
  if (!valid_section_no(section_no)) return Section{};
  const long first = section_record(section_no);
  Section section = parse_section(file_.read(first));
  for (int n = 1; n <= section.AshraeFittingCount; ++n) {
    const std::string record = file_.read(first + (n + 1) / 2);
    parse_fitting(record, n % 2 == 1 ? 0 : kFittingHalfLength,
                  section.fittings[static_cast<std::size_t>(n)]);
  }
  return section;
}

namespace {

// Section S from its section record and the fitting records after it
// (`records` begins with the section record; where it ends, blanks).
// Into `section`, whose fittings past its count are cleared; false when the
// records cannot be read back (section then holds what was read of them).
bool whole_section_at(std::string_view records, int section_no, Section& section,
                      StoredSectionRecord* stored = nullptr) {
  if (records.size() < kRecordLength) return false;
  const std::string_view record = records.substr(0, kRecordLength);
  bool intact = true;
  float count = 0;
  parse_section_into(record, section, &intact, &count, stored);
  if (!intact || section.SectionNo != section_no ||
      count != static_cast<float>(section.AshraeFittingCount))
    return false;
  for (int n = 1; n <= kMaxFittings; ++n) {
    FittingSlot& slot = section.fittings[static_cast<std::size_t>(n)];
    if (n <= section.AshraeFittingCount)
      parse_fitting(records, fitting_offset(n), slot, &intact);
    else
      slot = {};
  }
  return intact;
}

std::optional<Section> whole_section_at(std::string_view records, int section_no) {
  Section section;
  if (!whole_section_at(records, section_no, section)) return std::nullopt;
  return section;
}

}  // namespace

Section section_as_stored(const Section& section) {
  return whole_section_at(section_group_text(section), section.SectionNo).value_or(section);
}

float coefficient_as_stored(float coefficient) {
  // C and Cbr have the same field, each with its blank after it.
  static_assert(kFittingFields[7].width == kFittingFields[8].width &&
                std::string_view(kFittingFields[7].format) == kFittingFields[8].format);
  static const base::ParsedTemplate parsed(field_template(kFittingFields[7]));
  const std::string text =
      base::fill_record_template(parsed, {std::min(coefficient, kLargestCoefficient)});
  const StoredNumber n = read_stored_number(text);
  return n.short_text ? n.value : base::number_text_value(n.value);
}

std::optional<Section> WorkFile::read_whole_section(int section_no,
                                                  std::string* record_text) const {
  if (!valid_section_no(section_no)) return std::nullopt;
  // What the file does not hold reads as blanks, which no written field is.
  // The section record and its three fitting records in one read.
  const std::string records = file_.read_run(section_record(section_no), 1 + kFittingRecords);
  if (record_text != nullptr) *record_text = records.substr(0, kRecordLength);
  return whole_section_at(records, section_no);
}

std::optional<Section> whole_section_in(std::string_view records, int section_no) {
  Section section;
  if (!whole_section_in(records, section_no, section)) return std::nullopt;
  return section;
}

bool whole_section_in(std::string_view records, int section_no, Section& section,
                      StoredSectionRecord* stored) {
  if (!valid_section_no(section_no)) return false;
  const auto at = static_cast<std::size_t>(section_record(section_no) - 1) * kRecordLength;
  return whole_section_at(records.substr(std::min(at, records.size())), section_no, section,
                          stored);
}

bool refresh_section_record(const Section& section, std::span<char, kRecordLength> record,
                            const StoredSectionRecord* stored) {
  // Each field on its own template: the record writer fills a field from its
  // value and the blank after it alone, so the field's bytes are the same.
  static const std::array<base::ParsedTemplate, kSectionFields.size()> field_templates = [] {
    return [&]<std::size_t... K>(std::index_sequence<K...>) {
      return std::array<base::ParsedTemplate, kSectionFields.size()>{
          base::ParsedTemplate(field_template(kSectionFields[K]))...};
    }
    (std::make_index_sequence<kSectionFields.size()>());
  }();
  const auto values = section_values(section);
  bool changed = false;
  for (std::size_t k = 0; k < kSectionFields.size(); ++k) {
    const RecordField& f = kSectionFields[k];
    char* const at = record.data() + f.offset;
    const bool kept =
        stored != nullptr && (stored->apart >> k & 1u) != 0
            ? base::writes_as(field_templates[k], values[k], stored->texts[k], f.width)
            : base::writes_as(field_templates[k], values[k], std::string_view(at, f.width));
    if (kept) continue;
    const std::string text = base::fill_record_template(field_templates[k], {values[k]});
    if (std::memcmp(at, text.data(), f.width) != 0) {
      std::memcpy(at, text.data(), f.width);
      changed = true;
    }
  }
  return changed;
}

std::string fitting_slot_text(const FittingSlot& slot) { return fitting_text(slot); }

std::string section_group_text(const Section& section) {
  // The section record and its three fitting records, contiguous.
  std::string records = section_text(section);
  records.resize(kRecordLength, ' ');
  const int count = std::clamp(section.AshraeFittingCount, 0, kMaxFittings);
  for (int r = 1; r <= kFittingRecords; ++r) {
    const int odd = 2 * r - 1;
    if (odd > count) {
      records.append(kRecordLength, ' ');
      continue;
    }
    records += fitting_text(section.fittings[static_cast<std::size_t>(odd)]);
    records += odd + 1 <= count ? fitting_text(section.fittings[static_cast<std::size_t>(odd + 1)])
                                : std::string(kFittingHalfLength - 2, ' ') + "\r\n";
  }
  return records;
}

std::string section_record_text(const Section& section) {
  std::string text = section_text(section);
  text.resize(kRecordLength, ' ');
  return text;
}

namespace {

// The fields' problem, the first one found, or "".
template <std::size_t N>
std::string fields_problem(std::string_view records, std::size_t offset,
                           const std::array<RecordField, N>& fields) {
  const std::string_view part = records.substr(std::min(offset, records.size()));
  for (const RecordField& f : fields)
    if (std::string why = stored_number_problem(field_in(part, f), f); !why.empty()) return why;
  return "";
}

std::string damaged_record(long record_no, const std::string& why) {
  return "record " + std::to_string(record_no) + " - " + why;
}

}  // namespace

std::string job_records_problem(std::string_view held, WorkFile::Check scope) {
  std::string record3(
      held.substr(std::min<std::size_t>(2 * kRecordLength, held.size()), kRecordLength));
  record3.resize(kRecordLength, ' ');
  const std::optional<int> last = stored_last_section_no(record3);
  if (!last) return damaged_record(kRecord3, "LastSectionNo is not a number 0-999");
  for (const RecordField& f : header_fields(kRecord3, record3_units(record3)))
    if (f.is_number() && std::string_view(f.name) != "LastSectionNo")
      if (std::string why = stored_number_problem(field_in(record3, f), f); !why.empty())
        return damaged_record(kRecord3, why);
  const auto records = static_cast<long>((held.size() + kRecordLength - 1) / kRecordLength);
  if (records < section_record(*last))
    return damaged_record(kRecord3,
                          "LastSectionNo " + std::to_string(*last) + " is beyond the file");
  if (scope == WorkFile::Check::kHeader) return "";
  for (int S = 1; S <= *last; ++S) {
    const long first = section_record(S);
    const auto at = static_cast<std::size_t>(first - 1) * kRecordLength;
    // The section record and its three fitting records; what the file does
    // not hold reads as blanks.
    std::string group(
        held.substr(std::min(at, held.size()), (1 + kFittingRecords) * kRecordLength));
    group.resize((1 + kFittingRecords) * kRecordLength, ' ');
    const std::string_view record = std::string_view(group).substr(0, kRecordLength);
    // A blank group is a section an addition made room for and that was
    // not entered yet.
    if (record.find_first_not_of(' ') == std::string_view::npos) continue;
    if (std::string why = fields_problem(record, 0, kSectionFields); !why.empty())
      return damaged_record(first, why);
    const Section section = parse_section(record);
    if (section.SectionNo != S)
      return damaged_record(first, "SectionNo is not " + std::to_string(S));
    for (int n = 1; n <= section.AshraeFittingCount; ++n) {
      if (std::string why = fields_problem(group, fitting_offset(n), kFittingFields); !why.empty())
        return damaged_record(first + (n + 1) / 2, "fitting " + std::to_string(n) + " " + why);
    }
  }
  return "";
}

std::string WorkFile::check(Check scope) const {
  if (!file_.is_open()) return std::string(kWorkFileName) + " cannot be read - it is not open";
  // The file as named: WORKFILE.DAT, or the job file an export reads.
  const std::string name = file_.path().filename().string();
  if (const std::string error = file_.read_error(); !error.empty())
    return name + " cannot be read - " + error;
  // The copy of the records read at opening and written since.
  if (const std::string why = job_records_problem(image_, scope); !why.empty())
    return name + " is damaged: " + why;
  return "";
}

std::string WorkFile::open_job(const std::filesystem::path& folder, Check scope) {
  if (const std::string error = open(folder); !error.empty()) {
    // The system's reason, after the file's name the opening put first.
    const std::size_t colon = error.find(": ");
    return std::string(kWorkFileName) + " cannot be read - " +
           (colon == std::string::npos ? error : error.substr(colon + 2));
  }
  return check(scope);
}

std::string WorkFile::write_section_record(const Section& section, const std::string& stored) {
  if (!valid_section_no(section.SectionNo))
    return "section number " + std::to_string(section.SectionNo) + " is outside 1-999";
  const std::string text = section_record_text(section);
  if (text == stored) return "";
  return store(section_record(section.SectionNo), text);
}

SectionKeyFields WorkFile::read_section_key_fields(int section_no) const {
  if (!valid_section_no(section_no)) return SectionKeyFields{};
  const Section s = parse_section(file_.read(section_record(section_no)));
  return {s.PrevSectionNo, s.DuctShape, s.ActualVelocity, s.SizingMethod};
}

PathValues WorkFile::read_path_values(int section_no) const {
  if (!valid_section_no(section_no)) return PathValues{};
  const Section s = parse_section(file_.read(section_record(section_no)));
  return {s.PathPressureDrop, s.BranchPathPressureDrop};
}

std::string WorkFile::read_section_field_text(int section_no, SectionField field) const {
  const RecordField& f = kSectionFields[static_cast<std::size_t>(field)];
  if (!valid_section_no(section_no)) return std::string(f.width - 1, ' ');
  return file_.read(section_record(section_no)).substr(f.offset, f.width - 1);
}

std::string WorkFile::write_section(const Section& section, std::optional<int> last_section_no) {
  if (!valid_section_no(section.SectionNo))
    return "section number " + std::to_string(section.SectionNo) + " is outside 1-999";
  if (last_section_no && (*last_section_no < 0 || *last_section_no > kMaxSections))
    return out_of_range("LastSectionNo", *last_section_no);
  const long first = section_record(section.SectionNo);
  const std::string records = section_group_text(section);
  const std::string before = image_records(first, 1 + kFittingRecords);
  const std::string record3_before = image_records(kRecord3, 1);
  std::string record3 = record3_before;
  if (last_section_no) record3 = with_last_section_no(record3, *last_section_no);

  std::string error = file_.write_run(first, records);
  if (error.empty() && last_section_no) {
    error = file_.write_run(kRecord3, record3);
    if (!error.empty()) put_back(kRecord3, record3_before);
  }
  if (!error.empty()) {
    put_back(first, before);
    return error;
  }
  note(first, records);
  if (last_section_no) note(kRecord3, record3);
  return "";
}

std::string WorkFile::write_blank_record(long record_no) {
  return store(record_no, std::string(kRecordLength, ' '));
}

std::string sync_accepted(const platform::Machine& machine, WorkFile& work) {
  return machine.sync_accepted_screens ? work.sync() : "";
}

}  // namespace qavo::job
