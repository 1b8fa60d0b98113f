#pragma once
// The program's stream ids and their registration. Ids below 1000 belong to
// the windowing layer (platform/tui/core/stream_ids.h); the program's are
// fixed numbers of its own, stored in every saved desktop.

#include <cstdint>

namespace sumvelta {

inline constexpr std::uint16_t idInputSelectDialog = 1001;
// The method forms.
inline constexpr std::uint16_t idBisectionFormDialog = 5001;
inline constexpr std::uint16_t idHornerFormDialog = 5005;
inline constexpr std::uint16_t idNevilleFormDialog = 5007;
inline constexpr std::uint16_t idSimpsonFormDialog = 5010;
inline constexpr std::uint16_t idEulerFormDialog = 5015;
inline constexpr std::uint16_t idMatrixSumFormDialog = 5018;  // addition and subtraction
inline constexpr std::uint16_t idMatrixProductFormDialog = 5019;
inline constexpr std::uint16_t idGaussFormDialog = 5022;
inline constexpr std::uint16_t idLeastSquaresFormDialog = 5025;
inline constexpr std::uint16_t idPowerFormDialog = 5028;
inline constexpr std::uint16_t idNewtonFormDialog = 5031;
inline constexpr std::uint16_t idShootingFormDialog = 5032;
inline constexpr std::uint16_t idPoissonFormDialog = 5034;
inline constexpr std::uint16_t idCalculatorDisplay = 10040;
inline constexpr std::uint16_t idCalculatorDialog = 10041;

// Registers the windowing layer's stream types and the program's own.
// Start-up calls it before anything is loaded; calling it again does nothing.
void RegisterStreamTypes();

}  // namespace sumvelta
