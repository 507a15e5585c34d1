/*
 * Keeps the label set, the index of the face being edited, the wizard's working face and the
 * object being dragged, and turns each edit into signals. Edits, selection changes and set or face
 * swaps end in TellState, which compares the modified flag and the first selected object with what
 * was last told and emits only on a difference. Removals go through LetGo, which clears the
 * current object and the told selection and asks every removal listener. An object is deleted only
 * when no listener took it over.
 */
#include "app/Document.h"
#include "model/BackgroundObject.h"
#include "model/ClipartObject.h"
#include "model/Model.h"
#include "model/ModelSet.h"
#include "model/TextObject.h"

// NewSet reads FEdition, so this works only because FEdition is declared before FLabelSet.
TDocument::TDocument(const TEditionProfile& edition) : FEdition(edition), FLabelSet(NewSet()) {}

std::unique_ptr<TModelSet> TDocument::NewSet() const
{
    std::unique_ptr<TModelSet> set(FEdition.NewModelSet());
    set->SetModified(false);
    return set;
}

TDocument::~TDocument()
{
    // The wizard's listeners may still hold objects of the working face.
    FCurrentObject = nullptr;
}

void TDocument::ReplaceSet(std::unique_ptr<TModelSet> set)
{
    if (!set)
        return;
    // Without a wizard face the current object belongs to the old set and must be dropped; with
    // one, it may belong to the working face, which outlives the set.
    if (FCurrentObject && !FWizardModel)
        FCurrentObject = nullptr;
    std::unique_ptr<TModelSet> old = std::move(FLabelSet);
    FLabelSet = std::move(set);
    // The old set is freed only after FLabelSet holds the new one, so FLabelSet never points at a
    // freed set.
    old.reset();
    // The old set's objects are gone: the selection is told anew even when
    // the new set's selection has the old one's address or none.
    FToldSelection = nullptr;
    emit setReplaced();
    emit contentChanged();
    TellState(true);
}

bool TDocument::SetCurrentLabel(int index)
{
    if (index == FCurrentLabel)
        return false;
    FCurrentLabel = index;
    emit faceChanged();
    TellState();
    return true;
}

TModel* TDocument::CurrentModel() const
{
    if (FWizardModel)
        return FWizardModel.get();
    // Index 0 and any index outside the set fall back to GetCD1; with 8 faces, index 8 or -1 both
    // give CD 1.
    if (FCurrentLabel < 1 || FCurrentLabel >= FLabelSet->GetFaceCount())
        return FLabelSet->GetCD1();
    return FLabelSet->GetFace(FCurrentLabel);
}

void TDocument::SetWizardModel(std::unique_ptr<TModel> model)
{
    // Null replacing null is a no-op, so faceChanged is not emitted twice when the wizard frees
    // its face again.
    if (!model && !FWizardModel)
        return;
    // Must run before the move, because the assignment destroys the old face and its objects.
    ForgetWizardObjects();
    FWizardModel = std::move(model);
    emit faceChanged();
    TellState();
}

void TDocument::FreeWizardModel()
{
    SetWizardModel(nullptr);
}

void TDocument::ForgetWizardObjects()
{
    TModel* face = FWizardModel.get();
    if (!face)
        return;
    for (int i = 0; i < face->GetTextCount(); ++i)
        Forget(face->GetText(i));
    for (int i = 0; i < face->GetClipartCount(); ++i)
        Forget(face->GetClipart(i));
    Forget(face->GetBackground());
}

void TDocument::SetCurrentObject(TGraphicObject* object)
{
    if (object == FCurrentObject)
        return;
    // Clearing the old flag first keeps at most one object drawn with the dotted outline through
    // this method.
    if (FCurrentObject)
        FCurrentObject->FCurrent = false;
    if (object)
        object->FCurrent = true;
    FCurrentObject = object;
}

TGraphicObject* TDocument::SelectedObject() const
{
    return CurrentModel()->GetFirstSelected();
}

namespace {

// The selected objects of a face, in the face's order.
std::vector<TGraphicObject*> SelectedObjects(TModel& face)
{
    std::vector<TGraphicObject*> selected;
    if (face.GetBackground()->IsSelected())
        selected.push_back(face.GetBackground());
    for (int i = 0; i < face.GetClipartCount(); ++i)
        if (face.GetClipart(i)->IsSelected())
            selected.push_back(face.GetClipart(i));
    for (int i = 0; i < face.GetTextCount(); ++i)
        if (face.GetText(i)->IsSelected())
            selected.push_back(face.GetText(i));
    return selected;
}

}  // namespace

void TDocument::Select(TGraphicObject* object)
{
    TModel* face = CurrentModel();
    // Snapshot for the comparison below: pressing the only selected object again gives equal
    // lists, so changed is false and TellState emits nothing new.
    const std::vector<TGraphicObject*> before = SelectedObjects(*face);
    // All are deselected first, so that the object pressed again counts as
    // modified, as every press does.
    face->DeselectAll();
    if (object)
        object->SetSelected(true);
    SelectionEdited(SelectedObjects(*face) != before);
}

void TDocument::AddToSelection(TGraphicObject* object)
{
    if (!object)
        return;
    const bool changed = !object->IsSelected();
    object->SetSelected(true);
    SelectionEdited(changed);
}

void TDocument::Deselect(TGraphicObject* object)
{
    if (!object)
        return;
    const bool changed = object->IsSelected();
    object->SetSelected(false);
    SelectionEdited(changed);
}

void TDocument::SelectionEdited(bool changed)
{
    if (changed)
        emit contentChanged();
    TellState(changed);
}

void TDocument::AddRemovalListener(TRemovalListener listener)
{
    FRemovalListeners.push_back(std::move(listener));
}

bool TDocument::LetGo(TGraphicObject* object)
{
    if (object == FCurrentObject)
        FCurrentObject = nullptr;
    // A selected object that goes changes the selection.
    if (object == FToldSelection || object->IsSelected()) {
        FToldSelection = nullptr;
        FSelectionGone = true;
    }
    bool takenOver = false;
    for (const TRemovalListener& listener : FRemovalListeners)
        takenOver = listener(object) || takenOver;
    return takenOver;
}

void TDocument::Forget(TGraphicObject* object)
{
    if (object)
        LetGo(object);
}

void TDocument::Remove(TModel* face, TGraphicObject* object)
{
    if (!face || !object)
        return;
    if (auto* text = dynamic_cast<TTextObject*>(object))
        face->RemoveText(text);
    else if (auto* clipart = dynamic_cast<TClipartObject*>(object))
        face->RemoveClipart(clipart);
    else
        return;  // the background stays with its face; callers empty it
    // A listener that returns true keeps the object, so it must not be deleted here.
    if (!LetGo(object))
        delete object;
    Edited(face);
}

void TDocument::Edited(TModel* face, TGraphicObject* object)
{
    if (!face)
        face = CurrentModel();
    // The background always exists, so its flag keeps the face modified
    // even when the edit removed the only flagged object.
    face->GetBackground()->SetModified(true);
    Changed(object);
}

void TDocument::Changed(TGraphicObject* object)
{
    emit contentChanged();
    if (object)
        emit objectChanged(object);
    TellState();
}

bool TDocument::IsModified() const
{
    return FLabelSet->IsModified();
}

void TDocument::SetModified(bool modified)
{
    FLabelSet->SetModified(modified);
    TellState();
}

void TDocument::SetShownFileName(const AnsiString& name)
{
    if (name == FShownFileName)
        return;
    FShownFileName = name;
    emit fileNameChanged();
}

void TDocument::TellState(bool selectionTold)
{
    const bool modified = IsModified();
    if (modified != FToldModified) {
        FToldModified = modified;
        emit modifiedChanged(modified);
    }
    TGraphicObject* selected = SelectedObject();
    // FSelectionGone forces the signal when a removed selection's address is reused by the new
    // first selected object.
    if (selected != FToldSelection || selectionTold || FSelectionGone) {
        FToldSelection = selected;
        FSelectionGone = false;
        emit selectionChanged();
    }
}
