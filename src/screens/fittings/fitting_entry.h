// The fitting dialogs of section entry: fitting entry (item 3 of the section
// form and F2), the design-value change CHGPARAM (F6) and the duct-material
// choice ROUGHNES (F5). Each runs in its own pop-up window over the section
// form and ends with KeyNo = 9, so the interrupted form item is edited again.
#pragma once

#include <string>

#include "base/units.h"
#include "fittings/screens_file.h"
#include "job/section.h"
#include "shell/context.h"
#include "shell/field_request.h"

namespace qavo::fittings {

// Fitting entry for the section on screen: equivalent lengths, C factors and
// direct drops as running sums, and up to six numbered ASHRAE fittings with
// their values. form is the section form's field request (kept and given back).
// mode is section entry's; application is the job's (1 air distribution,
// 2 exhaust). screens is the entry's SCREENS.DAT, read when numbered fittings
// are first chosen.
// A metric job's sums are in m and Pa, its numbered fittings on the metric
// twins of their value screens.
void fitting_entry(shell::SharedContext& ctx, shell::FieldRequest& form, job::Section& section,
                   job::EntryMode mode, int application, ScreensFile& screens,
                   base::Units units = base::Units::kEnglish);

// F6: changes the design value of the section's method (1 DesignVelocity,
// 2 DesignFrictionRate, 3 DesignPressureDrop). form_item1 is the value of the
// form's item 1, kept and given back. Values and ranges in the job's units.
void CHGPARAM(shell::SharedContext& ctx, shell::FieldRequest& form, int SizingMethod,
              float& DesignVelocity, float& DesignFrictionRate, float& DesignPressureDrop,
              std::string& form_item1, base::Units units = base::Units::kEnglish);

// F5: the duct material of this section (SectionRoughness 0-6 and, for
// flexible duct, FlexCompressionPct). job_standard is the job's category 1-5.
void ROUGHNES(shell::SharedContext& ctx, shell::FieldRequest& form, int job_standard,
              int& SectionRoughness, int& FlexCompressionPct, int SizingMethod);

}  // namespace qavo::fittings
