/*
 * Turns mouse, key and document events on the label view into edits of the current face. It keeps
 * the text panel, the transparency button and the size and position readout in step with the
 * document. ViewGeometry converts pixels to millimetres. A press picks a text, a clipart or the
 * background, a move sets the picked object's FDragOffset, and the release folds that offset into
 * the object's edges or removes an object dropped outside the view. FSyncingTextPanel marks panel
 * changes made by the editor itself, so memoEdited and startAngleEdited fire only for the user's.
 * FShownText and FShownTextGone record which text the panel shows and whether it has gone since.
 */
#include "app/LabelEditor.h"
#include "app/ButtonBar.h"
#include "app/DesignerPage.h"
#include "app/Document.h"
#include "components/ExtPageControl.h"
#include "components/LabelView.h"
#include "components/PlusSpinEdit.h"
#include "model/BackgroundObject.h"
#include "model/ClipartObject.h"
#include "model/Model.h"
#include "model/Template.h"
#include "model/TextObject.h"
#include "platform/pictures/Bitmap.h"
#include "platform/drawing/Canvas.h"
#include "platform/text/StringList.h"
#include "platform/drawing/TruncToInt.h"
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPointer>
#include <QToolBar>
#include <QToolButton>

namespace {

// The text's lines as the memo shows them.
QString MemoText(const TTextObject& text)
{
    TStringList lines;
    text.GetLines(lines);
    QStringList shown;
    for (int i = 0; i < lines.Count(); ++i)
        shown << AnsiToQString(lines[i]);
    return shown.join(QLatin1Char('\n'));
}

}  // namespace

// Each handler installed on the view and on the panel controls calls back into this editor.
TLabelEditor::TLabelEditor(TDocument& document, TDesignerPage& designer, const TReadoutLabels& readout,
                           TNotebookPages pages)
    : FDocument(document), FDesigner(designer), FReadout(readout), FPages(pages),
      FPaintBitmap(std::make_unique<TBitmap>())
{
    TLabelView* view = FDesigner.LabelView;
    view->setMouseTracking(true);
    view->setFocusPolicy(Qt::StrongFocus);
    view->OnPaint = [this](QObject*) { LabelViewPaint(); };
    view->OnMouseDown = [this](QObject*, TMouseButton, TShiftState, int x, int y) { LabelViewMouseDown(x, y); };
    view->OnMouseMove = [this](QObject*, TShiftState, int x, int y) { LabelViewMouseMove(x, y); };
    view->OnMouseUp = [this](QObject*, TMouseButton, TShiftState, int x, int y) { LabelViewMouseUp(x, y); };
    // The view's menu opens on the right-button press and takes the release
    // for itself: the drag that press began ends here, before any command
    // of the menu can change the face.
    QObject::connect(view, &QWidget::customContextMenuRequested, view, [this] { EndDrag(); });
    FDesigner.PropertiesPageControl->OnChange = [this](QObject*) { PropertiesPageControlChange(); };
    // The panel's changes reach the text tools only when the user made them.
    connect(FDesigner.TextMemo, &QPlainTextEdit::textChanged, this, [this] {
        if (!FSyncingTextPanel)
            emit memoEdited();
    });
    FDesigner.CircleTextStartAngleSpinEdit->OnChange = [this](QObject*) {
        if (!FSyncingTextPanel)
            emit startAngleEdited();
    };
    // The view, the text panel, the transparency button and the readout
    // follow the document.
    connect(&document, &TDocument::contentChanged, this, [view] { view->update(); });
    // The document may outlive the editor: the listener asks whether the
    // editor is still there.
    document.AddRemovalListener([self = QPointer<TLabelEditor>(this)](TGraphicObject* object) {
        // The listener only notes that the shown text went away. The next selection change then
        // rewrites the panel, even if an object at the same address is selected.
        if (self && object == self->FShownText)
            self->FShownTextGone = true;
        return false;
    });
    // Replacing the whole set makes the shown text pointer stale as well.
    connect(&document, &TDocument::setReplaced, this, [this] { FShownTextGone = true; });
    connect(&document, &TDocument::faceChanged, this, [this, view] {
        view->update();
        SyncTextPanel();
        SyncTransparentButton();
    });
    // The panel is rewritten only for another text, so that the text being
    // typed keeps its memo and caret.
    connect(&document, &TDocument::selectionChanged, this, [this] {
        auto* text = dynamic_cast<TTextObject*>(FDocument.SelectedObject());
        if (text != FShownText || FShownTextGone)
            ShowTextProperties(text);
        SyncTransparentButton();
        ShowObjectDimensions(FDocument.SelectedObject());
    });
    connect(&document, &TDocument::objectChanged, this, [this](TGraphicObject* object) { FollowObject(object); });
}

TLabelEditor::~TLabelEditor() = default;

TLabelEditor::TViewGeometry TLabelEditor::ViewGeometry() const
{
    TViewGeometry g;
    TModel* face = FDocument.CurrentModel();
    if (!face || !face->GetTemplate())
        return g;
    const TLabelView* view = FDesigner.LabelView;
    const int w = view->width();
    const int h = view->height();
    const double m = face->FViewMargin;
    // The face is fitted into the view less the margin on each side: a view 600 pixels wide with a
    // 10-pixel margin fits the face into 580.
    g.Scale = face->GetFitScale(TruncToInt(w - 2 * m), TruncToInt(h - 2 * m));
    g.Origin = face->GetViewOrigin(w, h);
    return g;
}

TMmPoint TLabelEditor::ToMm(int x, int y) const
{
    const TViewGeometry g = ViewGeometry();
    // Converts pixels to millimetres by subtracting the origin and dividing by the scale. With
    // origin (20,20) and scale 4, pixel (60,100) becomes (10,20).
    return (TMmPoint(x, y) - g.Origin) / g.Scale;
}

void TLabelEditor::LabelViewPaint()
{
    TLabelView* view = FDesigner.LabelView;
    TBitmap& bitmap = *FPaintBitmap;
    // The off-screen bitmap is resized only when the view's size changed. The whole face is drawn
    // into it and then copied to the view in one call.
    if (bitmap.Width() != view->width())
        bitmap.SetWidth(view->width());
    if (bitmap.Height() != view->height())
        bitmap.SetHeight(view->height());
    TCanvas& canvas = *bitmap.Canvas();
    canvas.Handle()->SetMapMode(MM_TEXT);
    canvas.Brush.Color = clWhite;
    canvas.Brush.Style = bsSolid;
    canvas.FillRect(TRect{0, 0, bitmap.Width(), bitmap.Height()});
    TModel* face = FDocument.CurrentModel();
    if (face && face->GetTemplate()) {
        const TViewGeometry g = ViewGeometry();
        TTemplate* t = face->GetTemplate();
        // The face is drawn at the template's size times the scale, in design mode and with the
        // selection marks.
        face->Draw(canvas, TruncToInt(t->GetWidth() * g.Scale), TruncToInt(t->GetHeight() * g.Scale), g.Origin,
                   {.Design = true, .Selection = true});
    }
    view->Canvas()->Draw(0, 0, bitmap);
    // Drawing measures the texts: the readout shows the size just drawn.
    ShowObjectDimensions(FDocument.SelectedObject());
}

TTextObject* TLabelEditor::HitTestTexts(const TMmPoint& p)
{
    TModel* face = FDocument.CurrentModel();
    if (!face)
        return nullptr;
    const TLabelView* view = FDesigner.LabelView;
    // Texts are tested from last to first, so the one drawn on top wins. Each test needs a canvas
    // mapped like the view, kept in FHitImage. That image is reallocated only when the view's size
    // changed, and is at least 1 by 1 so that an empty view still gives a valid image.
    for (int i = face->GetTextCount() - 1; i >= 0; --i) {
        TTextObject* text = face->GetText(i);
        if (FHitImage.size() != view->size())
            FHitImage = QImage(view->size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
        TCanvas canvas(&FHitImage);
        const double scale = face->BeginMapping(canvas);
        face->SetViewport(canvas, view->width(), view->height(), TMmPoint(0, 0));
        if (text->HitTestWithCanvas(canvas, scale, p))
            return text;
    }
    return nullptr;
}

TClipartObject* TLabelEditor::HitTestCliparts(const TMmPoint& p)
{
    TModel* face = FDocument.CurrentModel();
    if (!face)
        return nullptr;
    // Cliparts are tested in the same top-first order.
    for (int i = face->GetClipartCount() - 1; i >= 0; --i)
        if (face->GetClipart(i)->HitTest(p))
            return face->GetClipart(i);
    return nullptr;
}

bool TLabelEditor::HitTestBackground(const TMmPoint& p)
{
    TModel* face = FDocument.CurrentModel();
    if (!face || face->GetBackground()->IsEmpty())
        return false;
    return face->GetBackground()->HitTest(p);
}

void TLabelEditor::LabelViewMouseDown(int x, int y)
{
    TModel* face = FDocument.CurrentModel();
    const TMmPoint p = ToMm(x, y);
    FDragStart = p;
    // The current object is cleared before hit testing, so a press on empty space leaves nothing
    // to drag.
    FDocument.SetCurrentObject(nullptr);
    TDesignerPage& d = FDesigner;
    // Hit order: texts, cliparts, the background; the pressed object's tab
    // comes up (the wizard shows its text page instead of the Text tab).
    TGraphicObject* pressed = nullptr;
    TTabSheet* tab = nullptr;
    if (TTextObject* t = HitTestTexts(p)) {
        pressed = t;
        if (FPages.Current() == QLatin1String("WizardPage"))
            emit wizardTextPressed();
        else
            tab = d.TextTabSheet;
    } else if (TClipartObject* c = HitTestCliparts(p)) {
        pressed = c;
        tab = d.ClipartTabSheet;
    } else if (HitTestBackground(p)) {
        pressed = face->GetBackground();
        tab = d.BackgroundTabSheet;
    }
    if (tab) {
        // FPressing is raised around the tab change so that PropertiesPageControlChange, which
        // would otherwise select the tab's first object, keeps the pressed object selected. The
        // old value is restored rather than cleared.
        const bool wasPressing = FPressing;
        FPressing = true;
        d.PropertiesPageControl->SetActivePage(tab);
        FPressing = wasPressing;
    }
    // The pressed object alone is selected; a press on empty space clears
    // the selection.
    FDocument.SetCurrentObject(pressed);
    FDocument.Select(pressed);
    // The drag starts at offset zero, and moves measure from FDragStart.
    if (pressed)
        pressed->FDragOffset = TMmPoint(0, 0);
    if (dynamic_cast<TTextObject*>(pressed))
        FocusMemo();
    FDocument.Changed();
}

void TLabelEditor::LabelViewMouseMove(int x, int y)
{
    if (!FDocument.CurrentModel())
        return;
    const TMmPoint p = ToMm(x, y);
    if (TGraphicObject* o = FDocument.CurrentObject()) {
        // The offset is always measured from the press point, not from the last move. The document
        // is told of a change only when the offset differs from the previous one.
        const TMmPoint d = p - FDragStart;
        o->FDragOffset = d;
        if (d != FDragLast)
            FDocument.Changed();
        FDragLast = d;
    }
    // A move with nothing pressed still updates the mouse readout.
    ShowPositionInfo(FDocument.SelectedObject(), p);
}

void TLabelEditor::LabelViewMouseUp(int x, int y)
{
    TModel* face = FDocument.CurrentModel();
    if (!face)
        return;
    const TMmPoint p = ToMm(x, y);
    if (TGraphicObject* o = FDocument.CurrentObject()) {
        o->FDragOffset = p - FDragStart;
        // Each edge is written back from its getter while the drag offset is still set, and only
        // after that does the offset return to zero.
        o->SetLeft(o->GetLeft());
        o->SetRight(o->GetRight());
        o->SetTop(o->GetTop());
        o->SetBottom(o->GetBottom());
        o->FDragOffset = TMmPoint(0, 0);
        // An object released wholly outside the visible area leaves the face. The background is
        // emptied by sizing its picture to 0 by 0, and any other object is removed.
        if (IsObjectInView(o)) {
            FDocument.Changed(o);
        } else if (o == face->GetBackground()) {
            TBitmap* picture = face->GetBackground()->GetBitmap();
            picture->SetWidth(0);
            picture->SetHeight(0);
            FDocument.Edited(face, o);
        } else {
            FDocument.Remove(face, o);
        }
    }
    FDocument.SetCurrentObject(nullptr);
    FDocument.Changed();
    ShowPositionInfo(FDocument.SelectedObject(), p);
}

// Cancels a drag in progress: the offset is discarded rather than folded into the edges.
void TLabelEditor::EndDrag()
{
    TGraphicObject* o = FDocument.CurrentObject();
    if (!o)
        return;
    o->FDragOffset = TMmPoint(0, 0);
    FDocument.SetCurrentObject(nullptr);
    FDocument.Changed();
}

bool TLabelEditor::IsObjectInView(TGraphicObject* object) const
{
    if (!FDocument.CurrentModel())
        return false;
    const TViewGeometry g = ViewGeometry();
    const TLabelView* view = FDesigner.LabelView;
    // The visible area in millimetres is the view's pixel rectangle shifted by the origin and
    // divided by the scale. With origin (20,20), scale 4 and a 600 by 400 view, it spans -5 to 145
    // across and -5 to 95 down.
    const TMmRect area =
        TMmRect(-g.Origin.X, -g.Origin.Y, view->width() - g.Origin.X, view->height() - g.Origin.Y) / g.Scale;
    return object->GetOuterBounds().Intersects(area);
}

void TLabelEditor::SetCurrentLabel(int index)
{
    // The page does not change when the document refuses the index.
    if (!FDocument.SetCurrentLabel(index))
        return;
    TDesignerPage& d = FDesigner;
    d.MainPageControl->SetActivePage(d.MainCurrentDesignTabSheet);
    FPages.Show(QStringLiteral("MainPage"));
}

void TLabelEditor::PropertiesPageControlChange()
{
    // A tab change caused by a press keeps the pressed object selected.
    if (FPressing)
        return;
    TModel* face = FDocument.CurrentModel();
    TDesignerPage& d = FDesigner;
    TTabSheet* page = d.PropertiesPageControl->ActivePage();
    // Choosing a tab by hand selects that tab's first object, when there is one.
    if (page == d.TextTabSheet) {
        if (face->GetTextCount() > 0)
            FDocument.Select(face->GetText(0));
        SyncTextPanel();
    } else if (page == d.ClipartTabSheet) {
        if (face->GetClipartCount() > 0)
            FDocument.Select(face->GetClipart(0));
        SyncTransparentButton();
    } else if (page == d.BackgroundTabSheet) {
        if (!face->GetBackground()->IsEmpty())
            FDocument.Select(face->GetBackground());
    }
}

void TLabelEditor::FormKeyDown(unsigned short& key, TShiftState shift)
{
    // Shortcuts act only while the main page is shown.
    if (FPages.Current() != QLatin1String("MainPage"))
        return;
    if (shift & ssCtrl) {
        void (TLabelEditor::*command)() = nullptr;
        if (key == 'C')
            command = &TLabelEditor::copyRequested;
        else if (key == 'V')
            command = &TLabelEditor::pasteRequested;
        else if (key == 'X')
            command = &TLabelEditor::cutRequested;
        if (command) {
            // The key is zeroed so that nothing else handles it, and the matching request is then
            // emitted through the pointer to the signal.
            key = 0;
            emit(this->*command)();
            return;
        }
    }
    TGraphicObject* selected = FDocument.SelectedObject();
    TModel* face = FDocument.CurrentModel();
    // Delete and the arrow keys act only on a selected clipart or on the background.
    if (!selected || (!dynamic_cast<TClipartObject*>(selected) && selected != face->GetBackground()))
        return;
    if (key == VK_DELETE) {
        DeleteSelectedImage();
    } else if (key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN) {
        // Arrow keys are consumed after the nudge, while Delete leaves the key as it was.
        NudgeSelectedImage(key, shift);
        key = 0;
    }
}

void TLabelEditor::DeleteSelectedImage()
{
    TModel* face = FDocument.CurrentModel();
    TGraphicObject* selected = FDocument.SelectedObject();
    // The document is told of a change at the end in every case, even when nothing was selected.
    if (auto* clipart = dynamic_cast<TClipartObject*>(selected)) {
        FDocument.Remove(face, clipart);
    } else if (selected && selected == face->GetBackground()) {
        TBitmap* picture = face->GetBackground()->GetBitmap();
        picture->SetWidth(0);
        picture->SetHeight(0);
        FDocument.Deselect(selected);
        FDocument.Edited(face, selected);
    }
    FDocument.Changed();
}

void TLabelEditor::NudgeSelectedImage(unsigned short key, TShiftState shift)
{
    TGraphicObject* o = FDocument.SelectedObject();
    if (!o)
        return;
    // Ctrl steps by 1.0 and a plain arrow by 0.1. All four edges move by the same amount, so the
    // size stays the same.
    const double step = (shift & ssCtrl) ? 1.0 : 0.1;
    double dx = 0, dy = 0;
    if (key == VK_LEFT)
        dx = -step;
    else if (key == VK_RIGHT)
        dx = step;
    else if (key == VK_UP)
        dy = -step;
    else if (key == VK_DOWN)
        dy = step;
    o->SetLeft(o->GetLeft() + dx);
    o->SetRight(o->GetRight() + dx);
    o->SetTop(o->GetTop() + dy);
    o->SetBottom(o->GetBottom() + dy);
    FDocument.Changed(o);
}

QString TLabelEditor::PositionText(double value)
{
    // Cut through an integer so that -0.004 reads "0", not "-0"; values
    // beyond the integer's range saturate and NaN reads "0".
    const double cut = double(TruncToInt64(value * 100)) * 0.01;
    // Two decimals are kept by truncation, not rounding, so 12.3456 reads 12.34. The 'g' format
    // with 15 digits drops the float noise of the multiplication and any trailing zeros, and the
    // locale supplies the decimal separator.
    return QLocale().toString(cut == 0 ? 0.0 : cut, 'g', 15);
}

void TLabelEditor::ShowPositionInfo(TGraphicObject* object, const TMmPoint& p)
{
    const QString dash = QStringLiteral("-");
    // A point at or beyond 1,000,000 in X shows as dashes; FollowObject passes 5,000,000 to get
    // them.
    if (p.X >= 1000000) {
        FReadout.MouseX->setText(dash);
        FReadout.MouseY->setText(dash);
    } else {
        FReadout.MouseX->setText(PositionText(p.X));
        FReadout.MouseY->setText(PositionText(p.Y));
    }
    ShowObjectDimensions(object);
}

void TLabelEditor::ShowObjectDimensions(TGraphicObject* object)
{
    const QString dash = QStringLiteral("-");
    if (object) {
        double right = object->GetRight();
        double bottom = object->GetBottom();
        // A straight text's size is what it measured when drawn, not its
        // stored right and bottom edges; a circular text, and a text not
        // drawn yet (the drawing that follows shows its size), show the box.
        if (auto* text = dynamic_cast<TTextObject*>(object); text && !text->GetCircleText() && text->IsMeasured()) {
            right = text->GetMeasuredRight();
            bottom = text->GetMeasuredBottom();
        }
        FReadout.Left->setText(PositionText(object->GetLeft()));
        FReadout.Top->setText(PositionText(object->GetTop()));
        FReadout.Width->setText(PositionText(right - object->GetLeft()));
        FReadout.Height->setText(PositionText(bottom - object->GetTop()));
    } else {
        FReadout.Left->setText(dash);
        FReadout.Top->setText(dash);
        FReadout.Width->setText(dash);
        FReadout.Height->setText(dash);
    }
}

void TLabelEditor::EnableTextControls(bool on)
{
    TDesignerPage& d = FDesigner;
    for (QWidget* w : {static_cast<QWidget*>(d.TextShrinkButton), static_cast<QWidget*>(d.TextGrowButton),
                       static_cast<QWidget*>(d.TextCenterButton), static_cast<QWidget*>(d.TextFontButton),
                       static_cast<QWidget*>(d.TextColorButton), static_cast<QWidget*>(d.TextLeftJustifyButton),
                       static_cast<QWidget*>(d.TextCenterJustifyButton),
                       static_cast<QWidget*>(d.TextRightJustifyButton), static_cast<QWidget*>(d.TextDeleteTextButton),
                       static_cast<QWidget*>(d.TextBoldButton), static_cast<QWidget*>(d.TextItalicButton),
                       static_cast<QWidget*>(d.TextUnderlineButton), static_cast<QWidget*>(d.TextMemo),
                       static_cast<QWidget*>(d.TextRotateButton), static_cast<QWidget*>(d.TextCircleTextButton)})
        w->setEnabled(on);
}

void TLabelEditor::ShowTextProperties(TTextObject* text)
{
    TDesignerPage& d = FDesigner;
    // The previous flag is restored rather than cleared, so a nested call does not re-enable the
    // user signals early.
    const bool wasSyncing = FSyncingTextPanel;
    FSyncingTextPanel = true;
    // Showing a text, or no text, clears the gone flag.
    FShownText = text;
    FShownTextGone = false;
    d.TextMemo->clear();
    if (text) {
        d.TextMemo->setPlainText(MemoText(*text));
        QFont memoFont = d.TextMemo->font();
        // The memo font is set to 12 points each time a text is shown.
        memoFont.setPointSize(12);
        d.TextMemo->setFont(memoFont);
        EnableTextControls(true);
        ShowTextState(text);
        FocusMemo();
    } else {
        // With no text, the style buttons are unchecked, the listeners are told there are no
        // styles, and the circle toolbar is hidden.
        d.TextBoldButton->setChecked(false);
        d.TextItalicButton->setChecked(false);
        d.TextUnderlineButton->setChecked(false);
        emit textStylesShown(false, false, false);
        EnableTextControls(false);
        d.TextCircleTextToolbar->setVisible(false);
    }
    FSyncingTextPanel = wasSyncing;
}

void TLabelEditor::ShowTextState(TTextObject* text)
{
    TDesignerPage& d = FDesigner;
    const TFontStyles& style = text->GetFontStyle();
    d.TextBoldButton->setChecked(style.Contains(fsBold));
    d.TextItalicButton->setChecked(style.Contains(fsItalic));
    d.TextUnderlineButton->setChecked(style.Contains(fsUnderline));
    emit textStylesShown(style.Contains(fsBold), style.Contains(fsItalic), style.Contains(fsUnderline));
    switch (text->GetAlignment()) {
    case taLeftJustify:
        d.TextLeftJustifyButton->setChecked(true);
        break;
    case taRightJustify:
        d.TextRightJustifyButton->setChecked(true);
        break;
    // Any alignment other than left or right checks the center button.
    default:
        d.TextCenterJustifyButton->setChecked(true);
        break;
    }
    d.TextCircleTextButton->setChecked(text->GetCircleText());
    d.TextCircleTextToolbar->setVisible(text->GetCircleText());
    d.TextCircleTextOutwardButton->setChecked(text->GetCircleTextOutward());
    d.CircleTextStartAngleSpinEdit->SetValue(text->GetCircleTextStartAngleDeg());
}

void TLabelEditor::FocusMemo()
{
    QPlainTextEdit* memo = FDesigner.TextMemo;
    // Focus moves only to a memo that can take it; a disabled or hidden memo is left alone.
    if (memo->isEnabled() && memo->isVisible())
        memo->setFocus();
}

void TLabelEditor::FollowObject(TGraphicObject* object)
{
    if (object && object == FShownText && !FShownTextGone) {
        auto* text = static_cast<TTextObject*>(object);
        const bool wasSyncing = FSyncingTextPanel;
        FSyncingTextPanel = true;
        QPlainTextEdit* memo = FDesigner.TextMemo;
        TStringList typed;
        // The memo is rewritten only when its lines differ from the text's lines, compared as
        // string lists, so a memo that already matches keeps its caret.
        typed.SetText(QStringToAnsi(memo->toPlainText()));
        if (typed.Text() != text->Lines().Text())
            memo->setPlainText(MemoText(*text));
        ShowTextState(text);
        FSyncingTextPanel = wasSyncing;
    }
    SyncTransparentButton();
    // The mouse is not over the view while a command runs: its point shows
    // as a dash.
    ShowPositionInfo(FDocument.SelectedObject(), TMmPoint(5000000, 0));
}

void TLabelEditor::SyncTextPanel()
{
    TModel* face = FDocument.CurrentModel();
    if (!face)
        return;
    // The panel follows the face's first selected object, and is emptied when that object is not a
    // text.
    ShowTextProperties(dynamic_cast<TTextObject*>(face->GetFirstSelected()));
}

void TLabelEditor::SyncTransparentButton()
{
    auto* clipart = dynamic_cast<TClipartObject*>(FDocument.SelectedObject());
    // With no clipart selected, the button keeps its last state.
    if (!clipart)
        return;
    QToolButton* button = FDesigner.ClipartTransparentButton;
    // Image 1 of the on/off pair when transparent, image 0 otherwise.
    button->setChecked(clipart->GetTransparent());
    const int image = clipart->GetTransparent() ? 1 : 0;
    // The image index is also kept as a property on the button.
    button->setProperty("imageIndex", image);
    button->setIcon(FDesigner.OKCancelImageList[size_t(image)]);
}
