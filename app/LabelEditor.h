#pragma once
// The label editor of the designer page: which face is edited, painting it
// fitted and centred in the label view through the off-screen bitmap, the
// conversion between view pixels and label millimetres, selection, drag,
// delete by dropping off the view, the nudge keys, the status readout and
// the properties tabs that follow the selection. The wizard uses the same
// view and handlers on its working face.
#include "app/NotebookPages.h"
#include "model/MmPoint.h"
#include "platform/application/Events.h"
#include <QImage>
#include <QObject>
#include <memory>

class QLabel;
class TBackgroundObject;
class TBitmap;
class TCanvas;
class TClipartObject;
class TDocument;
class TDesignerPage;
class TGraphicObject;
class TModel;
class TTextObject;

// The status bar's readout: the mouse point and the selected object's
// place and size.
struct TReadoutLabels {
    QLabel* MouseX = nullptr;
    QLabel* MouseY = nullptr;
    QLabel* Left = nullptr;
    QLabel* Top = nullptr;
    QLabel* Width = nullptr;
    QLabel* Height = nullptr;
};

class TLabelEditor : public QObject {
    Q_OBJECT
public:
    // designer: the page whose label view, tool tabs and text panel the
    // editor drives; pages: the window's notebook.
    TLabelEditor(TDocument& document, TDesignerPage& designer, const TReadoutLabels& readout, TNotebookPages pages);
    ~TLabelEditor() override;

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

    // The off-screen bitmap the view is painted through.
    TBitmap& PaintBitmap() { return *FPaintBitmap; }

signals:
    // The clipboard keys (Ctrl+C, Ctrl+V, Ctrl+X).
    void copyRequested();
    void pasteRequested();
    void cutRequested();
    // A text was pressed while the wizard shows.
    void wizardTextPressed();
    // The text panel shows these styles (all off without a text).
    void textStylesShown(bool bold, bool italic, bool underline);
    // The text panel's memo, or its start-angle edit, changed by the user;
    // a change the editor causes while it fills the panel is no edit and
    // sends neither.
    void memoEdited();
    void startAngleEdited();

private:
    // The panel follows an edit of the text it shows: its lines (only when
    // the memo holds others, so that typing keeps its caret), styles,
    // alignment and circular form; the transparency button and the readout
    // follow the selected object.
    void FollowObject(TGraphicObject* object);
    // The text's styles, alignment and circular form on the panel's
    // buttons.
    void ShowTextState(TTextObject* text);
    void FocusMemo();

    TDocument& FDocument;
    TDesignerPage& FDesigner;
    TReadoutLabels FReadout;
    TNotebookPages FPages;
    std::unique_ptr<TBitmap> FPaintBitmap;
    // Where the drag began and its offset last shown, in millimetres.
    TMmPoint FDragStart;
    TMmPoint FDragLast;
    // True while the editor fills the text panel.
    bool FSyncingTextPanel = false;
    // True while a press sets the selection itself: the properties tab it
    // brings up selects nothing of its own.
    bool FPressing = false;
    // The text the panel shows, and whether it has gone since.
    TTextObject* FShownText = nullptr;
    bool FShownTextGone = false;
    // A scratch surface with the face's mapping for the text hit test.
    QImage FHitImage;
};
