#pragma once
// Copying the design of another face onto the face being edited, from the
// label view's context menu: the background is replaced, cliparts and
// texts are added (after the replace-or-add question when the face holds
// something), scaled to the face's size.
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
    void CopyDesignFromCD1MenuClick() { CopyFromGroup(0); }
    void CopyDesignFromCD2MenuClick() { CopyFromGroup(3); }
    void CopyDesignFromJewelFrontMenuClick() { CopyFrom(6); }
    void CopyDesignFromTrayCardMenuClick() { CopyFrom(7); }

    QMenu* LabelViewPopupMenu;
    QAction* CopyDesignFromCD1Menu;
    QAction* CopyDesignFromCD2Menu;
    QAction* CopyDesignFromJewelFrontMenu;
    QAction* CopyDesignFromTrayCardMenu;

private:
    // The replace-or-add question for a face that holds something; false
    // when the copy must stop.
    bool MakeRoom(TModel* face);
    // The CD group that starts at face 0 (CD 1) or 3 (CD 2).
    // first and role are face roles (TFaceRole numbers).
    void CopyFromGroup(int first);
    void CopyFrom(int role);
    void Copy(TModel* target, TModel* source);

    TDocument& FDocument;
    TLabelEditor& FEditor;
    TReplaceAddForm& FQuestion;
};
