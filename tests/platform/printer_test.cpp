#include "platform/printer.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/cp437.h"
#include "platform/vector_pages.h"
#include "support/temp_folder.h"

namespace qavo::platform {
namespace {

namespace fs = std::filesystem;

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(Printer, FileGetsUtf8LinesAndFormFeeds) {
  const fs::path out = qavo::test_support::temp_path("printer_test.prn");
  fs::remove(out);
  Printer printer;
  printer.to_file(out.string());
  ASSERT_EQ(printer.open(), "");
  printer.line("Size " + std::string(1, static_cast<char>(196)) + " 12\"");
  printer.form_feed();
  printer.line("");
  EXPECT_EQ(printer.close(), "");
  EXPECT_EQ(slurp(out), "Size \u2500 12\"\n\f\n");
}

TEST(Printer, AWholePrintoutKeepsItsLineEndsAndFormFeeds) {
  const fs::path out = qavo::test_support::temp_path("printer_write.prn");
  fs::remove(out);
  Printer printer;
  EXPECT_NE(printer.write("x\n"), "") << "not open";
  printer.to_file(out.string());
  ASSERT_EQ(printer.open(), "");
  EXPECT_EQ(printer.write("\xC9\xCD\xBB\n\fpage 2 \n\x01\n"), "");
  EXPECT_EQ(printer.close(), "");
  EXPECT_EQ(slurp(out), "\u2554\u2550\u2557\n\fpage 2 \n\u263A\n");

  Printer piped;
  piped.to_command("cat > " + out.string());
  ASSERT_EQ(piped.open(), "");
  EXPECT_EQ(piped.write("\xC4\n\f"), "");
  EXPECT_EQ(piped.close(), "");
  EXPECT_EQ(slurp(out), "\xC4\n\f");
}

// A printout that cannot be written whole (the disk full, here the process's
// file size limit) is a failure, and the printer file keeps what it held
// before, not the start of a report.
TEST(Printer, AFailedPrintoutLeavesNothingOfItInThePrinterFile) {
  const fs::path out = qavo::test_support::temp_path("printer_full.prn");
  fs::remove(out);
  std::ofstream(out, std::ios::binary) << "earlier report\n\f";
  const std::string report(200000, 'x');
  for (const bool by_lines : {false, true}) {
    SCOPED_TRACE(by_lines ? "line by line" : "whole");
    ::rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    ::rlimit limited = before;
    limited.rlim_cur = 65536;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    Printer printer;
    printer.to_file(out.string());
    std::string error = printer.open();
    if (error.empty() && by_lines) {
      for (int i = 0; i < 2000; ++i) printer.line(report.substr(0, 99));
    } else if (error.empty()) {
      error = printer.write(report);
    }
    const std::string closing = printer.close();
    ::setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, old_handler);
    EXPECT_NE(error + closing, "") << "reported as a failure";
    const std::string kept = slurp(out);
    EXPECT_EQ(kept.substr(0, 40), "earlier report\n\f") << kept.size() << " bytes";
  }
}

// The printer file appended to may be a FIFO or a device: opened without
// waiting, a FIFO nobody reads is a message at once, one that a program
// reads gets the printout; a PDF printer file is made whole and written to
// a device the same way.
TEST(Printer, AFifoOrADeviceAsThePrinterFile) {
  const fs::path fifo = qavo::test_support::temp_path("printer.fifo");
  fs::remove(fifo);
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  Printer unread;
  unread.to_file(fifo.string());
  EXPECT_EQ(unread.open(), fifo.string() + ": no program is reading it");
  EXPECT_FALSE(unread.is_open());

  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  Printer read;
  read.to_file(fifo.string());
  ASSERT_EQ(read.open(), "");
  EXPECT_EQ(read.write("A\n"), "");
  EXPECT_EQ(read.close(), "");
  char got[8] = {};
  EXPECT_EQ(::read(reader, got, sizeof got), 2);
  ::close(reader);
  EXPECT_EQ(fs::status(fifo).type(), fs::file_type::fifo);
  fs::remove(fifo);

  // A PDF to a device: through a link whose name ends in .pdf.
  for (const bool pdf : {false, true}) {
    SCOPED_TRACE(pdf ? "PDF" : "text");
    Printer printer;
    const fs::path link = qavo::test_support::temp_path("to-null.pdf");
    fs::remove(link);
    if (pdf) fs::create_symlink("/dev/null", link);
    printer.to_file(pdf ? link.string() : "/dev/null");
    ASSERT_EQ(printer.open(), "");
    EXPECT_EQ(printer.write("A\n\f"), "");
    EXPECT_EQ(printer.close(), "");
    EXPECT_EQ(fs::status("/dev/null").type(), fs::file_type::character);
    if (pdf) {
      EXPECT_TRUE(fs::is_symlink(link));
    }
    fs::remove(link);
  }
}

TEST(Printer, CommandGetsTheBytesAndFailuresAreReported) {
  const fs::path out = qavo::test_support::temp_path("printer_cmd.prn");
  fs::remove(out);
  Printer printer;
  printer.to_command("cat > " + out.string());
  ASSERT_EQ(printer.open(), "");
  printer.line("A" + std::string(1, static_cast<char>(196)));
  EXPECT_EQ(printer.close(), "");
  EXPECT_EQ(slurp(out), "A\xC4\n");

  Printer broken;
  broken.to_file("/nonexistent/folder/out.prn");
  EXPECT_NE(broken.open(), "");
  broken.line("nothing");  // no crash with no output
  Printer failing;
  failing.to_command("exit 3");
  ASSERT_EQ(failing.open(), "");
  EXPECT_NE(failing.close(), "");
}

// A command that ends before it reads its input: the write then breaks the
// pipe, and the message is the command's status, whichever came first.
TEST(Printer, ACommandThatEndsEarlyIsNamedByItsStatus) {
  std::signal(SIGPIPE, SIG_IGN);  // as the program runs
  Printer failing;
  failing.to_command("exit 3");
  const std::string much(1 << 20, 'x');  // more than a pipe holds
  EXPECT_EQ(failing.send(much), "the print command ended with status 3");
}

std::string run(const std::string& command) {
  std::string out;
  if (FILE* p = ::popen(command.c_str(), "r")) {
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
    ::pclose(p);
  }
  return out;
}

// The PDF read back by a real reader: every sheet a page, every line where
// the printer put it, the box-drawing characters kept; printing again
// replaces the document instead of adding to it.
TEST(Printer, PdfHasOnePagePerSheetAndGivesTheLinesBack) {
  const fs::path out = qavo::test_support::temp_path("printer_test.pdf");
  fs::remove(out);
  const std::string box(1, static_cast<char>(218));
  const std::string bar(3, static_cast<char>(196));
  for (int round = 0; round < 2; ++round) {
    Printer printer;
    printer.to_file(out.string());
    ASSERT_TRUE(printer.is_pdf());
    ASSERT_EQ(printer.open(), "");
    printer.line(box + bar + " Sheet one");
    printer.line("");
    printer.line("     Path No.  Tot Pr Drop");
    printer.form_feed();
    printer.line("Sheet two" + std::string(60, ' ') + "page 2");
    printer.form_feed();
    ASSERT_EQ(printer.close(), "");
  }
  const std::string info = run("pdfinfo '" + out.string() + "'");
  const std::size_t pages = info.find("Pages:");
  ASSERT_NE(pages, std::string::npos) << info;
  EXPECT_EQ(std::stoi(info.substr(pages + 6)), 2) << info;
  // At the font's pitch the reader puts every character in its column; the
  // page's left margin is nine columns, and a form feed begins each page
  // after the first.
  std::string text = run("pdftotext -layout -fixed 6.02 '" + out.string() + "' -");
  EXPECT_EQ(std::count(text.begin(), text.end(), '\f'), 2);
  std::erase(text, '\f');
  std::istringstream lines(text);
  std::vector<std::string> got;
  for (std::string l; std::getline(lines, l);) got.push_back(l.size() > 9 ? l.substr(9) : l);
  const std::vector<std::string> want = {"\u250c\u2500\u2500\u2500 Sheet one", "",
                                         "     Path No.  Tot Pr Drop",
                                         "Sheet two" + std::string(60, ' ') + "page 2"};
  EXPECT_EQ(got, want) << text;
  if (!std::getenv("QAVO_KEEP_PDF")) fs::remove(out);
}

TEST(Printer, AWholePrintoutMakesTheSamePdfAsItsLines) {
  const fs::path by_lines = fs::temp_directory_path() / "qavo_printer_lines.pdf";
  const fs::path whole = fs::temp_directory_path() / "qavo_printer_whole.pdf";
  const std::string rule(5, static_cast<char>(196));
  {
    Printer printer;
    printer.to_file(by_lines.string());
    ASSERT_EQ(printer.open(), "");
    printer.line(rule + " one");
    printer.line("");
    printer.form_feed();
    printer.line("two");
    printer.form_feed();
    ASSERT_EQ(printer.close(), "");
  }
  {
    Printer printer;
    printer.to_file(whole.string());
    ASSERT_EQ(printer.open(), "");
    ASSERT_EQ(printer.write(rule + " one\n\n\ftwo\n\f"), "");
    ASSERT_EQ(printer.close(), "");
  }
  const std::string text = run("pdftotext -layout '" + whole.string() + "' -");
  EXPECT_EQ(text, run("pdftotext -layout '" + by_lines.string() + "' -"));
  EXPECT_EQ(std::count(text.begin(), text.end(), '\f'), 2) << text;
  EXPECT_NE(text.find("\u2500\u2500\u2500\u2500\u2500 one"), std::string::npos) << text;
  fs::remove(by_lines);
  fs::remove(whole);
}

TEST(Printer, PdfPaperAndUnwritableFolder) {
  EXPECT_EQ(paper_from_name("A4"), PaperSize::kA4);
  EXPECT_EQ(paper_from_name("letter"), PaperSize::kLetter);
  const fs::path out = qavo::test_support::temp_path("printer_a4.pdf");
  Printer printer;
  printer.to_file(out.string());
  printer.set_paper(PaperSize::kA4);
  ASSERT_EQ(printer.open(), "");
  printer.line("A4");
  ASSERT_EQ(printer.close(), "");
  EXPECT_NE(run("pdfinfo '" + out.string() + "'").find("595.28 x 841.89"), std::string::npos);
  fs::remove(out);

  Printer broken;
  broken.to_file("/nonexistent/folder/out.pdf");
  ASSERT_EQ(broken.open(), "");
  broken.line("lost");
  EXPECT_NE(broken.close(), "");
}

// Every page of two documents as a grey image at 100 dpi, compared byte for
// byte.
void expect_same_page_images(const fs::path& ours, const fs::path& theirs, std::size_t pages) {
  const fs::path images = qavo::test_support::temp_path("pdf_pages_images");
  fs::remove_all(images);
  fs::create_directories(images);
  run("pdftoppm -r 100 -gray '" + ours.string() + "' '" + (images / "ours").string() + "'");
  run("pdftoppm -r 100 -gray '" + theirs.string() + "' '" + (images / "theirs").string() + "'");
  std::size_t compared = 0;
  for (const auto& entry : fs::directory_iterator(images)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("ours", 0) != 0) continue;
    ++compared;
    const fs::path reference = images / ("theirs" + name.substr(4));
    ASSERT_TRUE(fs::exists(reference)) << name;
    EXPECT_TRUE(slurp(entry.path()) == slurp(reference)) << "page image differs: " << name;
  }
  EXPECT_EQ(compared, pages);
}

// The PDF pages against the plainest drawing of the same sheets: every run of
// characters between blanks shown by itself at its column. Both documents
// are rasterised and read back by real readers; the pages must be the same
// to the pixel and give the same text.
using Utf8Sheets = std::vector<std::vector<std::string>>;

cairo_status_t append(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

// The sheets drawn one run at a time through cairo's text call, on Letter.
std::string reference_pdf(const Utf8Sheets& sheets) {
  std::string pdf;
  cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(append, &pdf, 612.0, 792.0);
  cairo_t* cr = cairo_create(surface);
  cairo_select_font_face(cr, "DejaVu Sans Mono", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, 10.0);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_font_extents_t font{};
  cairo_font_extents(cr, &font);
  cairo_text_extents_t cell{};
  cairo_text_extents(cr, "M", &cell);
  const std::size_t lines_per_page = (792 - 72) / 11;
  for (const auto& sheet : sheets) {
    std::size_t start = 0;
    do {
      const std::size_t end = std::min(sheet.size(), start + lines_per_page);
      for (std::size_t i = start; i < end; ++i) {
        const std::string& line = sheet[i];
        const double baseline = 36.0 + font.ascent + static_cast<double>(i - start) * 11.0;
        std::size_t column = 0;
        for (std::size_t k = 0; k < line.size();) {
          if (line[k] == ' ') {
            ++column;
            ++k;
            continue;
          }
          const std::size_t run_start = k;
          const std::size_t run_column = column;
          while (k < line.size() && line[k] != ' ') {
            if ((static_cast<unsigned char>(line[k]) & 0xC0) != 0x80) ++column;
            ++k;
          }
          cairo_move_to(cr, static_cast<double>(9 + run_column) * cell.x_advance, baseline);
          cairo_show_text(cr, line.substr(run_start, k - run_start).c_str());
        }
      }
      cairo_show_page(cr);
      start = end;
    } while (start < sheet.size());
  }
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  return pdf;
}

// A printed job's sheets (UTF-8, form feeds between sheets) and sheets that
// try the edges: runs at the margin and past 80 columns, one blank between
// runs, characters of two and three bytes side by side, a sheet longer than
// the paper, an empty sheet.
Utf8Sheets test_sheets() {
  Utf8Sheets sheets(1);
  std::istringstream printed(
      slurp(fs::path(QAVO_SOURCE_DIR) / "tests/scenarios/golden/print_report.prn"));
  for (std::string line; std::getline(printed, line);) {
    while (!line.empty() && line.front() == '\f') {
      sheets.emplace_back();
      line.erase(0, 1);
    }
    sheets.back().push_back(line);
  }
  sheets.push_back({"edge", " a b  c   d",
                    "\xC3\xA9t\xC3\xA9 \xE2\x95\x94\xE2\x95\x90\xE2\x95\x97x",
                    std::string(100, '=') + " 100", "",
                    "   \xC2\xB0"
                    "F 1/2\xC2\xBD"});
  std::vector<std::string> long_sheet;
  for (int i = 0; i < 80; ++i)
    long_sheet.push_back("line " + std::to_string(i) +
                         std::string(static_cast<std::size_t>(i % 7), ' ') + "end");
  sheets.push_back(long_sheet);
  sheets.emplace_back();
  return sheets;
}

TEST(PdfPages, PagesAndTextAreThoseOfDrawingEachRunByItself) {
  const Utf8Sheets sheets = test_sheets();
  ASSERT_GT(sheets.size(), 3u) << "the printed job's sheets were not read";
  std::string pdf;
  ASSERT_EQ(render_pdf(sheets, PaperSize::kLetter, pdf), "");
  const fs::path ours = qavo::test_support::temp_path("pdf_pages_ours.pdf");
  const fs::path theirs = qavo::test_support::temp_path("pdf_pages_reference.pdf");
  std::ofstream(ours, std::ios::binary) << pdf;
  std::ofstream(theirs, std::ios::binary) << reference_pdf(sheets);

  const std::string info = run("pdfinfo '" + ours.string() + "'");
  EXPECT_NE(info.find("Pages:           " + std::to_string(sheets.size() + 1)), std::string::npos)
      << "one page a sheet, two for the long one: " << info;
  EXPECT_EQ(run("pdfinfo '" + theirs.string() + "' | grep Pages"),
            run("pdfinfo '" + ours.string() + "' | grep Pages"));
  for (const char* options : {"-layout", "-layout -fixed 6.02", "-raw"}) {
    const std::string text =
        run(std::string("pdftotext ") + options + " '" + ours.string() + "' -");
    EXPECT_NE(text.find("AIR DUCT DESIGN"), std::string::npos);
    EXPECT_EQ(text, run(std::string("pdftotext ") + options + " '" + theirs.string() + "' -"))
        << options;
  }
  expect_same_page_images(ours, theirs, sheets.size() + 1);
}

// The printer's own way from CP437 to the page, without UTF-8 on the way:
// every byte a sheet can hold, in lines of 32 and between blanks, makes the
// page and the text its Unicode character makes.
TEST(PdfPages, EveryByteOfAPrintedSheetIsItsCharacter) {
  std::string printout;
  Utf8Sheets sheets(1);
  for (int first = 0; first < 256; first += 32) {
    std::string line;
    for (int b = first; b < first + 32; ++b) {
      if (b == '\n' || b == '\f') continue;
      line += static_cast<char>(b);
      if (b % 8 == 7) line += ' ';
    }
    printout += line + "\n";
    sheets.back().push_back(cp437_to_utf8(line));
  }
  printout += "\f";
  printout += static_cast<char>(201) + std::string(3, static_cast<char>(205)) + " two\n";
  sheets.push_back({"\u2554\u2550\u2550\u2550 two"});
  const fs::path printed = qavo::test_support::temp_path("every_byte_printed.pdf");
  Printer printer;
  printer.to_file(printed.string());
  ASSERT_EQ(printer.send(printout), "");
  std::string pdf;
  ASSERT_EQ(render_pdf(sheets, PaperSize::kLetter, pdf), "");
  const fs::path drawn = qavo::test_support::temp_path("every_byte_drawn.pdf");
  std::ofstream(drawn, std::ios::binary) << pdf;
  for (const char* options : {"-layout", "-raw"}) {
    const std::string text =
        run(std::string("pdftotext ") + options + " '" + printed.string() + "' -");
    EXPECT_NE(text.find("\u263A\u263B"), std::string::npos) << text;
    EXPECT_EQ(text, run(std::string("pdftotext ") + options + " '" + drawn.string() + "' -"))
        << options;
  }
  expect_same_page_images(printed, drawn, 2);
}

// A diamond is left open for the fill to close, which writes two numbers
// fewer a mark; the pixels are those of the closed outline, at every size
// and offset a drawing gives marks.
TEST(PdfPages, MarksLeftOpenForTheFillAreTheClosedOutlines) {
  VectorPage page;
  const MarkShape shapes[] = {MarkShape::kDiamond, MarkShape::kDisc, MarkShape::kSquare};
  for (int i = 0; i < 300; ++i) {
    VectorMark mark;
    mark.x = 20 + (i % 30) * 25.37 + (i % 7) * 0.125;
    mark.y = 30 + (i / 30) * 55.3 + (i % 5) * 0.3;
    mark.size = 1.5 + (i % 9) * 0.85;
    mark.shape = shapes[i % 3];
    mark.colour = {(i % 4) * 0.25, 0.08, 0.7 - (i % 3) * 0.2};
    page.marks.push_back(mark);
  }
  std::string pdf;
  ASSERT_EQ(render_vector_pdf({page}, pdf), "");
  const fs::path ours = qavo::test_support::temp_path("marks_open.pdf");
  std::ofstream(ours, std::ios::binary) << pdf;

  std::string closed;
  cairo_surface_t* surface =
      cairo_pdf_surface_create_for_stream(append, &closed, page.width, page.height);
  cairo_t* cr = cairo_create(surface);
  for (const VectorMark& m : page.marks) {
    cairo_set_source_rgb(cr, m.colour.r, m.colour.g, m.colour.b);
    const double h = m.size / 2;
    if (m.shape == MarkShape::kDiamond) {
      cairo_move_to(cr, m.x, m.y - h);
      cairo_line_to(cr, m.x + h, m.y);
      cairo_line_to(cr, m.x, m.y + h);
      cairo_line_to(cr, m.x - h, m.y);
      cairo_close_path(cr);
    } else if (m.shape == MarkShape::kDisc) {
      cairo_new_sub_path(cr);
      cairo_arc(cr, m.x, m.y, h, 0, 6.283185307179586);
    } else {
      cairo_rectangle(cr, m.x - h, m.y - h, m.size, m.size);
    }
    cairo_fill(cr);
  }
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  const fs::path theirs = qavo::test_support::temp_path("marks_closed.pdf");
  std::ofstream(theirs, std::ios::binary) << closed;
  expect_same_page_images(ours, theirs, 1);
}

}  // namespace
}  // namespace qavo::platform
