// INPUTS: the one routine through which the program reads the keyboard and
// shows its short texts and pop-up messages.
#pragma once

#include <string>

#include "shell/context.h"

namespace qavo::shell {

// Operation codes (SZ).
enum InputsOperation : int {
  kReadKey = 2,
  kShowText = 3,
  kShowField = 4,
  kClearScreen = 5,
  kMessage = 6,
  kWorkingNote = 7,
  kYesNo = 9,
  kFieldInput = 10,
  kShowCentred = 11,
  kPressKey = 12,
};

// Type codes of the type list.
inline constexpr int kTypeText = 0;
inline constexpr int kTypePrompt = 1;
inline constexpr int kTypeNumeric = 4;

// One field request: what a caller describes before each call and reads back
// after it. The descriptor lists hold an entry per form item (see forms.h).
struct FieldRequest {
  int SZ = kFieldInput;
  int Item = 1;
  int Row = 1;
  int Col = 1;  // 0 = centre; operations 3, 4, 10 and 12 write back the column used
  int MessageRow = 23;
  std::string Widths = " 1";
  std::string Types = " 0";
  std::string Ranges = "    ,    ";
  std::string NoBlankItems;
  std::string Value;
  std::string Message;
  // The caller's column and row lists (not read by INPUTS; kept with the
  // request so that pop-up boxes save and restore them with it).
  std::string Columns;
  std::string Rows;

  // Results.
  int CharCount = 0;
  float MinValue = 0;
  float MaxValue = 0;
  int FKeyLine = 0;
};

// Runs one operation. KeyNo and FKey are left in the context.
void INPUTS(SharedContext& ctx, FieldRequest& request);

// Shorthands used throughout the program.
// A pop-up message on the request's message row, acknowledged with any key.
void show_message(SharedContext& ctx, FieldRequest& request, const std::string& message);
// A field input of item `item` at (row, col) with a preset value; returns the value.
std::string field_input(SharedContext& ctx, FieldRequest& request, int item, int row, int col,
                        const std::string& value);
// A yes/no question at (row, col) with a preset answer; returns "Y" or "N"
// (KeyNo 5 when escaped).
std::string yes_no(SharedContext& ctx, FieldRequest& request, int row, int col,
                   const std::string& preset);

// Waits for a key, showing the screen.
platform::Key read_key(SharedContext& ctx);

}  // namespace qavo::shell
