#include "job/workfile.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <random>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "base/numbers.h"
#include "job/section_units.h"
#include "support/file_size_limit.h"
#include "support/temp_folder.h"

namespace qavo::job {
namespace {

namespace fs = std::filesystem;

// A fresh folder for each test, removed afterwards.
using qavo::test_support::TempFolder;

class WorkFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(folder_.path().empty());
    ASSERT_EQ(work_.open(folder_.path()), "");
  }

  fs::path file_path() const { return folder_.path() / kWorkFileName; }

  // The bytes on disk, read past the record layer.
  std::string bytes() const {
    std::ifstream in(file_path(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  std::string record_bytes(long n) const {
    return bytes().substr(static_cast<std::size_t>((n - 1) * kRecordLength),
                          static_cast<std::size_t>(kRecordLength));
  }
  // Overwrites bytes of the file in place.
  void poke(long record, std::size_t offset, const std::string& text) {
    std::fstream io(file_path(), std::ios::binary | std::ios::in | std::ios::out);
    io.seekp((record - 1) * kRecordLength + static_cast<long>(offset));
    io.write(text.data(), static_cast<std::streamsize>(text.size()));
  }

  TempFolder folder_;
  WorkFile work_;
};

std::string concat(const std::vector<std::string>& parts) {
  std::string text;
  for (const std::string& part : parts) text += part;
  return text;
}

JobHeader sample_header() {
  JobHeader h;
  h.JobName = "Office Tower";
  h.JobNumber = "  A-1047";
  h.JobDate = "03/14/24";
  h.RevNumber = "  2";
  h.RevDate = "04/01/24";
  h.EngineerName = "R. Alvarez";
  h.FirmName = "Alvarez & Kim Mechanical";
  h.FirmAddress = "1200 Lake St.";
  h.City = "Springfield";
  h.State = " IL";
  h.Zip = "    62701";
  h.UnitsCode = "E";
  h.JobRoughness = "3";
  h.DryBulb = " 94";
  h.WetBulb = "77";
  h.Altitude = "  500";
  h.Application = "1";
  h.LastSectionNo = 12;
  h.JobFileName = "C:OFFICE.DTA";
  return h;
}

// A section whose every field holds a different value, so that a shifted or
// swapped field shows.
Section sample_section(int count) {
  Section s;
  s.PathPressureDrop = 0.123f;
  s.SectionNo = 12;
  s.PrevSectionNo = 11;
  s.DuctShape = kRectangular;
  s.AirFlow = 1500;
  s.DuctLength = 25.5f;
  s.SizeA = 12;
  s.SizeB = 20;
  s.FittingEqLength = 10.25f;
  s.FittingDirectDrop = 0.1f;
  s.FittingCSum = 0.35f;
  s.ActualVelocity = 900;
  s.SizingMethod = kEqualFriction;
  s.DesignVelocity = 1000;
  s.BranchPathPressureDrop = 0.05f;
  s.AshraeFittingCount = count;
  s.SectionRoughness = kRoughnessFlexible;
  s.FlexCompressionPct = 15;
  s.DesignFrictionRate = 0.1f;
  s.ActualFrictionRate = 0.08f;
  for (int k = 1; k <= count; ++k) {
    FittingSlot& f = s.fittings[static_cast<std::size_t>(k)];
    f.FittingGroup = k;
    f.FittingNumber = k;
    f.P = {0, 10.0f * static_cast<float>(k) + 0.5f, 100.0f * static_cast<float>(k), 0, 25, 0};
    f.C = 0.25f;
    f.Cbr = 1.5f;
  }
  return s;
}

// Fitting k of sample_section, as the layout puts it in its 48 characters.
std::string sample_fitting_bytes(int k) {
  const std::string d = std::to_string(k);
  return concat({d + " ", " " + d + " ", "  " + d + "0.50 ", "  " + d + "00 ", "    0 ", "   25 ",
                 "0.00 ", " 0.25 ", " 1.50 "});
}

const std::string kBlankRecord(kRecordLength, ' ');
const std::string kOddHalf = std::string(46, ' ') + "\r\n";

void expect_same_section(const Section& a, const Section& b) {
  EXPECT_FLOAT_EQ(a.PathPressureDrop, b.PathPressureDrop);
  EXPECT_EQ(a.SectionNo, b.SectionNo);
  EXPECT_EQ(a.PrevSectionNo, b.PrevSectionNo);
  EXPECT_EQ(a.DuctShape, b.DuctShape);
  EXPECT_FLOAT_EQ(a.AirFlow, b.AirFlow);
  EXPECT_FLOAT_EQ(a.DuctLength, b.DuctLength);
  EXPECT_FLOAT_EQ(a.SizeA, b.SizeA);
  EXPECT_FLOAT_EQ(a.SizeB, b.SizeB);
  EXPECT_FLOAT_EQ(a.FittingEqLength, b.FittingEqLength);
  EXPECT_FLOAT_EQ(a.FittingDirectDrop, b.FittingDirectDrop);
  EXPECT_FLOAT_EQ(a.FittingCSum, b.FittingCSum);
  EXPECT_FLOAT_EQ(a.ActualVelocity, b.ActualVelocity);
  EXPECT_EQ(a.SizingMethod, b.SizingMethod);
  EXPECT_FLOAT_EQ(a.DesignVelocity, b.DesignVelocity);
  EXPECT_FLOAT_EQ(a.BranchPathPressureDrop, b.BranchPathPressureDrop);
  EXPECT_EQ(a.AshraeFittingCount, b.AshraeFittingCount);
  EXPECT_EQ(a.SectionRoughness, b.SectionRoughness);
  EXPECT_EQ(a.FlexCompressionPct, b.FlexCompressionPct);
  EXPECT_FLOAT_EQ(a.DesignFrictionRate, b.DesignFrictionRate);
  EXPECT_FLOAT_EQ(a.ActualFrictionRate, b.ActualFrictionRate);
  for (std::size_t k = 1; k <= kMaxFittings; ++k) {
    EXPECT_EQ(a.fittings[k].FittingGroup, b.fittings[k].FittingGroup) << "fitting " << k;
    EXPECT_EQ(a.fittings[k].FittingNumber, b.fittings[k].FittingNumber) << "fitting " << k;
    for (std::size_t t = 1; t <= 5; ++t)
      EXPECT_FLOAT_EQ(a.fittings[k].P[t], b.fittings[k].P[t]) << "fitting " << k << " P" << t;
    EXPECT_FLOAT_EQ(a.fittings[k].C, b.fittings[k].C) << "fitting " << k;
    EXPECT_FLOAT_EQ(a.fittings[k].Cbr, b.fittings[k].Cbr) << "fitting " << k;
  }
}

// ---------------------------------------------------------------- header

TEST_F(WorkFileTest, HeaderRecordsHoldTheTextsAtTheirOffsets) {
  const JobHeader h = sample_header();
  ASSERT_EQ(work_.write_header(h), "");
  EXPECT_EQ(record_bytes(1),
            concat({std::string("Office Tower") + std::string(19, ' '), "  A-1047   ",
                    "03/14/24 ", "  2 ", "04/01/24 ", std::string(32, ' ')}));
  EXPECT_EQ(record_bytes(2),
            concat({"R. Alvarez" + std::string(15, ' '),
                    "Alvarez & Kim Mechanical" + std::string(6, ' '),
                    "1200 Lake St." + std::string(12, ' '), std::string(16, ' ')}));
  const std::string record3 = record_bytes(3);
  EXPECT_EQ(record3, concat({"Springfield" + std::string(10, ' '), " IL ", "    62701 ", "E ",
                             "3 ", " 94 ", "77  ", "  500 ", "1 ", "  12",
                             "C:OFFICE.DTA" + std::string(16, ' '), std::string(9, ' ')}));
  EXPECT_EQ(record3.substr(55, 4), "  12");
}

TEST_F(WorkFileTest, HeaderReadsBackAsStoredTexts) {
  JobHeader h = sample_header();
  // A job name passed with Enter and nothing typed, and one too long for its field.
  h.JobName = std::string(1, '\0') + std::string(29, ' ');
  h.FirmName = "A firm name that is far too long";
  ASSERT_EQ(work_.write_header(h), "");
  const JobHeader r = work_.read_header();
  EXPECT_EQ(r.JobName, h.JobName);
  EXPECT_EQ(r.JobNumber, "  A-1047  ");
  EXPECT_EQ(r.JobDate, "03/14/24");
  EXPECT_EQ(r.RevNumber, "  2");
  EXPECT_EQ(r.RevDate, "04/01/24");
  EXPECT_EQ(r.EngineerName, "R. Alvarez" + std::string(14, ' '));
  EXPECT_EQ(r.FirmName, "A firm name that is far too l");
  EXPECT_EQ(record_bytes(2)[54], ' ');  // the field's last character stays blank
  EXPECT_EQ(r.FirmAddress, "1200 Lake St." + std::string(11, ' '));
  EXPECT_EQ(r.City, "Springfield" + std::string(9, ' '));
  EXPECT_EQ(r.State, " IL");
  EXPECT_EQ(r.Zip, "    62701");
  EXPECT_EQ(r.UnitsCode, "E ");
  EXPECT_EQ(r.JobRoughness, "3");
  EXPECT_EQ(r.DryBulb, " 94");
  EXPECT_EQ(r.WetBulb, "77 ");
  EXPECT_EQ(r.Altitude, "  500");
  EXPECT_EQ(r.Application, "1");
  EXPECT_EQ(r.LastSectionNo, 12);
  EXPECT_EQ(r.JobFileName, "C:OFFICE.DTA" + std::string(16, ' '));

  const DesignParameters p = r.design();
  EXPECT_EQ(p.JobRoughness, 3);
  EXPECT_FLOAT_EQ(p.DryBulb, 94.0f);
  EXPECT_FLOAT_EQ(p.WetBulb, 77.0f);
  EXPECT_EQ(p.Altitude, 500);
  EXPECT_EQ(p.Application, kAirDistribution);
}

TEST_F(WorkFileTest, LastSectionNoIsRightJustifiedAndRewrittenAlone) {
  ASSERT_EQ(work_.write_header(sample_header(), 3, 3), "");
  const std::string before = record_bytes(3);
  const struct {
    int n;
    const char* stored;
  } rows[] = {{0, "   0"}, {7, "   7"}, {12, "  12"}, {999, " 999"}};
  for (const auto& row : rows) {
    ASSERT_EQ(work_.write_last_section_no(row.n), "");
    const std::string after = record_bytes(3);
    EXPECT_EQ(after.substr(55, 4), row.stored);
    EXPECT_EQ(after.substr(0, 55), before.substr(0, 55));
    EXPECT_EQ(after.substr(59), before.substr(59));
    EXPECT_EQ(work_.read_header().LastSectionNo, row.n);
  }
  // A number the field cannot hold is refused, and nothing is written.
  EXPECT_NE(work_.write_last_section_no(1000), "");
  EXPECT_NE(work_.write_last_section_no(-1), "");
  EXPECT_EQ(record_bytes(3).substr(55, 4), " 999");
}

TEST_F(WorkFileTest, JobFileNameIsPaddedAndClearedToBlanks) {
  ASSERT_EQ(work_.write_header(sample_header(), 3, 3), "");
  const std::string before = record_bytes(3);
  ASSERT_EQ(work_.write_job_file_name("B:WAREHSE.DTA"), "");
  EXPECT_EQ(work_.read_header().JobFileName, "B:WAREHSE.DTA" + std::string(15, ' '));
  ASSERT_EQ(work_.write_job_file_name(""), "");
  const std::string after = record_bytes(3);
  EXPECT_EQ(after.substr(59, 28), std::string(28, ' '));
  EXPECT_EQ(after.substr(0, 59), before.substr(0, 59));
  EXPECT_EQ(after.substr(87), std::string(9, ' '));
}

TEST_F(WorkFileTest, NewJobStartsEmptyWithoutSections) {
  ASSERT_EQ(work_.write_section(sample_section(2)), "");
  ASSERT_EQ(work_.start_new(folder_.path()), "");
  EXPECT_EQ(work_.record_count(), 0);
  const JobHeader h = work_.read_header();
  EXPECT_EQ(h.LastSectionNo, 0);
  EXPECT_EQ(h.City, std::string(20, ' '));
  // Clearing the job file name of a new job writes a blank record 3: no sections.
  ASSERT_EQ(work_.write_job_file_name(""), "");
  EXPECT_EQ(record_bytes(3), kBlankRecord);
  EXPECT_EQ(work_.read_header().LastSectionNo, 0);
}

// ---------------------------------------------------------------- sections

TEST_F(WorkFileTest, SectionRecordMatchesTheLayout) {
  ASSERT_EQ(work_.write_section(sample_section(5)), "");
  EXPECT_EQ(record_bytes(48),
            concat({" 0.123 ", " 12 ", " 11 ", "2 ", "  1500 ", " 25.5 ", "  12 ", "  20 ",
                    " 10.25 ", " 0.10 ", "0.35 ", "  900 ", "2 ", " 1000 ", " 0.050 ", "5 ",
                    "6 ", "15 ", "0.10 ", "0.08 "}));
}

TEST_F(WorkFileTest, EachSectionFieldReadsBackAsWrittenWithoutItsBlank) {
  ASSERT_EQ(work_.write_section(sample_section(5)), "");
  const char* const fields[] = {" 0.123 ", " 12 ",    " 11 ",  "2 ",      "  1500 ",
                                " 25.5 ",  "  12 ",   "  20 ", " 10.25 ", " 0.10 ",
                                "0.35 ",   "  900 ",  "2 ",    " 1000 ",  " 0.050 ",
                                "5 ",      "6 ",      "15 ",   "0.10 ",   "0.08 "};
  for (int f = 0; f < 20; ++f) {
    const std::string field = fields[f];
    EXPECT_EQ(work_.read_section_field_text(12, static_cast<SectionField>(f)),
              field.substr(0, field.size() - 1))
        << "field " << f;
  }
  EXPECT_EQ(work_.read_section_field_text(0, SectionField::kAirFlow), std::string(6, ' '));
}

TEST_F(WorkFileTest, FittingRecordsFor0_1_5And6Fittings) {
  const struct {
    int count;
    std::string records[3];
  } rows[] = {
      {0, {kBlankRecord, kBlankRecord, kBlankRecord}},
      {1, {sample_fitting_bytes(1) + kOddHalf, kBlankRecord, kBlankRecord}},
      {5,
       {sample_fitting_bytes(1) + sample_fitting_bytes(2),
        sample_fitting_bytes(3) + sample_fitting_bytes(4), sample_fitting_bytes(5) + kOddHalf}},
      {6,
       {sample_fitting_bytes(1) + sample_fitting_bytes(2),
        sample_fitting_bytes(3) + sample_fitting_bytes(4),
        sample_fitting_bytes(5) + sample_fitting_bytes(6)}},
  };
  for (const auto& row : rows) {
    // A section that had six fittings before: the records it no longer uses are cleared.
    ASSERT_EQ(work_.write_section(sample_section(6)), "");
    const Section written = sample_section(row.count);
    ASSERT_EQ(work_.write_section(written), "");
    for (int r = 0; r < 3; ++r)
      EXPECT_EQ(record_bytes(49 + r), row.records[r]) << row.count << " fittings, record " << 49 + r;

    SCOPED_TRACE(std::to_string(row.count) + " fittings");
    expect_same_section(work_.read_section(12), written);
  }
}

TEST_F(WorkFileTest, SectionValuesRoundTripIncludingLimitsAndOverflow) {
  struct Row {
    const char* name;
    void (*change)(Section&);
    void (*expect)(Section&);  // what reading gives where it differs from what was written
  };
  const Row rows[] = {
      {"round duct", [](Section& s) { s.DuctShape = kRound; s.SizeA = 14; s.SizeB = 0; },
       [](Section&) {}},
      // More decimals than the template shows are kept as far as the field
      // and its blank hold them.
      {"decimals kept",
       [](Section& s) {
         s.DuctLength = 25.46f;
         s.PathPressureDrop = 0.12345f;
         s.SizeA = 7.5f;
         s.SizeB = 14.4f;
         s.ActualVelocity = 1145.9f;
         s.DesignFrictionRate = 0.085f;
       },
       [](Section&) {}},
      {"decimals cut to the field",
       [](Section& s) {
         s.DuctLength = 25.4567f;
         s.PathPressureDrop = 0.0593456f;
         s.SizeB = 14.4567f;
         s.ActualVelocity = 1145.9156f;
         s.ActualFrictionRate = 0.08349f;
       },
       [](Section& s) {
         s.DuctLength = 25.46f;
         s.PathPressureDrop = 0.05935f;
         s.SizeB = 14.5f;
         s.ActualVelocity = 1146;
         s.ActualFrictionRate = 0.083f;
       }},
      {"the sizing limits",
       [](Section& s) {
         s.PathPressureDrop = 99.999f;
         s.BranchPathPressureDrop = 99.999f;
         s.SizeA = 9999;
         s.SizeB = 9999;
         s.ActualVelocity = 99999;
         s.DesignFrictionRate = 9.99f;
         s.ActualFrictionRate = 9.99f;
       },
       [](Section&) {}},
      {"section 999", [](Section& s) { s.SectionNo = 999; s.PrevSectionNo = 998; }, [](Section&) {}},
      {"duct length 9999 ft", [](Section& s) { s.DuctLength = 9999; }, [](Section&) {}},
      {"duct length 1234.5 ft", [](Section& s) { s.DuctLength = 1234.5f; }, [](Section&) {}},
      {"duct length 12345.6 ft", [](Section& s) { s.DuctLength = 12345.6f; },
       [](Section& s) { s.DuctLength = 12346; }},
      {"path drop above 99.999", [](Section& s) { s.PathPressureDrop = 123.456f; s.BranchPathPressureDrop = 250.5f; },
       [](Section&) {}},
      {"path drop 1234.5678", [](Section& s) { s.PathPressureDrop = 1234.5678f; },
       [](Section& s) { s.PathPressureDrop = 1234.57f; }},
      {"flex compression 100", [](Section& s) { s.FlexCompressionPct = 100; }, [](Section&) {}},
      // The last field owns the record's last byte.
      {"friction rates above 9.99",
       [](Section& s) { s.DesignFrictionRate = 10.5f; s.ActualFrictionRate = 12.34f; },
       [](Section&) {}},
      {"air flow beyond six digits", [](Section& s) { s.AirFlow = 1234567; }, [](Section&) {}},
      {"air flow limited", [](Section& s) { s.AirFlow = 123456789.0f; },
       [](Section& s) { s.AirFlow = 9999999; }},
      {"coefficients of 100 or more",
       [](Section& s) {
         s.fittings[1].C = 150.25f;
         s.fittings[1].Cbr = 999;
         s.fittings[2].C = 1500;
         s.fittings[2].Cbr = -0.35f;
       },
       [](Section& s) { s.fittings[2].C = 999; }},
      {"large fitting parameters",
       [](Section& s) {
         s.fittings[2].P[1] = 12345.678f;
         s.fittings[2].P[2] = 123456;
         s.fittings[2].P[5] = 12.5f;
       },
       [](Section& s) { s.fittings[2].P[1] = 12345.68f; }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Section written = sample_section(3);
    row.change(written);
    ASSERT_EQ(work_.write_section(written), "");
    Section expected = written;
    row.expect(expected);
    expect_same_section(work_.read_section(written.SectionNo), expected);
  }
}

TEST_F(WorkFileTest, Section999FillsRecords3996To3999AndEndsAt4000) {
  Section s = sample_section(6);
  s.SectionNo = 999;
  s.PrevSectionNo = 998;
  ASSERT_EQ(work_.write_section(s), "");
  ASSERT_EQ(work_.write_end_marker(999), "");
  EXPECT_EQ(section_record(999), 3996);
  EXPECT_EQ(end_marker_record(999), 4000);
  EXPECT_EQ(bytes().size(), 4000u * kRecordLength);
  EXPECT_EQ(record_bytes(3996).substr(7, 4), "999 ");
  EXPECT_EQ(record_bytes(3999), sample_fitting_bytes(5) + sample_fitting_bytes(6));
  EXPECT_EQ(record_bytes(4000), kBlankRecord);
  EXPECT_EQ(work_.read_section(999).SectionNo, 999);
  EXPECT_EQ(work_.read_section(999).fittings[6].FittingGroup, 6);
}

TEST_F(WorkFileTest, SectionNumbersOutsideTheMapAreRefused) {
  Section s = sample_section(0);
  for (const int n : {0, -1, 1000}) {
    s.SectionNo = n;
    EXPECT_NE(work_.write_section(s), "") << n;
    EXPECT_EQ(work_.read_section(n).SectionNo, 0) << n;
  }
  EXPECT_EQ(work_.record_count(), 0);
}

TEST_F(WorkFileTest, KeyFieldsAndPathValuesOfASection) {
  ASSERT_EQ(work_.write_section(sample_section(0)), "");
  const SectionKeyFields key = work_.read_section_key_fields(12);
  EXPECT_EQ(key.PrevSectionNo, 11);
  EXPECT_EQ(key.DuctShape, kRectangular);
  EXPECT_FLOAT_EQ(key.ActualVelocity, 900.0f);
  EXPECT_EQ(key.SizingMethod, kEqualFriction);
  const PathValues path = work_.read_path_values(12);
  EXPECT_FLOAT_EQ(path.PathPressureDrop, 0.123f);
  EXPECT_FLOAT_EQ(path.BranchPathPressureDrop, 0.05f);
  // A section never written reads as zeros.
  EXPECT_FLOAT_EQ(work_.read_path_values(13).PathPressureDrop, 0.0f);
  EXPECT_EQ(work_.read_section_key_fields(13).PrevSectionNo, 0);
}

TEST_F(WorkFileTest, BlankRecordOverwritesARecord) {
  ASSERT_EQ(work_.write_section(sample_section(2)), "");
  ASSERT_EQ(work_.write_blank_record(48), "");
  EXPECT_EQ(record_bytes(48), kBlankRecord);
  EXPECT_EQ(work_.read_section(12).SectionNo, 0);
  EXPECT_EQ(work_.read_section(12).AshraeFittingCount, 0);
}
TEST_F(WorkFileTest, ShortFileReadsAsBlanksAndZeros) {
  ASSERT_EQ(work_.write_header(sample_header(), 1, 1), "");
  ASSERT_EQ(work_.write_header(sample_header(), 3, 3), "");
  fs::resize_file(file_path(), 2 * kRecordLength + 30);  // record 3 cut inside Zip
  const JobHeader h = work_.read_header();
  EXPECT_EQ(h.JobName, "Office Tower" + std::string(18, ' '));
  EXPECT_EQ(h.City, "Springfield" + std::string(9, ' '));
  EXPECT_EQ(h.Zip, "    6    ");
  EXPECT_EQ(h.UnitsCode, "  ");
  EXPECT_EQ(h.LastSectionNo, 0);
  EXPECT_EQ(h.JobFileName, std::string(28, ' '));
  EXPECT_EQ(h.design().DryBulb, 0.0f);
  expect_same_section(work_.read_section(1), Section{});
}

TEST_F(WorkFileTest, RecordCutMidwayKeepsTheFieldsBeforeTheCut) {
  ASSERT_EQ(work_.write_section(sample_section(3)), "");
  // Section record 48 ends after SizeB (offset 40); fitting record 50 is missing.
  fs::resize_file(file_path(), 47 * kRecordLength + 40);
  const Section s = work_.read_section(12);
  EXPECT_EQ(s.SectionNo, 12);
  EXPECT_FLOAT_EQ(s.DuctLength, 25.5f);
  EXPECT_FLOAT_EQ(s.SizeB, 20.0f);
  EXPECT_FLOAT_EQ(s.FittingEqLength, 0.0f);
  EXPECT_EQ(s.AshraeFittingCount, 0);

  ASSERT_EQ(work_.write_section(sample_section(3)), "");
  fs::resize_file(file_path(), 48 * kRecordLength + 54);  // record 49 cut in fitting 2's first value
  const Section t = work_.read_section(12);
  ASSERT_EQ(t.AshraeFittingCount, 3);
  EXPECT_EQ(t.fittings[1].P[1], 10.5f);
  EXPECT_EQ(t.fittings[2].FittingGroup, 2);
  EXPECT_EQ(t.fittings[2].P[1], 0.0f);
  EXPECT_EQ(t.fittings[3].FittingGroup, 0);
}

TEST_F(WorkFileTest, TextWhereANumberBelongsReadsAsZero) {
  ASSERT_EQ(work_.write_header(sample_header(), 3, 3), "");
  ASSERT_EQ(work_.write_section(sample_section(2)), "");
  poke(3, 39, "9x ");     // DryBulb
  poke(3, 55, "ab12");    // LastSectionNo
  poke(48, 17, "1.2.3  ");  // AirFlow
  poke(48, 24, "  --  ");   // DuctLength
  poke(48, 79, "x ");       // AshraeFittingCount
  poke(49, 5, "  1e99  ");  // FittingParam1 of fitting 1: no single holds it
  const JobHeader h = work_.read_header();
  EXPECT_EQ(h.LastSectionNo, 0);
  EXPECT_FLOAT_EQ(h.design().DryBulb, 0.0f);
  EXPECT_FLOAT_EQ(h.design().WetBulb, 77.0f);
  Section s = work_.read_section(12);
  EXPECT_FLOAT_EQ(s.AirFlow, 0.0f);
  EXPECT_FLOAT_EQ(s.DuctLength, 0.0f);
  EXPECT_FLOAT_EQ(s.SizeA, 12.0f);
  EXPECT_EQ(s.AshraeFittingCount, 0);

  // A fitting count the record cannot mean reads as none.
  poke(48, 79, "9 ");
  EXPECT_EQ(work_.read_section(12).AshraeFittingCount, 0);
  poke(48, 79, "2 ");
  s = work_.read_section(12);
  ASSERT_EQ(s.AshraeFittingCount, 2);
  EXPECT_EQ(s.fittings[1].P[1], 0.0f);
  EXPECT_EQ(s.fittings[1].P[2], 100.0f);
}

// Any text in a number field reads as the reader of texts reads a plain
// decimal (a fitting value as its number text would read), and as 0 and
// "cannot be read back" when it is no number: random texts of digits,
// points, signs, blanks and a letter, in a section field and a fitting field.
TEST_F(WorkFileTest, EveryFieldTextReadsAsTheTextReaderReadsIt) {
  ASSERT_EQ(work_.write_header(sample_header(), 3, 3), "");
  ASSERT_EQ(work_.write_section(sample_section(2)), "");
  const std::regex plain(R"( *[-+]?([0-9]+\.?[0-9]*|\.[0-9]+) *)");
  std::mt19937 random(17);
  const std::string alphabet = "0123456789.-+ x";
  std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() + 8);  // blanks and digits more often
  const auto text_of = [&](std::size_t width) {
    std::string text;
    for (std::size_t i = 0; i < width; ++i) {
      const std::size_t k = pick(random);
      text += k < alphabet.size() ? alphabet[k] : (k % 2 == 0 ? ' ' : static_cast<char>('0' + k % 10));
    }
    return text;
  };
  int mismatches = 0;
  for (int i = 0; i < 20000; ++i) {
    const std::string air_flow = text_of(7), param = text_of(8);
    poke(48, 17, air_flow);
    poke(49, 5, param);
    const bool air_flow_number = std::regex_match(air_flow, plain);
    const bool param_number = std::regex_match(param, plain);
    const float air_flow_value = air_flow_number ? base::val(air_flow) : 0.0f;
    const float param_value = param_number ? base::number_text_value(base::val(param)) : 0.0f;
    const Section s = work_.read_section(12);
    const bool whole = work_.read_whole_section(12).has_value();
    if ((std::memcmp(&s.AirFlow, &air_flow_value, sizeof(float)) != 0 ||
         std::memcmp(&s.fittings[1].P[1], &param_value, sizeof(float)) != 0 ||
         whole != (air_flow_number && param_number && base::trim(air_flow) != "" &&
                   base::trim(param) != "")) &&
        ++mismatches <= 10)
      ADD_FAILURE() << "\"" << air_flow << "\" read " << s.AirFlow << ", \"" << param << "\" read "
                    << s.fittings[1].P[1] << (whole ? ", readable" : ", unreadable");
  }
  EXPECT_EQ(mismatches, 0);
}

// ---------------------------------------------------------------- failures

// An accepted section is two writes: its four records, then LastSectionNo.
// Whichever fails, the file is left byte for byte as it was (a new section's
// records taken off again) and a later write starts from the true contents.
TEST_F(WorkFileTest, AFailedSectionWritePutsBackWhatTheFileHeld) {
  struct Case {
    const char* what;
    int section_no;
    std::optional<int> last_section_no;
    int writes_before_failure;  // 0: the records' write fails, 1: LastSectionNo's
  };
  const Case cases[] = {
      {"new section, LastSectionNo fails", 3, 3, 1},
      {"new section, its records fail", 3, 3, 0},
      {"changed section, LastSectionNo fails", 2, 2, 1},
      {"changed section, its records fail", 2, std::nullopt, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(work_.start_new(folder_.path()), "");
    JobHeader header = sample_header();
    header.LastSectionNo = 2;
    ASSERT_EQ(work_.write_header(header, 3, 3), "");
    for (int n = 1; n <= 2; ++n) {
      Section s = sample_section(n == 1 ? 6 : 3);
      s.SectionNo = n;
      ASSERT_EQ(work_.write_section(s), "");
    }
    const std::string before = bytes();

    Section changed = sample_section(5);
    changed.SectionNo = c.section_no;
    changed.AirFlow = 4321;
    work_.fail_write_after(c.writes_before_failure);
    EXPECT_NE(work_.write_section(changed, c.last_section_no), "");
    work_.fail_write_after(-1);
    EXPECT_EQ(bytes(), before);

    // The copy in memory was not changed by the failure: the next write
    // keeps the rest of record 3 as it is.
    ASSERT_EQ(work_.write_section(changed, c.section_no), "");
    EXPECT_EQ(work_.read_header().LastSectionNo, c.section_no);
    EXPECT_EQ(record_bytes(3).substr(0, 55), before.substr(2 * kRecordLength, 55));
    EXPECT_EQ(record_bytes(3).substr(59), before.substr(2 * kRecordLength + 59, kRecordLength - 59));
    EXPECT_EQ(work_.read_section(c.section_no).AirFlow, 4321.0f);
    EXPECT_EQ(bytes().size(), std::max<std::size_t>(before.size(), (4 * c.section_no + 3) * kRecordLength));
  }
}

// The other writes (a header record, a field of record 3, a blank record
// past the end) leave the file as it was when they fail, torn or not.
TEST_F(WorkFileTest, AFailedRecordWritePutsBackWhatTheFileHeld) {
  JobHeader changed = sample_header();
  changed.City = "Shelbyville";
  changed.LastSectionNo = 7;
  const std::pair<const char*, std::function<std::string()>> writes[] = {
      {"records 1-3", [&] { return work_.write_header(changed); }},
      {"record 3", [&] { return work_.write_header(changed, 3, 3); }},
      {"LastSectionNo", [&] { return work_.write_last_section_no(7); }},
      {"JobFileName", [&] { return work_.write_job_file_name("A:OTHER.DTA"); }},
      {"a blank record past the end", [&] { return work_.write_blank_record(60); }},
  };
  for (const auto& [what, write] : writes) {
    SCOPED_TRACE(what);
    ASSERT_EQ(work_.start_new(folder_.path()), "");
    ASSERT_EQ(work_.write_header(sample_header()), "");
    ASSERT_EQ(work_.write_section(sample_section(3)), "");
    const std::string before = bytes();
    work_.fail_write_after(0);
    EXPECT_NE(write(), "");
    work_.fail_write_after(-1);
    EXPECT_TRUE(bytes() == before) << "the file changed";
    EXPECT_EQ(write(), "");
    EXPECT_TRUE(bytes() != before) << "the write did nothing";
  }
}

// ---------------------------------------------------------------- damage

// A two-section job (section 2 with two fittings), damaged one field at a
// time: each damage is named with its record, an undamaged job is "".
TEST_F(WorkFileTest, DamagedRecordsAreNamedBeforeTheJobIsUsed) {
  const auto write_job = [&] {
    JobHeader h = sample_header();
    h.LastSectionNo = 2;
    ASSERT_EQ(work_.write_header(h, 3, 3), "");
    Section one = sample_section(0), two = sample_section(2);
    one.SectionNo = 1;
    one.PrevSectionNo = 0;
    two.SectionNo = 2;
    two.PrevSectionNo = 1;
    ASSERT_EQ(work_.write_section(one), "");
    ASSERT_EQ(work_.write_section(two), "");
  };
  struct Case {
    long record;
    std::size_t offset;
    const char* bytes;
    const char* message;  // after "WORKFILE.DAT is damaged: "; "" for none
  };
  const Case cases[] = {
      {3, 55, "  2x", "record 3 - LastSectionNo is not a number 0-999"},
      {3, 55, "1000", "record 3 - LastSectionNo is not a number 0-999"},
      {3, 55, "  -1", "record 3 - LastSectionNo is not a number 0-999"},
      {3, 55, "   3", "record 3 - LastSectionNo 3 is beyond the file"},
      {3, 55, "    ", ""},  // no sections: a job not yet entered
      {3, 53, "7 ", "record 3 - Application is not 1 to 2"},
      {3, 39, "150 ", "record 3 - DryBulb is not 0 to 120"},
      // Only plain decimals are numbers: the writer makes nothing else.
      {3, 39, "9e9 ", "record 3 - DryBulb is not a number"},
      {3, 39, "nan ", "record 3 - DryBulb is not a number"},
      {3, 43, "inf ", "record 3 - WetBulb is not a number"},
      {4, 15, "7 ", "record 4 - DuctShape is not 0 to 3"},
      {4, 17, "  1.2.3", "record 4 - AirFlow is not a number"},  // once read as 0
      {4, 17, "   9e99", "record 4 - AirFlow is not a number"},  // once read as 0 too
      {4, 17, "    1e3", "record 4 - AirFlow is not a number"},  // once read as 1000
      {4, 17, "   -nan", "record 4 - AirFlow is not a number"},
      {9, 36, " 1D1 ", "record 9 - fitting 1 FittingCMain is not a number"},
      // The writer stores no C above 999: a larger one was once computed with.
      {9, 36, " 1908", "record 9 - fitting 1 FittingCMain is not-99999 to 999"},
      {8, 7, "  3 ", "record 8 - SectionNo is not 2"},
      {8, 79, "7 ", "record 8 - AshraeFittingCount is not 0 to 6"},
      {8, 79, ".8", "record 8 - AshraeFittingCount is not a whole number"},  // found by fuzzing
      {8, 30, "     ", "record 8 - SizeA is blank"},
      {4, 83, "100", ""},  // fully compressed flexible duct is the edge, not past it
      {4, 83, "101", "record 4 - FlexCompressionPct is not 0 to 100"},
      {4, 83, " -1", "record 4 - FlexCompressionPct is not 0 to 100"},
      {9, 48, "9 ", "record 9 - fitting 2 FittingGroup is not 1 to 7"},
      {9, 5, "  abc   ", "record 9 - fitting 1 FittingParam1 is not a number"},
      {10, 5, "  x     ", ""},  // fitting 3, which the section does not have: not read
  };
  for (const Case& c : cases) {
    write_job();
    ASSERT_EQ(work_.check(), "");
    poke(c.record, c.offset, c.bytes);
    WorkFile reopened;
    const std::string expected =
        *c.message ? std::string("WORKFILE.DAT is damaged: ") + c.message : std::string();
    EXPECT_EQ(reopened.open_job(folder_.path()), expected) << c.bytes << " at " << c.record;
  }
  // A section group left blank by an addition is no damage.
  write_job();
  ASSERT_EQ(work_.write_blank_record(4), "");
  EXPECT_EQ(work_.check(), "");
}

TEST(WorkFileFailures, AWorkFileThatCannotBeReadIsSaidSoAndNeverWritten) {
  TempFolder folder;
  ASSERT_FALSE(folder.path().empty());
  // A folder in its place: it opens, but no read of it succeeds.
  fs::create_directory(folder.path() / kWorkFileName);
  WorkFile work;
  EXPECT_EQ(work.open_job(folder.path()), "WORKFILE.DAT cannot be read - Is a directory");
  EXPECT_NE(work.write_last_section_no(0), "");
  EXPECT_TRUE(fs::is_directory(folder.path() / kWorkFileName));
  if (::geteuid() != 0) {  // root reads whatever the permissions say
    fs::remove(folder.path() / kWorkFileName);
    std::ofstream(folder.path() / kWorkFileName) << std::string(4 * kRecordLength, ' ');
    fs::permissions(folder.path() / kWorkFileName, fs::perms::none);
    EXPECT_EQ(work.open_job(folder.path()), "WORKFILE.DAT cannot be read - Permission denied");
    EXPECT_EQ(fs::file_size(folder.path() / kWorkFileName), 4u * kRecordLength);
  }
}

TEST_F(WorkFileTest, AHugeWorkFileIsNotReadIntoMemoryBeyondTheLargestJob) {
  JobHeader h = sample_header();
  h.LastSectionNo = 0;
  ASSERT_EQ(work_.write_header(h, 3, 3), "");
  work_.close();
  // 2 GiB, sparse: once read whole into memory (and 12 s) at every opening.
  fs::resize_file(file_path(), std::uintmax_t{2} << 30);
  rusage before{};
  ::getrusage(RUSAGE_SELF, &before);
  WorkFile big;
  EXPECT_EQ(big.open_job(folder_.path()), "");
  EXPECT_EQ(big.read_header().City, "Springfield         ");
  rusage after{};
  ::getrusage(RUSAGE_SELF, &after);
  EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 64 * 1024) << "kilobytes more at the peak";
}

TEST(WorkFileFailures, MissingFolderGivesErrorTextsNotAnAbort) {
  WorkFile work;
  EXPECT_NE(work.open(qavo::test_support::temp_path("no-such-folder") / "deeper"), "");
  EXPECT_FALSE(work.is_open());
  EXPECT_NE(work.write_section(sample_section(1)), "");
  EXPECT_NE(work.write_header(sample_header(), 3, 3), "");
  EXPECT_NE(work.write_last_section_no(3), "");
  EXPECT_EQ(work.read_header().LastSectionNo, 0);
}

TEST(WorkFileFailures, WorkFileThatIsAFolderCannotBeWritten) {
  TempFolder folder;
  ASSERT_FALSE(folder.path().empty());
  fs::create_directory(folder.path() / kWorkFileName);
  WorkFile work;
  (void)work.open(folder.path());  // may open for reading only
  EXPECT_NE(work.write_blank_record(4), "");
  EXPECT_NE(work.write_section(sample_section(1)), "");
  EXPECT_EQ(work.read_header().LastSectionNo, 0);
  EXPECT_EQ(work.read_section(12).SectionNo, 0);
}

TEST(WorkFileFailures, FullDiskGivesAnErrorText) {
  TempFolder folder;
  ASSERT_FALSE(folder.path().empty());
  WorkFile work;
  ASSERT_EQ(work.open(folder.path()), "");
  const qavo::test_support::FileSizeLimit limit(100);
  ASSERT_TRUE(limit.ok());
  const std::string error = work.write_section(sample_section(2));
  EXPECT_NE(error.find("WORKFILE.DAT"), std::string::npos) << error;
  EXPECT_NE(work.write_header(sample_header(), 3, 3), "");  // past the limit
  EXPECT_NE(work.write_end_marker(1), "");
}

// A FIFO would hold the program for good and a device is no job: neither
// opens as the work file, read-only or not, and neither is written to; a
// new job over one leaves it be.
TEST(WorkFileFailures, OnlyARegularFileIsAWorkFile) {
  TempFolder folder;
  ASSERT_FALSE(folder.path().empty());
  const fs::path fifo = folder.path() / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  for (const fs::path& target : {fifo, fs::path("/dev/null")}) {
    SCOPED_TRACE(target.string());
    fs::remove(folder.path() / kWorkFileName);
    fs::create_symlink(target, folder.path() / kWorkFileName);
    WorkFile work;
    EXPECT_EQ(work.open(folder.path()), "WORKFILE.DAT: it is not a regular file");
    EXPECT_FALSE(work.is_open());
    EXPECT_EQ(work.open_job(folder.path()),
              "WORKFILE.DAT cannot be read - it is not a regular file");
    EXPECT_EQ(work.open_existing_read_only(folder.path() / kWorkFileName),
              "WORKFILE.DAT: it is not a regular file");
    EXPECT_EQ(work.start_new(folder.path()), "WORKFILE.DAT: it is not a regular file");
    EXPECT_EQ(fs::status(target).type(),
              target == fifo ? fs::file_type::fifo : fs::file_type::character);
  }
}

// A symbolic link as the work file: a new job empties the file it leads
// to, and the link stays a link.
TEST(WorkFileFailures, ANewJobThroughALinkKeepsTheLink) {
  TempFolder folder;
  ASSERT_FALSE(folder.path().empty());
  fs::create_directory(folder.path() / "jobs");
  const fs::path target = folder.path() / "jobs" / "JOB.WRK";
  std::ofstream(target, std::ios::binary) << std::string(4 * kRecordLength, 'x');
  fs::create_symlink("jobs/JOB.WRK", folder.path() / kWorkFileName);
  WorkFile work;
  ASSERT_EQ(work.start_new(folder.path()), "");
  ASSERT_EQ(work.write_section(sample_section(1), 12), "");
  work.close();
  EXPECT_TRUE(fs::is_symlink(folder.path() / kWorkFileName));
  // Section 12's record and its three fitting records, nothing of the old.
  EXPECT_EQ(fs::file_size(target), 51u * kRecordLength);
  std::ifstream in(target, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(bytes.find('x'), std::string::npos);
}

// A section record refreshed field by field is the whole record's writer's
// text for the section, byte for byte: over random values of every size and
// number of decimals, random stored texts of the same values that the writer
// would not make (left-aligned, a sign, leading zeros, ".5" for "0.5"), and
// random changes of the values after reading: back to the unrounded value
// the record was written from (as a pass computes it again), to its
// neighbour, to another value.
TEST(RefreshSectionRecord, TheWholeRecordWritersText) {
  std::mt19937 random(31);
  std::uniform_int_distribution<int> digits_of(0, 7);
  std::uniform_int_distribution<int> decimals_of(0, 6);
  const auto random_value = [&]() -> float {
    switch (random() % 6) {
      case 0:
        return static_cast<float>(static_cast<int>(random() % 2000) - 100);
      case 1: {  // a short decimal
        const double digits = std::pow(10.0, digits_of(random));
        const auto m = static_cast<double>(random() % static_cast<unsigned>(digits + 1));
        return static_cast<float>(m / std::pow(10.0, decimals_of(random)));
      }
      case 2:  // a computed one
        return std::uniform_real_distribution<float>(0.0f, 3000.0f)(random);
      case 3:
        return std::uniform_real_distribution<float>(-1.0f, 1.0f)(random);
      case 4:
        return std::pow(10.0f, std::uniform_real_distribution<float>(-5.0f, 8.0f)(random));
      default:
        return 0.0f;
    }
  };
  const std::string alphabet = "0123456789.- +";
  // A text of the field's width that reads as a number.
  const auto random_number_text = [&](std::size_t width) {
    for (;;) {
      std::string text;
      for (std::size_t i = 0; i < width; ++i) text += alphabet[random() % alphabet.size()];
      if (read_stored_number(text).is_number()) return text;
    }
  };
  int mismatches = 0;
  for (int i = 0; i < 40000; ++i) {
    Section s;
    s.SectionNo = 1 + static_cast<int>(random() % 3);
    s.PrevSectionNo = static_cast<int>(random() % 1000);
    s.DuctShape = static_cast<int>(random() % 4);
    s.SizingMethod = static_cast<int>(random() % 4);
    s.AshraeFittingCount = 0;
    s.SectionRoughness = static_cast<int>(random() % 7);
    s.FlexCompressionPct = static_cast<int>(random() % 101);
    for (float* v :
         {&s.PathPressureDrop, &s.AirFlow, &s.DuctLength, &s.SizeA, &s.SizeB, &s.FittingEqLength,
          &s.FittingDirectDrop, &s.FittingCSum, &s.ActualVelocity, &s.DesignVelocity,
          &s.BranchPathPressureDrop, &s.DesignFrictionRate, &s.ActualFrictionRate})
      *v = random_value();
    std::string records(static_cast<std::size_t>(section_record(s.SectionNo) + 3) * kRecordLength,
                        ' ');
    const std::size_t at =
        static_cast<std::size_t>(section_record(s.SectionNo) - 1) * kRecordLength;
    std::string record = section_record_text(s);
    // Stored texts the writer would not make: random ones of the field's
    // width, and the writer's own text moved left or given a sign or zero.
    for (const RecordField& f : kSectionFields) {
      if (&f == &kSectionFields[1] || &f == &kSectionFields[15] || random() % 3 != 0) continue;
      std::string field = record.substr(f.offset, f.width);
      const std::string trimmed = base::trim(field);
      switch (random() % 4) {
        case 0:
          field = random_number_text(f.width);
          break;
        case 1:
          field = base::pad_right(trimmed, static_cast<int>(f.width));
          break;
        case 2:
          if (field[0] == ' ' && trimmed[0] != '-')
            field = base::right_justify((random() % 2 == 0 ? "+" : "0") + trimmed + " ",
                                        static_cast<int>(f.width));
          break;
        default:
          if (trimmed.starts_with("."))
            field = base::right_justify("0" + trimmed, static_cast<int>(f.width));
          break;
      }
      record.replace(f.offset, f.width, field);
    }
    records.replace(at, kRecordLength, record);
    // Half the time with the texts taken apart as they were read.
    const bool taken_apart = i % 2 == 0;
    StoredSectionRecord stored;
    Section refreshed;
    if (!whole_section_in(records, s.SectionNo, refreshed, taken_apart ? &stored : nullptr))
      continue;
    for (const SectionField field :
         {SectionField::kPathPressureDrop, SectionField::kSizeA, SectionField::kActualVelocity,
          SectionField::kBranchPathPressureDrop, SectionField::kActualFrictionRate,
          SectionField::kAirFlow})
      if (random() % 3 != 0) {
        float& v = refreshed.*section_member(field);
        switch (random() % 3) {
          case 0:
            v = s.*section_member(field);
            break;
          case 1:
            v = std::nextafter(v, random() % 2 == 0 ? 1e9f : -1e9f);
            break;
          default:
            v = random_value();
        }
      }
    if (random() % 8 == 0) refreshed.PrevSectionNo = static_cast<int>(random() % 1000);
    const std::string expected = section_record_text(refreshed);
    std::array<char, kRecordLength> text;
    std::copy(record.begin(), record.end(), text.begin());
    const bool changed = refresh_section_record(refreshed, text, taken_apart ? &stored : nullptr);
    const std::string got(text.begin(), text.end());
    if ((got != expected || changed != (expected != record)) && ++mismatches <= 10)
      ADD_FAILURE() << "stored   \"" << record << "\"\nexpected \"" << expected << "\"\ngot      \""
                    << got << "\"" << (changed ? " (changed)" : "");
  }
  EXPECT_EQ(mismatches, 0);
}

// Entry takes each loss coefficient as the work file gives it back, from its
// field alone: the same bits as the whole section written and read back,
// over the whole range a coefficient may take (negative, tiny, beyond 999,
// not finite) and every fitting count.
TEST(CoefficientAsStored, AsTheWholeSectionReadBack) {
  std::mt19937 random(30);
  std::uniform_real_distribution<float> exponent(-6.0f, 4.0f);
  std::uniform_int_distribution<int> count(0, kMaxFittings);
  std::uniform_int_distribution<int> number(1, kMaxSections);
  const float special[] = {0.0f,
                           -0.0f,
                           0.005f,
                           0.015f,
                           0.125f,
                           9.995f,
                           99.995f,
                           999.0f,
                           999.5f,
                           1e6f,
                           -0.5f,
                           -99.99f,
                           -1e4f,
                           std::numeric_limits<float>::infinity(),
                           -std::numeric_limits<float>::infinity(),
                           std::numeric_limits<float>::quiet_NaN()};
  int mismatches = 0;
  for (int i = 0; i < 20000; ++i) {
    Section s;
    s.SectionNo = number(random);
    s.AshraeFittingCount = count(random);
    for (int n = 1; n <= kMaxFittings; ++n) {
      FittingSlot& f = s.fittings[static_cast<std::size_t>(n)];
      f.FittingGroup = 1 + n % 7;
      f.FittingNumber = n;
      for (float* c : {&f.C, &f.Cbr}) {
        const float magnitude = std::pow(10.0f, exponent(random));
        *c = i % 5 == 0 ? special[random() % std::size(special)]
                        : (random() % 4 == 0 ? -magnitude : magnitude);
      }
    }
    const Section stored = section_as_stored(s);
    for (int n = 1; n <= s.AshraeFittingCount; ++n) {
      const FittingSlot& f = s.fittings[static_cast<std::size_t>(n)];
      const FittingSlot& back = stored.fittings[static_cast<std::size_t>(n)];
      for (const auto& [value, expected] : {std::pair{f.C, back.C}, std::pair{f.Cbr, back.Cbr}}) {
        const float got = coefficient_as_stored(value);
        if (std::memcmp(&got, &expected, sizeof got) != 0 && ++mismatches <= 10)
          ADD_FAILURE() << std::hexfloat << value << " gives " << got << ", the section "
                        << expected;
      }
    }
  }
  EXPECT_EQ(mismatches, 0);
}

}  // namespace
}  // namespace qavo::job
