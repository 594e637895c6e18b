#include "reports/printout.h"

#include "base/numbers.h"

namespace qavo::reports {

PrinterLine& PrinterLine::at(int col, std::string_view text) {
  const std::size_t before = col > 1 ? static_cast<std::size_t>(col - 1) : 0;
  if (text_.size() < before)
    text_.append(before - text_.size(), ' ');
  else if (text_.size() > before && !text_.empty() && text_.back() != ' ')
    text_ += ' ';
  text_.append(text);
  return *this;
}

PrinterLine& PrinterLine::then(std::string_view text) {
  text_.append(text);
  return *this;
}

int centred_column(int length) {
  return base::round_half_even(static_cast<float>(77 - length) / 2.0f + 3.0f);
}

std::string centred(std::string_view text) {
  return PrinterLine().at(centred_column(static_cast<int>(text.size())), text).text();
}

void Printout::line(std::string_view text) {
  text_.append(text);
  text_ += '\n';
  ++lines_on_sheet_;
}

void Printout::empty_lines(int count) {
  for (int i = 0; i < count; ++i) line();
}

void Printout::form_feed() {
  text_ += kFormFeed;
  lines_on_sheet_ = 0;
}

void Printout::banner() {
  const std::string frame(69, '\xCD');  // 205, the double line
  line(PrinterLine().at(6, "\xC9" + frame + "\xBB"));
  line(PrinterLine().at(6, "\xBA").at(16, "").at(76, "\xBA"));
  line(PrinterLine().at(6, "\xBA").at(27, "**  AIR DUCT DESIGN - QAVO  **").at(76, "\xBA"));
  line(PrinterLine().at(6, "\xC8" + frame + "\xBC"));
}

BlockPages::BlockPages(Printout& out, int limit, int counter_after_top, PageTop top)
    : out_(out), limit_(limit), counter_after_top_(counter_after_top), top_(std::move(top)) {
  top_(out_, page_);
  counter_ = counter_after_top_;
}

void BlockPages::block(const std::vector<std::string>& lines) {
  const int needed = static_cast<int>(lines.size());
  if (counter_ + needed > limit_ && counter_ > counter_after_top_) {
    ++page_;
    out_.form_feed();
    top_(out_, page_);
    counter_ = counter_after_top_;
  }
  for (const std::string& line : lines) out_.line(line);
  out_.line();
  counter_ += needed + 1;
}

}  // namespace qavo::reports
