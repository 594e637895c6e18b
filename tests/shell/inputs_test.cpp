#include "shell/inputs.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "base/numbers.h"
#include "shell/forms.h"
#include "shell/screen_ops.h"
#include "shell_fixture.h"

namespace qavo::shell {
namespace {

using testing::ScriptedMachine;

struct FieldCase {
  const char* name;
  const char* widths;
  const char* types;
  const char* ranges;
  int item;
  const char* value;
  const char* keys;
  const char* expected_value;
  int expected_key_no;
  int expected_item;
};

// Items: 1 text (8), 2 numeric (3), 3 numeric (5), 4 text (6), 5 review prompt (1).
constexpr const char* kWidths = " 8/ 3/ 5/ 6/ 1";
constexpr const char* kTypes = " 0/ 4/ 4/ 0/ 1";
constexpr const char* kRanges = "    ,    /   0, 2e4/    ,    /    ,    /   1,   4";

const FieldCase kFieldCases[] = {
    {"LeadingZerosDisappear", kWidths, kTypes, kRanges, 2, "", "007{Enter}", "  7", kKeyEnter, 2},
    {"TrailingPointDisappears", kWidths, kTypes, kRanges, 3, "", "12.{Enter}", "   12", kKeyEnter, 3},
    {"LonePointIsZero", kWidths, kTypes, kRanges, 3, "", ".{Enter}", "    0", kKeyEnter, 3},
    {"SecondPointRefused", kWidths, kTypes, kRanges, 3, "", "1..5{Enter}", "  1.5", kKeyEnter, 3},
    {"PointAgainAfterBackspace", kWidths, kTypes, kRanges, 3, "", "1.{BS}2.5{Enter}", " 12.5",
     kKeyEnter, 3},
    {"SignsRefusedInNumbers", kWidths, kTypes, kRanges, 3, "", "-+4{Enter}", "    4", kKeyEnter, 3},
    {"FullFieldTakesOnlyEnterAndBackspace", kWidths, kTypes, kRanges, 2, "", "123{Esc}{Up}{Del}{F3}4{Enter}",
     "123", kKeyEnter, 2},
    {"BackspaceInAFullField", kWidths, kTypes, kRanges, 2, "", "123{BS}9{Enter}", "129", kKeyEnter, 2},
    {"EnterKeepsOldText", kWidths, kTypes, kRanges, 1, "ab", "{Enter}", "      ab", kKeyEnter, 1},
    {"EnterRenormalisesOldNumber", kWidths, kTypes, kRanges, 3, "007.50", "{Enter}", "  7.5",
     kKeyEnter, 3},
    {"BlankNumberBecomesZero", kWidths, kTypes, kRanges, 3, "     ", "{Enter}", "    0", kKeyEnter, 3},
    {"TextStartingWithBlankIsDropped", kWidths, kTypes, kRanges, 1, "old", " new{Enter}", "     old",
     kKeyEnter, 1},
    {"DelThenEnterEmptiesText", kWidths, kTypes, kRanges, 1, "old", "{Del}{Enter}", "        ",
     kKeyEnter, 1},
    {"TextIsRightJustified", kWidths, kTypes, kRanges, 4, "", "abc{Enter}", "   abc", kKeyEnter, 4},
    {"TabInsertsBlanks", kWidths, kTypes, kRanges, 1, "", "a{Tab}{Enter}", "a       ", kKeyEnter, 1},
    {"TabStopsAtTheFieldEnd", kWidths, kTypes, kRanges, 4, "", "ab{Tab}{Enter}", "ab    ", kKeyEnter, 4},
    // In a wide field a Tab is eight blanks, the last one only what is left.
    {"TabInAWideFieldIsEightBlanks", "30", " 0", "    ,    ", 1, "", "a{Tab}{Tab}b{Enter}",
     "            a                b", kKeyEnter, 1},
    {"TabsFillAWideFieldToItsEnd", "30", " 0", "    ,    ", 1, "", "a{Tab}{Tab}{Tab}{Tab}b{Enter}",
     "a                             ", kKeyEnter, 1},
    {"EscapeKeepsOldValue", kWidths, kTypes, kRanges, 3, "12", "99{Esc}", "   12", kKeyEscape, 3},
    {"DelThenEscapeKeepsOldValue", kWidths, kTypes, kRanges, 3, "12", "{Del}{Esc}", "   12",
     kKeyEscape, 3},
    {"DelThenEscapeKeepsOldText", kWidths, kTypes, kRanges, 1, "old", "{Del}x{BS}{Esc}",
     "     old", kKeyEscape, 1},
    {"UpOnItemOneStays", kWidths, kTypes, kRanges, 1, "x", "{Up}", "       x", kKeyUp, 1},
    {"UpMovesBack", kWidths, kTypes, kRanges, 3, "", "{Up}", "     ", kKeyUp, 2},
    {"DownMoves", kWidths, kTypes, kRanges, 2, "", "{Down}", "   ", kKeyDown, 3},
    {"DownOnLastDataItemStays", kWidths, kTypes, kRanges, 4, "", "{Down}", "      ", kKeyDown, 4},
    {"UpRefusedAfterTyping", kWidths, kTypes, kRanges, 3, "", "5{Up}{Enter}", "    5", kKeyEnter, 3},
    {"RightArrowDoesNothing", kWidths, kTypes, kRanges, 3, "", "5{Right}6{Enter}", "   56",
     kKeyEnter, 3},
    {"RefusedExtendedKeysIgnored", kWidths, kTypes, kRanges, 3, "", "{Home}{PgUp}{F8}7{Enter}",
     "    7", kKeyEnter, 3},
    {"OutOfRangeRestartsWithOldValue", " 3", " 4", "   1, 100", 1, "5", "999{Enter}{Enter}{Enter}",
     "  5", kKeyEnter, 1},
    {"PromptAcceptsLetter", kWidths, kTypes, kRanges, 5, "A", "a{Enter}", "A", kKeyEnter, 5},
    {"PromptEnterAloneAccepts", kWidths, kTypes, kRanges, 5, "A", "{Enter}", "A", kKeyEnter, 5},
    {"PromptItemNumber", kWidths, kTypes, kRanges, 5, "A", "3{Enter}", "3", kKeyEnter, 5},
    {"PromptZeroOutOfRange", kWidths, kTypes, kRanges, 5, "A", "0{Enter}x{Enter}", "A", kKeyEnter, 5},
    {"PromptAboveItemCountOutOfRange", kWidths, kTypes, kRanges, 5, "A", "5{Enter}x{Enter}", "A",
     kKeyEnter, 5},
    {"PromptRefusesOtherLetters", kWidths, kTypes, kRanges, 5, "A", "b2{Enter}", "2", kKeyEnter, 5},
    {"WidePromptPreset", " 2", " 1", "   1,  11", 1, " A", "{Enter}", " A", kKeyEnter, 1},
    {"WidePromptNumber", " 2", " 1", "   1,  11", 1, " A", "11{Enter}", "11", kKeyEnter, 1},
    // Only a result ending in A is let through the range: "A" and a blank is not.
    {"PromptLetterThenBlankOutOfRange", " 2", " 1", "   1,  11", 1, " A", "A{Tab}{Enter}x{Enter}",
     " A", kKeyEnter, 1},
};

// Failures name the case, not its bytes.
void PrintTo(const FieldCase& c, std::ostream* os) { *os << c.name; }

class FieldInputTable : public ::testing::TestWithParam<FieldCase> {};

TEST_P(FieldInputTable, KeysGiveValueKeyAndItem) {
  const FieldCase& c = GetParam();
  ScriptedMachine m(c.keys);
  SharedContext& ctx = *m.ctx;
  ctx.KeySet = ctx.KeySetFull;
  FieldRequest request;
  request.Widths = c.widths;
  request.Types = c.types;
  request.Ranges = c.ranges;
  field_input(ctx, request, c.item, 10, 20, c.value);
  EXPECT_EQ(request.Value, c.expected_value);
  EXPECT_EQ(ctx.KeyNo, c.expected_key_no);
  EXPECT_EQ(request.Item, c.expected_item);
  EXPECT_EQ(ctx.FKey, 0);
  EXPECT_EQ(m.keys.keys_left(), 0u) << "the field ended before its keys were used";
}

INSTANTIATE_TEST_SUITE_P(Inputs, FieldInputTable, ::testing::ValuesIn(kFieldCases),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

// The text of screen row r from column c for n columns.
std::string row_text(const platform::Screen& screen, int r, int c, int n) {
  return screen.row_text(r).substr(static_cast<std::size_t>(c - 1), static_cast<std::size_t>(n));
}

// A character that does not fit a full field is refused with the bell and a
// note on the message row of how much the field holds; the field keeps what
// it held, and the next key takes the note away. Every width, both kinds.
TEST(Inputs, AFullFieldRefusesACharacterWithTheBellAndANote) {
  for (const int type : {kTypeText, kTypeNumeric})
    for (const int w : {1, 2, 3, 4, 5, 6, 7, 12, 30}) {
      if (type == kTypeNumeric && w > 7) continue;  // seven significant digits
      SCOPED_TRACE(::testing::Message() << "type " << type << ", width " << w);
      const std::string held(static_cast<std::size_t>(w), type == kTypeText ? 'x' : '1');
      ScriptedMachine m(held + "8{Snap}{Right}{Snap}{Enter}");
      SharedContext& ctx = *m.ctx;
      ctx.KeySet = ctx.KeySetFull;
      print_at(ctx, 23, 3, "Act.Fr.Rt.=.36   V.Pr.=.22   M.Pr.Dr.=.17   Path Pr.Dr.=.17");
      const std::string row_before = ctx.screen().row_text(23);
      FieldRequest request;
      request.Widths = (w < 10 ? " " : "") + std::to_string(w);
      request.Types = " " + std::to_string(type);
      request.Ranges = "    ,    ";
      request.MessageRow = 23;
      field_input(ctx, request, 1, 12, 40, "");
      EXPECT_EQ(request.Value, held) << "the refused character never reaches the value";
      EXPECT_EQ(m.keys.bells(), 1);
      ASSERT_EQ(m.keys.snapshots().size(), 2u);
      const platform::Screen& refused = m.keys.snapshots()[0];
      const std::string note = std::string("at most ") + std::to_string(w) +
                               (w == 1 ? " character" : " characters") +
                               (type == kTypeNumeric ? " - type .05 for 0.05" : "");
      EXPECT_EQ(base::trim(refused.row_text(23).substr(1, 78)), note) << "alone on the message row";
      EXPECT_EQ(row_text(refused, 12, 40, w), held) << "the field as it was";
      EXPECT_EQ(refused.cursor_row(), 12);
      EXPECT_EQ(refused.cursor_col(), 40 + w);
      EXPECT_EQ(m.keys.snapshots()[1].row_text(23), row_before) << "the next key clears it";
    }
}

// A 0 before the decimal point takes no place in a number field, so the
// values that did not fit before now do; a text field keeps its zeros.
TEST(Inputs, ALeadingZeroBeforeThePointTakesNoPlace) {
  const struct {
    int width, type;
    const char* keys;
    const char* value;
    int bells;
  } rows[] = {
      {3, kTypeNumeric, "0.25", ".25", 0},     {3, kTypeNumeric, "0.05", ".05", 0},
      {4, kTypeNumeric, "0.095", ".095", 0},   {4, kTypeNumeric, "00.5", ".5", 0},
      {3, kTypeNumeric, ".003", ".00", 1},     {3, kTypeNumeric, "0.003", ".00", 1},
      {1, kTypeNumeric, "0.", ".", 0},         {5, kTypeNumeric, "10.05", "10.05", 0},
      {5, kTypeNumeric, "0.0.5", ".05", 1},    {2, kTypePrompt, "0.", ".", 0},
      {6, kTypeNumeric, "0.0005", ".0005", 0}, {4, kTypeText, "0.05", "0.05", 0},
      {3, kTypeText, "0.05", "0.0", 1},        {3, kTypeNumeric, "1.25", "1.2", 1},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(::testing::Message() << r.keys << " in width " << r.width << ", type " << r.type);
    ScriptedMachine m(std::string(r.keys) + "{Snap}");
    SharedContext& ctx = *m.ctx;
    ctx.KeySet = ctx.KeySetFull;
    FieldRequest request;
    request.Widths = " " + std::to_string(r.width);
    request.Types = " " + std::to_string(r.type);
    request.Ranges = "    ,    ";
    request.MessageRow = 23;
    EXPECT_THROW(field_input(ctx, request, 1, 12, 40, ""), platform::PowerOff);
    ASSERT_EQ(m.keys.snapshots().size(), 1u);
    const std::string field = row_text(m.keys.snapshots()[0], 12, 40, r.width);
    EXPECT_EQ(base::trim(field), r.value);
    EXPECT_EQ(m.keys.bells(), r.bells);
  }
}

// Characters a field never takes sound the bell too, without a note: the
// field shows what they are not.
TEST(Inputs, RefusedCharactersSoundTheBell) {
  ScriptedMachine m("a-1..5{Enter}");
  SharedContext& ctx = *m.ctx;
  ctx.KeySet = ctx.KeySetFull;
  FieldRequest request;
  request.Widths = " 5";
  request.Types = " 4";
  request.Ranges = "    ,    ";
  request.MessageRow = 23;
  field_input(ctx, request, 1, 12, 40, "");
  EXPECT_EQ(request.Value, "  1.5");
  EXPECT_EQ(m.keys.bells(), 3);
  EXPECT_EQ(base::trim(ctx.screen().row_text(23)), "") << "no note for these";
}

TEST(Inputs, RangesWithBlankAndExponentLimits) {
  for (const auto& [ranges, typed, accepted] :
       std::vector<std::tuple<std::string, std::string, bool>>{
           {"    ,    ", "99999", true},
           {"   0, 2e4", "20000", true},
           {"   0, 2e4", "20001", false},
           {"   0, 2e4", "0", true},
           {" .01,9.99", ".005", false},
           {" .01,9.99", ".01", true}}) {
    ScriptedMachine m(typed + "{Enter}" + (accepted ? "" : "{Enter}{Esc}"));
    FieldRequest request;
    request.Widths = " 5";
    request.Types = " 4";
    request.Ranges = ranges;
    m.ctx->KeySet = m.ctx->KeySetFull;
    field_input(*m.ctx, request, 1, 5, 5, "");
    EXPECT_EQ(m.ctx->KeyNo, accepted ? kKeyEnter : kKeyEscape) << ranges << " " << typed;
  }
}

TEST(Inputs, OutOfRangeShowsItsMessageOnTheMessageRow) {
  ScriptedMachine m("9{Enter}{Snap}x{Esc}");
  FieldRequest request;
  request.Widths = " 1";
  request.Types = " 4";
  request.Ranges = "   1,   5";
  request.MessageRow = 21;
  m.ctx->KeySet = m.ctx->KeySetMenu;
  field_input(*m.ctx, request, 1, 16, 45, " ");
  ASSERT_EQ(m.keys.snapshots().size(), 1u);
  const platform::Screen& shown = m.keys.snapshots()[0];
  EXPECT_EQ(shown.row_text(21).substr(25, 28), "out of range (press any key)");
  EXPECT_EQ(shown.at(21, 26).attr, m.ctx->AttrInput);
  // The message row is given back as it was once the message is acknowledged.
  EXPECT_EQ(m.machine.screen.row_text(21), std::string(80, ' '));
}

TEST(Inputs, NoBlankTextItemsRefuseBlankResults) {
  ScriptedMachine m("00.-{Enter}{Snap}x{Esc}");
  FieldRequest request;
  request.Widths = " 6/ 1";
  request.Types = " 0/ 1";
  request.Ranges = "    ,    /   1,   1";
  request.NoBlankItems = " 1";
  request.MessageRow = 20;
  m.ctx->KeySet = m.ctx->KeySetFull;
  field_input(*m.ctx, request, 1, 5, 5, "");
  ASSERT_EQ(m.keys.snapshots().size(), 1u);
  EXPECT_NE(m.keys.snapshots()[0].row_text(20).find("cannot be left blank"), std::string::npos);
  EXPECT_EQ(m.ctx->KeyNo, kKeyEscape);
}

TEST(Inputs, FunctionKeysReturnTheirCodeWhenTheKeySetHasThem) {
  struct Row {
    std::string key;
    bool full_set;
    bool f2_on;
    int fkey;
  };
  for (const Row& row : std::vector<Row>{{"{F3}", true, false, 3},
                                         {"{F4}", true, false, 4},
                                         {"{F5}", true, false, 5},
                                         {"{F6}", true, false, 6},
                                         {"{F2}", true, true, 2},
                                         {"{F2}", true, false, 0},
                                         {"{F3}", false, false, 0}}) {
    ScriptedMachine m("1" + row.key + (row.fkey == 0 ? "{Enter}" : ""));
    SharedContext& ctx = *m.ctx;
    ctx.KeySet = row.full_set ? ctx.KeySetFull : ctx.KeySetNoChange;
    if (row.f2_on) ctx.KeySet[6] = '<';
    FieldRequest request;
    request.Widths = " 4";
    request.Types = " 4";
    field_input(ctx, request, 1, 5, 5, "  12");
    EXPECT_EQ(ctx.FKey, row.fkey) << row.key;
    if (row.fkey != 0) {
      EXPECT_EQ(request.Value, "  12") << "a function key leaves the value as it was";
    }
  }
}

TEST(Inputs, MessageHoldsScanCodeOrBlanksAfterwards) {
  ScriptedMachine m("{Home}5{Enter}");
  FieldRequest request;
  request.Widths = " 3";
  request.Types = " 4";
  m.ctx->KeySet = m.ctx->KeySetFull;
  field_input(*m.ctx, request, 1, 5, 5, "");
  EXPECT_EQ(request.Message, "   ");
  ScriptedMachine e("{Up}");
  e.ctx->KeySet = e.ctx->KeySetFull;
  field_input(*e.ctx, request, 1, 5, 5, "");
  EXPECT_EQ(request.Message, "H");
}

TEST(Inputs, YesNoTurnsLowerCaseUpAndInsistsOnYOrN) {
  ScriptedMachine m("y{Enter}");
  FieldRequest request;
  request.Widths = " 3/ 4";
  EXPECT_EQ(yes_no(*m.ctx, request, 20, 49, "N"), "Y");
  EXPECT_EQ(request.Widths, " 3/ 4") << "the caller's lists are given back";

  ScriptedMachine blank("{Del}{Enter}{Snap}xn{Enter}");
  blank.ctx->KeySet = blank.ctx->KeySetFull;
  FieldRequest r2;
  r2.MessageRow = 22;
  EXPECT_EQ(yes_no(*blank.ctx, r2, 20, 49, "N"), "N");
  ASSERT_EQ(blank.keys.snapshots().size(), 1u);
  EXPECT_NE(blank.keys.snapshots()[0].row_text(22).find("Y or N"), std::string::npos);

  ScriptedMachine escaped("{Esc}");
  FieldRequest r3;
  EXPECT_EQ(yes_no(*escaped.ctx, r3, 20, 49, "Y"), "Y");
  EXPECT_EQ(escaped.ctx->KeyNo, kKeyEscape);
}

TEST(Inputs, FieldShowsInInputColoursThenHighlight) {
  ScriptedMachine m("4{Snap}{Enter}");
  FieldRequest request;
  request.Widths = " 3";
  request.Types = " 4";
  field_input(*m.ctx, request, 1, 12, 61, " 94");
  const platform::Screen& editing = m.keys.snapshots().at(0);
  EXPECT_EQ(editing.row_text(12).substr(60, 3), "4  ");
  EXPECT_EQ(editing.at(12, 61).attr, m.ctx->AttrInput);
  EXPECT_EQ(editing.cursor_col(), 62);
  EXPECT_TRUE(editing.cursor_visible());
  EXPECT_EQ(m.machine.screen.row_text(12).substr(60, 3), "  4");
  EXPECT_EQ(m.machine.screen.at(12, 63).attr, m.ctx->AttrHighlight);
  EXPECT_EQ(m.ctx->Attr, m.ctx->AttrNormal);
}

TEST(Inputs, AFieldOpensWithItsValueRightJustifiedAcrossItsWidth) {
  // The form display drew each value right-justified; the field opens on the
  // raw, narrower text and must cover the whole field with it.
  struct Case {
    const char* name;
    const char* widths;
    const char* types;
    const char* ranges;
    const char* drawn;  // what the form display left in the field
    const char* value;  // the text the field opens with
    const char* keys;   // up to the snapshot
    const char* shown;
  };
  const Case cases[] = {
      {"dry bulb", " 3", " 4", "   0, 120", " 94", "94", "{Snap}{Esc}", " 94"},
      {"altitude", " 5", " 4", "   0, 2e4", "    0", "0", "{Snap}{Esc}", "    0"},
      {"after a refused 121", " 3", " 4", "   0, 120", " 94", "94", "121{Enter}x{Snap}{Esc}", " 94"},
      {"empty text shows its bar", " 8", " 0", "    ,    ", "old text", "", "{Snap}{Esc}",
       "        "},
      {"after Del", " 5", " 4", "    ,    ", "   12", "12", "{Del}{Snap}{Esc}", "     "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedMachine m(c.keys);
    SharedContext& ctx = *m.ctx;
    ctx.KeySet = ctx.KeySetFull;
    const int width = static_cast<int>(std::string(c.drawn).size());
    print_attr(ctx, 12, 61, c.drawn, ctx.AttrHighlight);
    FieldRequest request;
    request.MessageRow = 23;
    request.Widths = c.widths;
    request.Types = c.types;
    request.Ranges = c.ranges;
    field_input(ctx, request, 1, 12, 61, c.value);
    const platform::Screen& open = m.keys.snapshots().at(0);
    EXPECT_EQ(testing::text_at(open, 12, 61, width), c.shown);
    for (int col = 61; col < 61 + width; ++col) EXPECT_EQ(open.at(12, col).attr, ctx.AttrInput) << col;
    // Escape leaves it showing the value it keeps.
    EXPECT_EQ(testing::text_at(m.machine.screen, 12, 61, width),
              base::right_justify(c.value, width));
  }
}

TEST(Inputs, AcceptingAnUntouchedPromptLeavesNothingBesideIt) {
  ScriptedMachine m("{Enter}");
  FieldRequest request;
  request.Widths = " 1";
  request.Types = " 1";
  request.Ranges = "   1,   6";
  field_input(*m.ctx, request, 1, 18, 59, "A");
  EXPECT_EQ(testing::text_at(m.machine.screen, 18, 59, 2), "A ");
}

TEST(Inputs, CharactersOutsideTheAcceptedRangeAreRefused) {
  ScriptedMachine m("a{{|b{Enter}");
  m.ctx->HighChar = 'z';
  FieldRequest request;
  request.Widths = " 4";
  request.Types = " 0";
  field_input(*m.ctx, request, 1, 5, 5, "");
  EXPECT_EQ(request.Value, "  ab");
}

TEST(Inputs, ReadOneKeyClassifiesIt) {
  ScriptedMachine m("{Esc}{F1}q");
  FieldRequest request;
  request.SZ = kReadKey;
  m.ctx->KeySet = m.ctx->KeySetFull;
  for (int expected : {kKeyEscape, kKeyF1, kKeyCharacter}) {
    INPUTS(*m.ctx, request);
    EXPECT_EQ(m.ctx->KeyNo, expected);
  }
}

TEST(Inputs, CentredTextsAndBadOperations) {
  ScriptedMachine m("x");
  FieldRequest request;
  request.SZ = kShowText;
  request.Row = 4;
  request.Col = 0;
  request.Value = std::string(45, '*');
  INPUTS(*m.ctx, request);
  EXPECT_EQ(request.Col, 17) << "show text truncates the centre column and writes it back";
  request.SZ = kShowCentred;
  request.Row = 5;
  request.Col = 3;
  INPUTS(*m.ctx, request);
  EXPECT_EQ(m.machine.screen.row_text(5).substr(17, 45), std::string(45, '*'));
  EXPECT_EQ(request.Col, 3);
  request.SZ = 8;
  request.MessageRow = 23;
  INPUTS(*m.ctx, request);  // shows its message and waits for the one key
  EXPECT_EQ(m.keys.keys_left(), 0u);
}

TEST(Forms, DescriptorEntries) {
  EXPECT_EQ(list_entry("30/10/ 8/ 3/ 8/24/29/24/20/ 3/ 9/ 2", 3), 8);
  EXPECT_EQ(list_entry("09/10/11", 1), 9);
  EXPECT_EQ(data_item_count("30/10/ 8/ 3/ 8/24/29/24/20/ 3/ 9/ 2"), 11);
  EXPECT_EQ(data_item_count(" 1/ 1/ 3/ 3/ 5/ 1/ 1"), 6);
  const std::string ranges = "    ,    /   1,   5/   0, 120/   0, 120/   0, 2e4/   1,   2/   1,   6";
  EXPECT_EQ(range_count(ranges), 7);
  EXPECT_FLOAT_EQ(range_max(ranges, 5), 20000.0f);
  EXPECT_FLOAT_EQ(range_min(ranges, 2), 1.0f);
  EXPECT_FLOAT_EQ(range_max(ranges, 1), 0.0f);
  EXPECT_FLOAT_EQ(range_max(ranges, 7), 6.0f);
  // Entries of digits and blanks are read without val(); every other entry
  // (a point, a sign, an exponent, a tab) as val() reads it.
  const char* entries[] = {"  ",  " 0", "07", "99",  "1 ", " 1", "  12", "9999", " 1 2", "1e3",
                           " .5", "-3", "+4", "\t7", "2/", "/2", " 2e",  "1.25", "-.5 ", "x1"};
  for (const char* entry : entries) {
    const std::string e = entry;
    const std::string list = "xx/" + e.substr(0, 2) + "/";
    EXPECT_EQ(list_entry(list, 2), static_cast<int>(base::val(e.substr(0, 2)))) << e;
    const std::string range =
        "    ,    /" + (e + "    ").substr(0, 4) + "," + (e + "    ").substr(0, 4);
    EXPECT_FLOAT_EQ(range_min(range, 2), base::val((e + "    ").substr(0, 4))) << e;
    EXPECT_FLOAT_EQ(range_max(range, 2), base::val((e + "    ").substr(0, 4))) << e;
  }
  EXPECT_EQ(list_entry(" 5", 2), 0) << "past the list's end";
  EXPECT_EQ(list_entry(" 5/ 6", 2), 6) << "the last entry, without its slash";
  // A value as its field shows it: leading blanks gone, cut to the width,
  // right-justified; nothing at all in no width.
  for (const auto& [value, width, shown] :
       std::vector<std::tuple<std::string, int, std::string>>{{"12", 5, "   12"},
                                                              {"   12", 5, "   12"},
                                                              {"  1 2 ", 4, "1 2 "},
                                                              {"123456", 4, "1234"},
                                                              {"", 3, "   "},
                                                              {"    ", 2, "  "},
                                                              {"abc", 0, ""},
                                                              {"abc", -2, ""},
                                                              {" x", 1, "x"}}) {
    EXPECT_EQ(field_text(value, width), shown) << "\"" << value << "\" in " << width;
  }
  EXPECT_TRUE(in_no_blank_list("10/ 3/99", 99));
  EXPECT_TRUE(in_no_blank_list("10/ 3/99", 3));
  EXPECT_FALSE(in_no_blank_list("10/ 3/99", 30));
  EXPECT_FALSE(in_no_blank_list("10/ 3/99", 1)) << "the 1 of 10 is no item 1";
  EXPECT_TRUE(in_no_blank_list(" 1/ 2/ 3/ 4/  / 6/ 7", 6));
  EXPECT_FALSE(in_no_blank_list(" 1/ 2/ 3/ 4/  / 6/ 7", 5));
  EXPECT_TRUE(in_no_blank_list("11", 11));
}

}  // namespace
}  // namespace qavo::shell
