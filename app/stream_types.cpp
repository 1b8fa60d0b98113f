/*
 * Ties view types to their fixed stream ids, the windowing layer's first; changing an id would
 * break the reading of desktops already saved with it.
 */
#include "app/stream_types.h"

#include "app/calculator.h"
#include "desktop/form_dialog.h"
#include "desktop/input_select_dialog.h"
#include "platform/tui/core/stream.h"
#include "platform/tui/stream_types.h"

namespace sumvelta {

void RegisterStreamTypes() {
  tui::RegisterStreamTypes();
  tui::RegisterType<TInputSelectDialog>(idInputSelectDialog);
  RegisterFormDialogTypes();
  tui::RegisterType<TCalculatorDisplay>(idCalculatorDisplay);
  tui::RegisterType<TCalculatorDialog>(idCalculatorDialog);
}

}  // namespace sumvelta
