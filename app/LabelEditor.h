#pragma once
// The label editor of the designer page: which face is edited, painting it
// fitted and centred in the label view through the off-screen bitmap, the
// conversion between view pixels and label millimetres, selection, drag,
// delete by dropping off the view, the nudge keys, the status readout and
// the properties tabs that follow the selection. The wizard uses the same
// view and handlers on its working face.
#include "model/MmPoint.h"
#include "platform/Events.h"
#include <QImage>
#include <functional>
#include <memory>

class TBackgroundObject;
class TCanvas;
class TClipartObject;
class TDocument;
class TGraphicObject;
class TMainForm;
class TModel;
class TTextObject;

class TLabelEditor {
public:
    TLabelEditor(TMainForm& form, TDocument& document);

    // The view's geometry for the current face: pixels per millimetre and
    // where the face's corner lies in the view.
    struct TViewGeometry {
        double Scale = 1.0;
        TMmPoint Origin;
    };
    TViewGeometry ViewGeometry() const;
    // A view pixel as a label point in millimetres.
    TMmPoint ToMm(int x, int y) const;

    void LabelViewPaint();
    void LabelViewMouseDown(int x, int y);
    void LabelViewMouseMove(int x, int y);
    void LabelViewMouseUp(int x, int y);
    // Ends a drag without a release: the object stays where it is stored
    // and nothing is pressed any more (a menu took the release).
    void EndDrag();
    void PropertiesPageControlChange();
    void FormKeyDown(unsigned short& key, TShiftState shift);
    void SetCurrentLabel(int index);

    TTextObject* HitTestTexts(const TMmPoint& p);
    TClipartObject* HitTestCliparts(const TMmPoint& p);
    bool HitTestBackground(const TMmPoint& p);
    bool IsObjectInView(TGraphicObject* object) const;
    void DeleteSelectedImage();
    void NudgeSelectedImage(unsigned short key, TShiftState shift);

    // The readout: the mouse point (a dash from 1000000 mm on) and the
    // object's place and size (dashes without one).
    void ShowPositionInfo(TGraphicObject* object, const TMmPoint& p);
    void ShowObjectDimensions(TGraphicObject* object);
    void ShowTextProperties(TTextObject* text);
    void EnableTextControls(bool on);
    void SyncTextPanel();
    void SyncTransparentButton();

    // The readout's text of a millimetre value: cut toward zero after two
    // decimals, shortest form; huge and infinite values saturate at the
    // 64-bit integer range (in hundredths), NaN shows as 0.
    static QString PositionText(double value);

    // The clipboard keys (Ctrl+C, Ctrl+V, Ctrl+X) run these.
    std::function<void()> CopySelected;
    std::function<void()> PasteFromClipboard;
    std::function<void()> CutSelected;
    // A text pressed while the wizard shows: its text page comes up.
    std::function<void()> ShowWizardTextPage;
    // The wizard's style buttons follow the text properties.
    std::function<void(bool bold, bool italic, bool underline)> SyncWizardStyleButtons;

private:
    TMainForm& FForm;
    TDocument& FDocument;
    // The text the panel shows, and whether it has gone since.
    TTextObject* FShownText = nullptr;
    bool FShownTextGone = false;
    // A scratch surface with the face's mapping for the text hit test.
    QImage FHitImage;
};
