/*
 * Defines the two label-set profiles as function-local statics. Main has eight faces whose
 * positions and page size stay zero, because the paper layouts place them. Single has four faces
 * placed once on a 215.9 × 279.4 mm page. Each profile points at its edition's rules. OtherEdition
 * pairs the two profiles by address.
 */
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

const TLabelSetProfile& TLabelSetProfile::Single()
{
    // Only the discs' trim-box corners are moved out by their bleed.
    static const TLabelSetProfile profile{
        .Faces =
            {
                {.Role = TFaceRole::CD1, .Kind = TFaceKind::CD, .PagePosition = {13.5, 15.1}, .SubtractBleed = true},
                {.Role = TFaceRole::CD2, .Kind = TFaceKind::CD, .PagePosition = {84.5, 145.4}, .SubtractBleed = true},
                {.Role = TFaceRole::JewelFront,
                 .Kind = TFaceKind::JewelFront,
                 .PagePosition = {47, 142.4},
                 .SubtractBleed = false},
                {.Role = TFaceRole::TrayCard,
                 .Kind = TFaceKind::TrayCard,
                 .PagePosition = {30.5, 13.6},
                 .SubtractBleed = false},
            },
        .HasPaperLayouts = false,
        .PageWidth = 215.9,
        .PageHeight = 279.4,
        .Rules = &TEditionRules::Single(),
    };
    return profile;
}

const TLabelSetProfile* TLabelSetProfile::OtherEdition() const
{
    // Addresses are compared, so only the two statics themselves are paired. Any copy of a profile
    // gets nullptr.
    if (this == &Main())
        return &Single();
    if (this == &Single())
        return &Main();
    return nullptr;
}
