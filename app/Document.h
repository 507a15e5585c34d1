#pragma once
// The document the main window edits: it owns the label set, knows the face
// being edited (or the wizard's working face, which takes its place while
// it exists) and the object being pressed or dragged, and is the only road
// for edits and removals. The label view, the property tabs, the status
// bar, the caption and the command states follow its signals.
#include "model/EditionProfile.h"
#include "model/MmPoint.h"
#include "platform/text/AnsiString.h"
#include <QObject>
#include <functional>
#include <memory>
#include <vector>

class TGraphicObject;
class TModel;
class TModelSet;

class TDocument : public QObject {
    Q_OBJECT
public:
    // edition: what a new set, text or clipart of this document is.
    explicit TDocument(const TEditionProfile& edition = MainEditionProfile());
    ~TDocument() override;

    const TEditionProfile& Edition() const { return FEdition; }
    // A new, unmodified label set of the document's edition.
    std::unique_ptr<TModelSet> NewSet() const;

    // The label set; never null.
    TModelSet* LabelSet() const { return FLabelSet.get(); }
    // Replaces the label set as a whole (New, Open, a design tile). The
    // object being dragged belongs to the old set and is forgotten; the old
    // set is freed after the new one is in place.
    void ReplaceSet(std::unique_ptr<TModelSet> set);

    // Index of the face being edited (0..7 in the main program).
    int CurrentLabel() const { return FCurrentLabel; }
    // Stores the index; false (and nothing else) when it is already current.
    bool SetCurrentLabel(int index);
    // The wizard's working face while it exists, else the face at the
    // current index (CD 1 for an index outside the set). Never null.
    TModel* CurrentModel() const;

    // The wizard's working face, owned; null outside the wizard.
    TModel* WizardModel() const { return FWizardModel.get(); }
    // Replaces the working face (null: none); faceChanged once when there
    // was one or is one. Every object of the face replaced is announced as
    // removed first, so nothing keeps a pointer into it.
    void SetWizardModel(std::unique_ptr<TModel> model);
    // Frees the working face, as SetWizardModel(nullptr).
    void FreeWizardModel();

    // The object pressed or dragged in the label view (not owned): its
    // FCurrent flag makes it draw a dotted outline.
    TGraphicObject* CurrentObject() const { return FCurrentObject; }
    void SetCurrentObject(TGraphicObject* object);
    // The first selected object of the current face, or null.
    TGraphicObject* SelectedObject() const;
    // The selection of the current face changes only through these three
    // (each object one of the current face's); selectionChanged follows
    // every change. Selecting or deselecting an object marks it modified.
    // Makes object (null for none) the only selected object.
    void Select(TGraphicObject* object);
    // Selects object too; what was selected stays selected.
    void AddToSelection(TGraphicObject* object);
    // Object leaves the selection; the others stay selected.
    void Deselect(TGraphicObject* object);

    // The one removal path of a text or clipart of a face: it leaves the
    // face's list, stops being the current object, is announced to the
    // removal listeners (which may take it over by returning true), then
    // is freed unless taken over; the face counts as modified.
    void Remove(TModel* face, TGraphicObject* object);
    // Announces an object that goes away by another road (the wizard frees
    // its own objects), so listeners and the current object forget it.
    void Forget(TGraphicObject* object);
    // A listener is told of every object about to be freed; it returns true
    // when it frees the object itself.
    using TRemovalListener = std::function<bool(TGraphicObject*)>;
    void AddRemovalListener(TRemovalListener listener);

    // An edit of face (the current one when null): marks it modified and
    // asks for a repaint; with an object, that object's properties changed
    // (objectChanged).
    void Edited(TModel* face = nullptr, TGraphicObject* object = nullptr);
    // Something shown changed without an edit the face must count (a drag
    // offset, or an object whose own setters flagged what they changed);
    // with an object, that object's properties changed (objectChanged).
    void Changed(TGraphicObject* object = nullptr);

    // Whether the label set holds changes not saved.
    bool IsModified() const;
    // Marks the whole set modified or not (after a save, for a set nobody
    // changed).
    void SetModified(bool modified);
    // The name the window shows for the set's file: the bare name after a
    // load or a save, the path after Open, empty for a set never saved.
    const AnsiString& ShownFileName() const { return FShownFileName; }
    void SetShownFileName(const AnsiString& name);

signals:
    // The face being edited is another one (or the wizard's working face
    // came or went).
    void faceChanged();
    void setReplaced();
    // Something drawn changed: the label view repaints.
    void contentChanged();
    // The set's modified state turned.
    void modifiedChanged(bool modified);
    // The shown file name is another one.
    void fileNameChanged();
    // The selection of the current face changed (its first object may
    // have stayed the same).
    void selectionChanged();
    // The properties of object (bounds, picture, lines, font, form)
    // changed; contentChanged comes before it.
    void objectChanged(TGraphicObject* object);

private:
    // Emits the state signals whose state differs from the one last told;
    // selectionTold: selectionChanged is due even when the first selected
    // object is the one told before (the selection changed otherwise).
    void TellState(bool selectionTold = false);
    // After a selection operation: a repaint for the frames and the news,
    // when the selection is another than before.
    void SelectionEdited(bool changed);
    // Every object of the wizard's working face is forgotten.
    void ForgetWizardObjects();
    // An object goes: it stops being the current or the told selection and
    // the removal listeners are told; true when one of them took it over.
    bool LetGo(TGraphicObject* object);

    const TEditionProfile& FEdition;
    std::unique_ptr<TModelSet> FLabelSet;
    std::unique_ptr<TModel> FWizardModel;
    int FCurrentLabel = 0;
    TGraphicObject* FCurrentObject = nullptr;
    std::vector<TRemovalListener> FRemovalListeners;
    AnsiString FShownFileName;
    // The state last told through the signals.
    bool FToldModified = false;
    TGraphicObject* FToldSelection = nullptr;
    // The selection told before was removed and is told anew.
    bool FSelectionGone = false;
};
