#include "model/LabelSetProfile.h"

const TLabelSetProfile& TLabelSetProfile::Main()
{
    // Positions and page come from the paper layouts.
    static const TLabelSetProfile profile{
        {
            {TFaceRole::CD1, TFaceKind::CD, {}, true},
            {TFaceRole::CD1Spine, TFaceKind::CDSpine, {}, true},
            {TFaceRole::CD1Case, TFaceKind::CDCase, {}, true},
            {TFaceRole::CD2, TFaceKind::CD, {}, true},
            {TFaceRole::CD2Spine, TFaceKind::CDSpine, {}, true},
            {TFaceRole::CD2Case, TFaceKind::CDCase, {}, true},
            {TFaceRole::JewelFront, TFaceKind::JewelFront, {}, true},
            {TFaceRole::TrayCard, TFaceKind::TrayCard, {}, true},
        },
        true,
        0,
        0,
        &TEditionRules::Main(),
    };
    return profile;
}
