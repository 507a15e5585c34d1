#pragma once
// The printer's calibration: how far the printed output is shifted, in
// millimetres, as the user measured it on the calibration sheet. Both print
// pages keep it in the program's settings under the same keys, so a printer
// calibrated once stays calibrated.
class TRegistryObject;

struct TCalibrationOffsets {
    double Horizontal = 0;
    double Vertical = 0;

    // The stored offsets; 0 for one never stored.
    [[nodiscard]] static TCalibrationOffsets Load(const TRegistryObject& settings);
    // Stores both, at the settings' single precision.
    void Save(const TRegistryObject& settings) const;
    // Whether the printer was ever calibrated: a horizontal offset is stored.
    [[nodiscard]] static bool WasCalibrated(const TRegistryObject& settings);
};
