#pragma once
// Copying the design of another face onto the face being edited, from the
// label view's context menu: the background is replaced, cliparts and
// texts are added (after the replace-or-add question when the face holds
// something), scaled to the face's size.
#include "model/LabelSetProfile.h"

class QAction;
class QMenu;
class TDocument;
class TLabelEditor;
class TLabelView;
class TReplaceAddForm;
class TModel;

class TCopyDesign {
public:
    // view: the label view whose menu this is; question: the replace-or-add
    // question asked before a face with a design is copied onto.
    TCopyDesign(TDocument& document, TLabelEditor& editor, TLabelView* view, TReplaceAddForm& question);

    // Enables the items before the menu shows.
    void LabelViewPopupMenuPopup();
    void CopyDesignFromCD1MenuClick() { CopyFromGroup(TFaceRole::CD1); }
    void CopyDesignFromCD2MenuClick() { CopyFromGroup(TFaceRole::CD2); }
    void CopyDesignFromJewelFrontMenuClick() { CopyFrom(TFaceRole::JewelFront); }
    void CopyDesignFromTrayCardMenuClick() { CopyFrom(TFaceRole::TrayCard); }

    QMenu* LabelViewPopupMenu;
    QAction* CopyDesignFromCD1Menu;
    QAction* CopyDesignFromCD2Menu;
    QAction* CopyDesignFromJewelFrontMenu;
    QAction* CopyDesignFromTrayCardMenu;

private:
    // The replace-or-add question for a face that holds something; false
    // when the copy must stop.
    bool MakeRoom(TModel* face);
    // The group of a CD (CD 1 or CD 2) with its spine and case.
    void CopyFromGroup(TFaceRole cd);
    void CopyFrom(TFaceRole role);
    void Copy(TModel* target, TModel* source);

    TDocument& FDocument;
    TLabelEditor& FEditor;
    TReplaceAddForm& FQuestion;
};
