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
  tui::RegisterType<TBisectionFormDialog>(idBisectionFormDialog);
  tui::RegisterType<THornerFormDialog>(idHornerFormDialog);
  tui::RegisterType<TNevilleFormDialog>(idNevilleFormDialog);
  tui::RegisterType<TSimpsonFormDialog>(idSimpsonFormDialog);
  tui::RegisterType<TEulerFormDialog>(idEulerFormDialog);
  tui::RegisterType<TMatrixSumFormDialog>(idMatrixSumFormDialog);
  tui::RegisterType<TMatrixProductFormDialog>(idMatrixProductFormDialog);
  tui::RegisterType<TGaussFormDialog>(idGaussFormDialog);
  tui::RegisterType<TLeastSquaresFormDialog>(idLeastSquaresFormDialog);
  tui::RegisterType<TPowerFormDialog>(idPowerFormDialog);
  tui::RegisterType<TNewtonFormDialog>(idNewtonFormDialog);
  tui::RegisterType<TShootingFormDialog>(idShootingFormDialog);
  tui::RegisterType<TPoissonFormDialog>(idPoissonFormDialog);
  tui::RegisterType<TCalculatorDisplay>(idCalculatorDisplay);
  tui::RegisterType<TCalculatorDialog>(idCalculatorDialog);
}

}  // namespace sumvelta
