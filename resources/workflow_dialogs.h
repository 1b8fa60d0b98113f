#pragma once
// The dialogs of the method workflow, built in code and looked up by key:
// "InputSelectDialog", the thirteen forms (resources/forms.h) and the
// fourteen method file dialogs ("Alg2_1Dialog" ... "Alg12_1Dialog",
// "AlgM_1Dialog" ... "AlgM_3Dialog").

#include <memory>
#include <string_view>

#include "platform/tui/core/dialog.h"

namespace sumvelta {

// A new dialog for the key, not yet centred or shown; nullptr for a key
// that names none of the workflow's dialogs.
std::unique_ptr<tui::TDialog> LoadWorkflowDialog(std::string_view key);

// "InputSelectDialog": File, Template, Cancel or Help.
std::unique_ptr<tui::TDialog> InputSelectDialog();

}  // namespace sumvelta
