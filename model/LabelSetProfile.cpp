#include "model/LabelSetProfile.h"

const TLabelSetProfile& TLabelSetProfile::Main()
{
    // Positions and page come from the paper layouts.
    static const TLabelSetProfile profile{
        .Faces =
            {
                {.Role = TFaceRole::CD1, .Kind = TFaceKind::CD, .PagePosition = {}, .SubtractBleed = true},
                {.Role = TFaceRole::CD1Spine, .Kind = TFaceKind::CDSpine, .PagePosition = {}, .SubtractBleed = true},
                {.Role = TFaceRole::CD1Case, .Kind = TFaceKind::CDCase, .PagePosition = {}, .SubtractBleed = true},
                {.Role = TFaceRole::CD2, .Kind = TFaceKind::CD, .PagePosition = {}, .SubtractBleed = true},
                {.Role = TFaceRole::CD2Spine, .Kind = TFaceKind::CDSpine, .PagePosition = {}, .SubtractBleed = true},
                {.Role = TFaceRole::CD2Case, .Kind = TFaceKind::CDCase, .PagePosition = {}, .SubtractBleed = true},
                {.Role = TFaceRole::JewelFront,
                 .Kind = TFaceKind::JewelFront,
                 .PagePosition = {},
                 .SubtractBleed = true},
                {.Role = TFaceRole::TrayCard, .Kind = TFaceKind::TrayCard, .PagePosition = {}, .SubtractBleed = true},
            },
        .HasPaperLayouts = true,
        .PageWidth = 0,
        .PageHeight = 0,
        .Rules = &TEditionRules::Main(),
    };
    return profile;
}
