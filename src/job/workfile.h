// The work file WORKFILE.DAT: the current job as 96-byte text records.
// Records 1-3 hold the job header, record 4*S section S, records 4*S+1 to
// 4*S+3 its six fitting slots, two to a record. docs/workfile.md gives the
// byte layouts.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "job/record_layout.h"
#include "job/section.h"
#include "platform/dosfiles.h"

namespace qavo::platform {
struct Machine;
}

namespace qavo::job {

inline constexpr const char* kWorkFileName = "WORKFILE.DAT";

// Record numbers of the record map.
constexpr long section_record(int section_no) { return 4L * section_no; }
constexpr long end_marker_record(int last_section_no) { return 4L * (last_section_no + 1); }

// The job header (records 1-3). Every item is kept as the text stored in its
// field: the field's first (width - 1) characters, trailing blanks included;
// UnitsCode is both of its characters and JobFileName all 28. The writers
// store each text left-aligned in its field and cut it to width - 1, so the
// field's last character stays blank.
struct JobHeader {
  // Record 1
  std::string JobName;    // 30
  std::string JobNumber;  // 10
  std::string JobDate;    // 8
  std::string RevNumber;  // 3
  std::string RevDate;    // 8
  // Record 2
  std::string EngineerName;  // 24
  std::string FirmName;      // 29
  std::string FirmAddress;   // 24
  // Record 3
  std::string City;          // 20
  std::string State;         // 3
  std::string Zip;           // 9
  std::string UnitsCode;     // "E " or "M "
  std::string JobRoughness;  // 1
  std::string DryBulb;       // 3, deg F; metric 6, deg C
  std::string WetBulb;       // 3, deg F; metric 6, deg C
  std::string Altitude;      // 5, ft; metric 8, m
  std::string Application;   // 1
  int LastSectionNo = 0;     // 0-999; 0 when the job has no sections
  std::string JobFileName;   // 28; blanks when the job was never saved

  // The design items by their numeric value (whole numbers rounded), in
  // English units as the engine takes them; a text that is not a number
  // counts as 0.
  DesignParameters design() const;
  // Metric when UnitsCode is "M"; every other code is English.
  base::Units units() const { return base::units_of_code(UnitsCode); }
};

// What the path recount needs of a section record.
struct SectionKeyFields {
  int PrevSectionNo = 0;
  int DuctShape = kShapeNone;
  float ActualVelocity = 0;
  int SizingMethod = kMethodNone;
};

// The fields of the section record, in record order (kSectionFields).
enum class SectionField : int {
  kPathPressureDrop, kSectionNo, kPrevSectionNo, kDuctShape, kAirFlow, kDuctLength, kSizeA,
  kSizeB, kFittingEqLength, kFittingDirectDrop, kFittingCSum, kActualVelocity, kSizingMethod,
  kDesignVelocity, kBranchPathPressureDrop, kAshraeFittingCount, kSectionRoughness,
  kFlexCompressionPct, kDesignFrictionRate, kActualFrictionRate,
};

// The path pressure drops of a section record, in. water.
struct PathValues {
  float PathPressureDrop = 0;
  float BranchPathPressureDrop = 0;
};

// The open work file. Reading never fails: whatever the file does not hold,
// or holds where a number belongs but is not one, reads as blanks and zeros.
// Every write returns an error text for the caller to show, "" on success.
// The work file keeps a copy of its records as read at opening and written
// since: a write that fails is put back from it, without reading the file.
class WorkFile {
 public:
  // Opens WORKFILE.DAT in folder, creating it empty when it is missing.
  [[nodiscard]] std::string open(const std::filesystem::path& folder);
  // Opens a work or job file that must exist, for reading only (exports).
  [[nodiscard]] std::string open_existing_read_only(const std::filesystem::path& file);
  // How much of the job a check reads: the header (whether the file can be
  // read, record 3's numbers, whether LastSectionNo's records are there),
  // or that and every section with its fittings.
  enum class Check { kHeader, kWhole };
  // Opens the job for a main-menu function: open, then check. "" or the
  // message saying what is wrong ("WORKFILE.DAT cannot be read - ...",
  // "WORKFILE.DAT is damaged: record 3 - ..."), after which the caller
  // neither reads the job nor writes to the file.
  std::string open_job(const std::filesystem::path& folder, Check scope = Check::kWhole);
  // What is wrong with the job in the open file: "" when every record it
  // checks reads back as the program writes it (a blank section record, made
  // room for by an addition, is no damage), else the message open_job gives,
  // naming the file as it was opened (a job file an export reads by its own
  // name). Every reader of a job checks it so before reading it.
  std::string check(Check scope = Check::kWhole) const;
  // Deletes WORKFILE.DAT in folder and opens it again, empty (a new job);
  // a symbolic link stays and the file it leads to is made anew.
  [[nodiscard]] std::string start_new(const std::filesystem::path& folder);
  void close() {
    file_.close();
    image_.clear();
    image_bytes_ = 0;
  }
  // fdatasync: what was written is on the disk. An error text or "".
  std::string sync() { return file_.sync(); }
  bool is_open() const { return file_.is_open(); }
  // False when the file could only be opened for reading.
  bool writable() const { return file_.writable(); }
  // Records in the file, a partly written last one included.
  long record_count() const { return file_.record_count(); }

  JobHeader read_header() const;
  // Header records first to last (of 1-3) from the header's texts, in one
  // write.
  [[nodiscard]] std::string write_header(const JobHeader& header, long first = 1, long last = 3);
  // Rewrite one field of record 3 and keep the rest of it as stored.
  [[nodiscard]] std::string write_last_section_no(int last_section_no);
  [[nodiscard]] std::string write_job_file_name(const std::string& job_file_name);  // "" clears it

  // Section S with its first AshraeFittingCount fittings; a count outside
  // 0-6 reads as 0. Section numbers outside 1-999 read as an empty section.
  Section read_section(int section_no) const;
  SectionKeyFields read_section_key_fields(int section_no) const;
  PathValues read_path_values(int section_no) const;
  // One field of section S's record as stored, without the blank that ends
  // it (width - 1 characters).
  std::string read_section_field_text(int section_no, SectionField field) const;
  // Section S as read_section reads it, or nothing when its records cannot
  // be read back as written: a section or fitting record the file does not
  // hold, a number field that is blank or not a number (the writer leaves
  // none so), a fitting count outside 0-6, or another section's number.
  // record_text, when given, receives record 4*S as stored.
  std::optional<Section> read_whole_section(int section_no,
                                            std::string* record_text = nullptr) const;
  // Record 4*SectionNo alone, through the same writer; its fitting records
  // stay as they are. stored is the record as last read: when the section's
  // text is the same, nothing is written.
  [[nodiscard]] std::string write_section_record(const Section& section, const std::string& stored = {});
  // Record 4*SectionNo and its three fitting records in one write, and when
  // last_section_no is given, then record 3's LastSectionNo. When either
  // write fails, what the records held is put back (a section that was new
  // leaves the file as long as it was) and the error is returned. Loss
  // coefficients above 999 are written as 999.
  [[nodiscard]] std::string write_section(const Section& section,
                            std::optional<int> last_section_no = std::nullopt);

  // 96 blanks: the end marker and cleared records.
  [[nodiscard]] std::string write_blank_record(long record_no);
  [[nodiscard]] std::string write_end_marker(int last_section_no) {
    return write_blank_record(end_marker_record(last_section_no));
  }

  // Whole records as stored, for copying records one for one.
  std::string read_record(long record_no) const { return file_.read(record_no); }
  [[nodiscard]] std::string write_record(long record_no, const std::string& data) {
    return store(record_no, data);
  }
  // Records first to first + count - 1 in one read, and whole records from
  // first on in one write: for a pass over every record (see the decoders
  // below).
  std::string read_records(long first, int count) const { return file_.read_run(first, count); }
  std::string write_records(long first, std::string_view records) { return store(first, records); }

  // For tests: the write after `writes` more fails (see RecordFile).
  void fail_write_after(int writes) { file_.fail_write_after(writes); }

 private:
  // After opening: the copy of the records, read in one call.
  void load_image();
  // Records from record_no on as the copy holds them (blanks past its end).
  std::string image_records(long record_no, int count) const;
  // Writes whole records and keeps the copy up to date.
  std::string store(long record_no, std::string_view records);
  // The copy after records were written.
  void note(long record_no, std::string_view records);
  // After a failed write: records from `first` on as the copy holds them
  // (`before`), and the file cut back to its length when it had grown.
  void put_back(long first, const std::string& before);

  platform::RecordFile file_;
  std::string image_;            // whole records; the file's partial last one padded
  std::uintmax_t image_bytes_ = 0;  // the file's length in bytes
};

// The readers above on records held in memory, as read_records(1, ...)
// gives them (record n at (n - 1) * kRecordLength); what they do not hold
// reads as blanks. record_in is record n, or "" when they do not hold it
// whole.
std::string_view record_in(std::string_view records, long record_no);
JobHeader header_in(std::string_view records);
std::optional<Section> whole_section_in(std::string_view records, int section_no);
// A section record's number fields as read, taken apart for base::writes_as
// (bit k of `apart` for field k: its text is in texts[k]), so that a
// refresh of the record need not read them again.
struct StoredSectionRecord {
  std::array<base::FieldText, kSectionFields.size()> texts{};
  std::uint32_t apart = 0;
};
// The same into `section` (its fittings past the count cleared): false
// where whole_section_in gives nothing. stored (when given) receives the
// section record's fields taken apart.
bool whole_section_in(std::string_view records, int section_no, Section& section,
                      StoredSectionRecord* stored = nullptr);
// A section record as stored (kRecordLength bytes) made into
// section_record_text(section) in place: a field whose stored text is what
// the writer makes of the new value, as base::writes_as finds without
// writing it, stays; the others are written, each as the whole record's
// writer writes it. Whether a byte changed. stored, when given, is what
// whole_section_in took apart of these very bytes.
bool refresh_section_record(const Section& section, std::span<char, kRecordLength> record,
                            const StoredSectionRecord* stored = nullptr);
// Record 4*SectionNo as write_section_record writes it, kRecordLength bytes.
std::string section_record_text(const Section& section);
// Records 4*SectionNo to 4*SectionNo+3 as write_section writes them.
std::string section_group_text(const Section& section);
// Header record 1, 2 or 3 as write_header writes it, in the layout of the
// header's own units.
std::string header_record(const JobHeader& header, long record_no);
// Records 4*SectionNo to 4*SectionNo+3 (the section and its fitting slots)
// as write_section writes them, 4 * kRecordLength bytes.
std::string section_group_text(const Section& section);
// One fitting slot as those records hold it, half a fitting record.
std::string fitting_slot_text(const FittingSlot& slot);
// The section as the work file reads it back once written: every value at
// the precision of its field. What predicts a later pass over the file
// (the balance's proposal) computes with it.
Section section_as_stored(const Section& section);
// A fitting's loss coefficient (C or Cbr) as section_as_stored gives it back
// for a section numbered 1-999: its field alone written and read back.
float coefficient_as_stored(float coefficient);

// What is wrong with the job whose records are held in memory (record n at
// (n - 1) * kRecordLength, a partial last record counting as one): "" or
// "record N - why", the check a job passes before it is read, whether it is
// the work file (WorkFile::check) or a job file.
std::string job_records_problem(std::string_view records,
                                WorkFile::Check scope = WorkFile::Check::kWhole);

// The end of an accepted screen (a section, the job inputs, the end of
// entry, a renumbering, a job file named): interactive runs sync the work file
// here, so a power loss keeps every screen the engineer saw accepted; headless
// runs sync once when they end, which keeps long key scripts fast. An error
// text or "".
std::string sync_accepted(const platform::Machine& machine, WorkFile& work);

}  // namespace qavo::job
