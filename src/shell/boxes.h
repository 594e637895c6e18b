// The pop-up boxes of section entry and fitting entry: opening one keeps the
// field request being edited and the screen under the box; closing gives both
// back, so the form goes on exactly where it was.
#pragma once

#include <string>

#include "shell/context.h"
#include "shell/inputs.h"

namespace qavo::shell {

enum class Box {
  kFirstLevel,    // rows 8-22 x columns 20-74, slot 2
  kSecondLevelA,  // rows 6-21 x columns 40-77, slot 3
  kSecondLevelB,  // rows 6-17 x columns 40-78, slot 3
};

// Opens a box over the present screen: keeps the request (and HelpNo, Attr)
// in the box's backup set, saves the rectangle, blanks the inside and draws a
// single frame.
void open_box(SharedContext& ctx, Box box, const FieldRequest& request);

// Closes the box: puts the screen and the kept request back. The first-level
// box writes the restored value again at its place in AttrNormal; the
// second-level boxes write item_text (the form text of the restored item) in
// AttrInput.
void close_box(SharedContext& ctx, Box box, FieldRequest& request, const std::string& item_text);

// Is a box of this level open now?
bool box_open(const SharedContext& ctx, Box box);

}  // namespace qavo::shell
