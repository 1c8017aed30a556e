// The dialogs of a results file dropped on the main window: the question whether to replace
// the history with it, and the refusal of a file that cannot be imported.
#pragma once

#include <string>
#include <string_view>

#include "base/resource_types.h"
#include "history/results_import.h"

namespace lumora {

// "Replace the history with the 1,053 draws from results.csv (Friday October 11, 1991 to
// Wednesday February 26, 1997)?"
std::string ImportQuestion(const ImportPlan& plan);

// The dialogs take their texts as views: the strings must outlive the RunDialog call, which
// copies them.
DialogResource ImportQuestionDialog(std::string_view question);
DialogResource ImportRefusedDialog(std::string_view reason);

}  // namespace lumora
