/*
 * Gives the label view a context menu of four "Copy Design from" items that copy another face's
 * design onto the current face. Before the menu opens, each item is enabled only when the current
 * face has a template, is not the source, and the source has content. The CD 1 and CD 2 items
 * stand for a group of three faces. A chosen item first makes room through the replace-or-add
 * question, then picks the source face and copies it.
 */
#include "app/CopyDesign.h"
#include "app/DesignerPage.h"
#include "app/LabelEditor.h"
#include "app/Document.h"
#include "app/ReplaceAddForm.h"
#include "components/LabelView.h"
#include "model/ClipartObject.h"
#include "model/Model.h"
#include "model/TextObject.h"
#include "model/ModelSet.h"
#include <QAction>
#include <QMenu>

namespace {
// The face playing a role (numbered as TFaceRole: CD 1, its spine and case,
// CD 2, its spine and case, jewel front, tray card), or null in a set
// without it.
TModel* FaceOfRole(const TModelSet& set, int role)
{
    // The int role is cast back to TFaceRole, so the faces of a group are found by adding 0 to
    // GroupSize - 1 to its first role.
    return set.GetFaceByRole(static_cast<TFaceRole>(role));
}

// A CD's group: its own face, then its spine and its case, in role order.
constexpr int GroupSize = int(TFaceRole::CD1Case) - int(TFaceRole::CD1) + 1;
}  // namespace

TCopyDesign::TCopyDesign(TDocument& document, TLabelEditor& editor, TLabelView* view, TReplaceAddForm& question)
    : FDocument(document), FEditor(editor), FQuestion(question)
{
    // The menu's parent is the view, so Qt deletes it with the view.
    LabelViewPopupMenu = new QMenu(view);
    LabelViewPopupMenu->setObjectName(QStringLiteral("LabelViewPopupMenu"));
    auto item = [this](const char* name, const char* caption, void (TCopyDesign::*handler)()) {
        QAction* action = LabelViewPopupMenu->addAction(QString::fromLatin1(caption));
        action->setObjectName(QString::fromLatin1(name));
        QObject::connect(action, &QAction::triggered, LabelViewPopupMenu, [this, handler] { (this->*handler)(); });
        return action;
    };
    CopyDesignFromCD1Menu =
        item("CopyDesignFromCD1Menu", "Copy Design from CD1", &TCopyDesign::CopyDesignFromCD1MenuClick);
    CopyDesignFromCD2Menu =
        item("CopyDesignFromCD2Menu", "Copy Design from CD2", &TCopyDesign::CopyDesignFromCD2MenuClick);
    CopyDesignFromJewelFrontMenu = item("CopyDesignFromJewelFrontMenu", "Copy Design from Jewel Front",
                                        &TCopyDesign::CopyDesignFromJewelFrontMenuClick);
    CopyDesignFromTrayCardMenu =
        item("CopyDesignFromTrayCardMenu", "Copy Design from Traycard", &TCopyDesign::CopyDesignFromTrayCardMenuClick);
    QObject::connect(LabelViewPopupMenu, &QMenu::aboutToShow, LabelViewPopupMenu,
                     [this] { LabelViewPopupMenuPopup(); });
    // With a custom policy the view's right click emits customContextMenuRequested, and the menu
    // pops up at that point mapped to the screen.
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(view, &QWidget::customContextMenuRequested, view,
                     [this, view](const QPoint& p) { LabelViewPopupMenu->popup(view->mapToGlobal(p)); });
}

void TCopyDesign::LabelViewPopupMenuPopup()
{
    TModel* f = FDocument.CurrentModel();
    TModelSet* set = FDocument.LabelSet();
    // A face without a template (the wizard's before a choice) takes nothing.
    const bool canTake = f && f->GetTemplate();
    // A CD item needs the current face outside that CD's group and at least one of the group's
    // faces not empty. Editing CD 1's spine therefore disables the CD 1 item.
    auto groupItem = [&](int first) {
        bool inGroup = false, filled = false;
        for (int i = first; i < first + GroupSize; ++i) {
            TModel* face = FaceOfRole(*set, i);
            inGroup |= face && face == f;
            filled |= face && !face->IsEmpty();
        }
        return canTake && !inGroup && filled;
    };
    auto faceItem = [&](int role) {
        TModel* face = FaceOfRole(*set, role);
        return canTake && face && face != f && !face->IsEmpty();
    };
    CopyDesignFromCD1Menu->setEnabled(groupItem(int(TFaceRole::CD1)));
    CopyDesignFromCD2Menu->setEnabled(groupItem(int(TFaceRole::CD2)));
    CopyDesignFromJewelFrontMenu->setEnabled(faceItem(int(TFaceRole::JewelFront)));
    CopyDesignFromTrayCardMenu->setEnabled(faceItem(int(TFaceRole::TrayCard)));
}

bool TCopyDesign::MakeRoom(TModel* face)
{
    // An empty face needs no question; the copy is simply added.
    if (face->IsEmpty())
        return true;
    FQuestion.Execute();
    switch (FQuestion.Choice()) {
    case TReplaceAddForm::TChoice::Add:
        return true;
    case TReplaceAddForm::TChoice::Replace:
        // Every text and clipart goes through the one removal path.
        while (face->GetTextCount() > 0)
            FDocument.Remove(face, face->GetText(0));
        while (face->GetClipartCount() > 0)
            FDocument.Remove(face, face->GetClipart(0));
        // Clear runs only after the texts and cliparts have been removed one by one through the
        // document.
        face->Clear();
        return true;
    // Any other choice copies nothing.
    default:
        return false;
    }
}

void TCopyDesign::CopyFromGroup(TFaceRole cd)
{
    TModel* f = FDocument.CurrentModel();
    if (!f || !MakeRoom(f))
        return;
    TModelSet* set = FDocument.LabelSet();
    const int first = int(cd);
    TModel* source = nullptr;
    // The source is the first non-empty face of the group in role order: the CD itself, then its
    // spine, then its case.
    for (int i = first; i < first + GroupSize && !source; ++i)
        if (TModel* face = FaceOfRole(*set, i); face && !face->IsEmpty())
            source = face;
    if (!source)
        return;
    // A spine or case takes its counterpart's design when there is one.
    const int other = int(cd == TFaceRole::CD1 ? TFaceRole::CD2 : TFaceRole::CD1);
    // Take editing CD 2's spine with the CD 1 item. Other is CD 2, so at k = 1 the target equals
    // CD 2's role plus 1, and CD 1's spine becomes the source if it has content.
    for (int k = 1; k < GroupSize; ++k) {
        TModel* counterpart = FaceOfRole(*set, first + k);
        if (f == FaceOfRole(*set, other + k) && counterpart && !counterpart->IsEmpty())
            source = counterpart;
    }
    Copy(f, source);
}

void TCopyDesign::CopyFrom(TFaceRole role)
{
    TModel* f = FDocument.CurrentModel();
    if (!f || !MakeRoom(f))
        return;
    if (TModel* source = FaceOfRole(*FDocument.LabelSet(), int(role)))
        Copy(f, source);
}

void TCopyDesign::Copy(TModel* target, TModel* source)
{
    // The copy replaces the face's background object: nothing may stay
    // pressed or dragged across it.
    FEditor.EndDrag();
    target->CopyDesignFrom(source);
    FDocument.Edited(target);
}
