/*
 * Moves the printer's calibration between the two spin edits and the settings through the model's
 * offsets record.
 */
#include "components/CalibrationSpinEdits.h"
#include "components/PlusSpinEdit.h"
#include "model/CalibrationOffsets.h"

void TCalibrationSpinEdits::Load(const TRegistryObject* settings) const
{
    if (!settings)
        return;
    const TCalibrationOffsets offsets = TCalibrationOffsets::Load(*settings);
    Horizontal->SetValue(offsets.Horizontal);
    Vertical->SetValue(offsets.Vertical);
}

void TCalibrationSpinEdits::Save(const TRegistryObject* settings) const
{
    // The record is built horizontal first, then vertical, matching how Load hands the offsets
    // out.
    if (settings)
        TCalibrationOffsets{Horizontal->Value(), Vertical->Value()}.Save(*settings);
}
