// The printed report of inputs and outputs: banner, job header, design
// basis, the table of path pressure drops, and the section details on
// numbered pages, each section block whole on one page.
#pragma once

#include <string>
#include <vector>

#include "job/section.h"
#include "job/workfile.h"
#include "reports/printout.h"

namespace qavo::reports {

// A job text as the report uses it: stripped of blanks; empty when what is
// left is not greater than a single blank.
std::string job_text(const std::string& stored);

// The job header after the banner: firm, job name (or a line to write it
// by hand), job file name, numbers and dates, engineer, and the design
// basis block whose values end in column 63.
void job_header(Printout& out, const job::JobHeader& header, const std::string& job_file_name,
                float first_air_flow);

// The table of path pressure drops (totals[k - 1] for path k) with its
// sheet breaks and the form feed after it. Up to 10 paths under one
// heading, 20 in one column, 60 in lines of three; more start a sheet of
// their own and go on in sheets of 34 lines of three.
void path_table(Printout& out, const std::vector<float>& totals);

// What a section block prints of a recomputed section.
struct SectionFigures {
  job::Section section;               // velocity, friction rate and size as recomputed
  float VelocityPressure = 0;         // in. water
  float FrictionLoss = 0;             // in. water, over DuctLength + FittingEqLength
  float MainPressureDrop = 0;         // in. water
  float BranchPathPressureDrop = 0;   // in. water, as recomputed
  float PathDropAfter = 0;            // the running path pressure drop after the section
};

// The lines of one section block, without the empty line after it.
// path_number is the number of the path the section begins (if it does);
// starting_drop the path pressure drop a branch starts from.
std::vector<std::string> section_block_lines(const SectionFigures& figures, int path_number,
                                             float starting_drop);

// The section-details pages: a page top, then blocks that move whole to the
// next page when they do not fit above line 60.
class SectionPages {
 public:
  explicit SectionPages(Printout& out);
  void block(const std::vector<std::string>& lines);
  // "No more sections" and the form feed.
  void finish();
  int page() const { return page_; }

 private:
  void page_top();

  Printout& out_;
  int page_ = 1;
  int counter_ = 0;
};

}  // namespace qavo::reports
