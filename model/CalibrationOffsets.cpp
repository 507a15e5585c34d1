/*
 * Loads and stores the printer calibration offsets as two floats under the printer key of the
 * program's settings, passing 0 as the default when reading; only the stored horizontal value
 * decides whether a calibration exists.
 */
#include "model/CalibrationOffsets.h"
#include "model/RegistryObject.h"

namespace {
const char* const PrinterKey = "\\Printer";
const char* const HorizontalAdjustment = "Horizontal Adjustment";
const char* const VerticalAdjustment = "Vertical Adjustment";
}

TCalibrationOffsets TCalibrationOffsets::Load(const TRegistryObject& settings)
{
    TCalibrationOffsets o;
    o.Horizontal = settings.ReadFloat(HorizontalAdjustment, PrinterKey, 0);
    o.Vertical = settings.ReadFloat(VerticalAdjustment, PrinterKey, 0);
    return o;
}

void TCalibrationOffsets::Save(const TRegistryObject& settings) const
{
    // Narrowed to float, so a reloaded offset can differ slightly from the double held.
    settings.WriteFloat(HorizontalAdjustment, PrinterKey, float(Horizontal));
    settings.WriteFloat(VerticalAdjustment, PrinterKey, float(Vertical));
}

bool TCalibrationOffsets::WasCalibrated(const TRegistryObject& settings)
{
    return settings.ValueExists(HorizontalAdjustment, PrinterKey);
}
