#pragma once
// The two spin edits in which a print page shows the printer's calibration,
// read from and written to the program's settings.
class TPlusSpinEdit;
class TRegistryObject;

struct TCalibrationSpinEdits {
    TPlusSpinEdit* Horizontal;
    TPlusSpinEdit* Vertical;

    // Shows the stored offsets; without settings the edits keep theirs.
    void Load(const TRegistryObject* settings) const;
    // Stores the edits' values; nothing without settings.
    void Save(const TRegistryObject* settings) const;
};
