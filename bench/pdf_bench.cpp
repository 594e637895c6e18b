// Speed of PDF output alone: the 999-section job's printed report and parts
// list, built once, made into a PDF document by the printer, as a printer
// file ending in ".pdf" makes them (the text into sheets, the sheets into
// pages, the file written). SCREENS.DAT gives the parts list its prompts.
// The report as an export makes it also ends with the drawing pages.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "fittings/screens_data.h"
#include "job_999.h"
#include "platform/printer.h"
#include "reports/drawing.h"
#include "reports/parts_list.h"
#include "reports/path_pass.h"
#include "reports/report.h"

namespace {

using namespace qavo;

enum class Document { kReport, kPartsList, kReportWithDrawings };

void run(benchmark::State& state, Document document) {
  bench::Job job;
  if (!job.ok()) {
    state.SkipWithError("the job could not be built (FITTINGS.DAT?)");
    return;
  }
  const reports::PathPass pass = reports::path_pass(job.work(), reports::Refresh::kReadOnly);
  reports::Printout printout;
  std::vector<platform::VectorPage> drawings;
  if (document == Document::kPartsList) {
    fittings::ScreensData screens;
    if (!screens.load(std::string(QAVO_DATA_DIR) + "/SCREENS.DAT").empty() ||
        !reports::parts_list_printout(job.work(), pass.LastSectionNo, &screens, printout).empty()) {
      state.SkipWithError("no parts list (SCREENS.DAT?)");
      return;
    }
  } else {
    const job::JobHeader header = job.work().read_header();
    int next_page = 0;
    printout = reports::report_printout(pass, header, header.JobFileName, nullptr, &next_page);
    if (document == Document::kReportWithDrawings)
      drawings =
          reports::report_drawing_pages(pass, header, platform::PaperSize::kLetter, next_page);
  }
  const std::string text = printout.text();
  const std::string file = (job.folder() / "printed.pdf").string();
  std::uintmax_t bytes = 0;
  for (auto _ : state) {
    platform::Printer printer;
    printer.to_file(file);
    state.PauseTiming();  // the printer takes the pages it is given
    std::vector<platform::VectorPage> pages = drawings;
    state.ResumeTiming();
    if (!printer.send(text, std::move(pages)).empty())
      state.SkipWithError("the PDF could not be made");
  }
  bytes = std::filesystem::file_size(file);
  state.counters["PDF bytes"] = static_cast<double>(bytes);
}

void BM_ReportPdf999(benchmark::State& state) { run(state, Document::kReport); }
BENCHMARK(BM_ReportPdf999)->Unit(benchmark::kMillisecond);

void BM_PartsListPdf999(benchmark::State& state) { run(state, Document::kPartsList); }
BENCHMARK(BM_PartsListPdf999)->Unit(benchmark::kMillisecond);

void BM_ReportWithDrawingsPdf999(benchmark::State& state) {
  run(state, Document::kReportWithDrawings);
}
BENCHMARK(BM_ReportWithDrawingsPdf999)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
