#include "shell/boxes.h"

#include "shell/screen_ops.h"

namespace qavo::shell {

namespace {

struct BoxLayout {
  Rect rect;
  int blank_first_row, blank_last_row, blank_col, blank_width;
  int slot;
  int backup;  // 0 first set, 1 second set
};

BoxLayout layout(Box box) {
  switch (box) {
    case Box::kFirstLevel:
      // Only the inside is blanked: the frame drawn next covers the border.
      return {Rect{8, 20, 22, 74}, 9, 21, 21, 53, 2, 0};
    case Box::kSecondLevelA:
      return {Rect{6, 40, 21, 77}, 7, 19, 41, 36, 3, 1};
    case Box::kSecondLevelB:
    default:
      return {Rect{6, 40, 17, 78}, 7, 16, 41, 37, 3, 1};
  }
}

}  // namespace

void open_box(SharedContext& ctx, Box box, const FieldRequest& request) {
  const BoxLayout l = layout(box);
  BoxBackup& backup = ctx.box_backups[static_cast<std::size_t>(l.backup)];
  backup.request = request;
  backup.HelpNo = ctx.HelpNo;
  backup.Attr = ctx.Attr;
  backup.open = true;
  ctx.window_store.save(ctx.screen(), l.rect, l.slot, 0, ctx.AttrNormal);
  ctx.Attr = ctx.AttrNormal;
  clear_area(ctx, l.blank_first_row, l.blank_last_row, l.blank_col, l.blank_width);
  draw_frame(ctx.screen(), l.rect, 1, ctx.AttrNormal);
  // Row 6 beside the box's top corner is blanked up to the frame, so that no
  // end of the job-file line stands beside it, and given back at close.
  backup.beside_corner.clear();
  if (box != Box::kFirstLevel) {
    for (int col = l.rect.right + 1; col <= 79; ++col)
      backup.beside_corner.push_back(ctx.screen().at(6, col));
    print_attr(ctx, 6, l.rect.right + 1,
               std::string(static_cast<std::size_t>(79 - l.rect.right), ' '), ctx.AttrNormal);
  }
}

void close_box(SharedContext& ctx, Box box, FieldRequest& request, const std::string& item_text) {
  const BoxLayout l = layout(box);
  BoxBackup& backup = ctx.box_backups[static_cast<std::size_t>(l.backup)];
  ctx.window_store.restore(ctx.screen(), l.rect, l.slot);
  if (!backup.open) return;
  for (std::size_t k = 0; k < backup.beside_corner.size(); ++k)
    ctx.screen().at(6, l.rect.right + 1 + static_cast<int>(k)) = backup.beside_corner[k];
  request = backup.request;
  ctx.HelpNo = backup.HelpNo;
  ctx.Attr = backup.Attr;
  backup.open = false;
  if (box == Box::kFirstLevel) {
    print_attr(ctx, request.Row, request.Col, request.Value, ctx.AttrNormal);
  } else {
    print_attr(ctx, request.Row, request.Col, item_text, ctx.AttrInput);
  }
}

bool box_open(const SharedContext& ctx, Box box) {
  return ctx.box_backups[static_cast<std::size_t>(layout(box).backup)].open;
}

}  // namespace qavo::shell
