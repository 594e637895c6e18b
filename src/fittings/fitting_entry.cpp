// Scaffolding until the fitting dialogs land: each says so on the message row
// and returns as the real dialogs do, with KeyNo = 9.
#include "fittings/fitting_entry.h"

#include "shell/inputs.h"

namespace qavo::fittings {

namespace {

void not_yet(shell::SharedContext& ctx, const shell::FieldRequest& form, const char* what) {
  shell::FieldRequest request = form;
  request.MessageRow = 23;
  shell::show_message(ctx, request, std::string(what) + " - not available in this version");
  ctx.KeyNo = shell::kKeyUp;
}

}  // namespace

void fitting_entry(shell::SharedContext& ctx, shell::FieldRequest& form, job::Section&, int) {
  not_yet(ctx, form, "Fitting entry");
}

void CHGPARAM(shell::SharedContext& ctx, shell::FieldRequest& form, int, float&, float&, float&,
              std::string&) {
  not_yet(ctx, form, "Design value change");
}

void ROUGHNES(shell::SharedContext& ctx, shell::FieldRequest& form, int, int&, int&, int) {
  not_yet(ctx, form, "Duct material");
}

}  // namespace qavo::fittings
