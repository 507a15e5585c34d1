#pragma once
// What a label set is made of: its faces in stream order with their kind and
// where each sits on the printed page, the page, whether the set can be laid
// out for other papers, and the rules its faces and pictures follow.
#include "model/EditionRules.h"
#include "model/MmPoint.h"
#include <vector>

// The kinds of label face.
enum class TFaceKind { CD, CDSpine, CDCase, JewelFront, TrayCard };

// The roles a face plays in a set; a set need not have every role.
enum class TFaceRole { CD1, CD1Spine, CD1Case, CD2, CD2Spine, CD2Case, JewelFront, TrayCard, Count };

struct TFaceEntry {
    TFaceRole Role;
    TFaceKind Kind;
    // Page position of the face's full area (mm); when SubtractBleed, the
    // position of its trim box, moved out by the template's bleed.
    TMmPoint PagePosition;
    bool SubtractBleed;
};

struct TLabelSetProfile {
    std::vector<TFaceEntry> Faces;
    // With paper layouts the set starts on A4 and SetPaper lays it out
    // again; without, the positions above hold for the page size below.
    bool HasPaperLayouts = true;
    double PageWidth = 0;
    double PageHeight = 0;
    const TEditionRules* Rules = &TEditionRules::Main();

    // The main program's eight faces (positions come from the paper layouts).
    static const TLabelSetProfile& Main();
    // The single-edition program's four faces (two discs, the jewel-case
    // front and the tray card), laid out once for Letter.
    static const TLabelSetProfile& Single();
    // The set of the other program built from this code, whose design files
    // share this one's version section: Single for Main and the reverse;
    // nullptr for any other set.
    const TLabelSetProfile* OtherEdition() const;
};
