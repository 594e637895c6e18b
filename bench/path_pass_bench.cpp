// Speed of the results pass: a 999-section job on disk, every section with
// six numbered fittings whose coefficients the real FITTINGS.DAT gave when
// the job was sized, recomputed along its paths with every section record
// read and written back, as "3) Display Inputs and Outputs" does before its
// first page.
#include <benchmark/benchmark.h>

#include "job_999.h"
#include "reports/path_pass.h"

namespace {

using namespace qavo;
using bench::Job;

void run(benchmark::State& bench, reports::Refresh refresh) {
  Job job;
  if (!job.ok()) {
    bench.SkipWithError("the job could not be built (FITTINGS.DAT?)");
    return;
  }
  std::size_t paths = 0;
  for (auto _ : bench) {
    const reports::PathPass pass = reports::path_pass(job.work(), refresh);
    if (pass.stop != reports::PassStop::kEnd) bench.SkipWithError(pass.message.c_str());
    paths = pass.paths.size();
    benchmark::DoNotOptimize(pass.paths.back().Total);
  }
  bench.counters["paths"] = static_cast<double>(paths);
}

void BM_PathPass999SixFittingsWritten(benchmark::State& bench) {
  run(bench, reports::Refresh::kWriteRecords);
}
BENCHMARK(BM_PathPass999SixFittingsWritten)->Unit(benchmark::kMillisecond);

void BM_PathPass999SixFittingsReadOnly(benchmark::State& bench) {
  run(bench, reports::Refresh::kReadOnly);
}
BENCHMARK(BM_PathPass999SixFittingsReadOnly)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
