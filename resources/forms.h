#pragma once
// The thirteen method forms, built in code and looked up by key
// ("Form2_1Dlg" ... "Form12_1Dlg", "FormM_1Dlg" ... "FormM_3Dlg").

#include <memory>
#include <string_view>

#include "desktop/form_dialog.h"

namespace sumvelta {

// A new form for the key, not yet centred or shown; nullptr for a key that
// names no form.
std::unique_ptr<TFormDialog> LoadForm(std::string_view key);

}  // namespace sumvelta
