#include "model/Model.h"
#include "model/BackgroundObject.h"
#include "model/ClipartObject.h"
#include "model/RectTemplate.h"
#include "model/Template.h"
#include "model/TemplateCD.h"
#include "model/TemplateCDCase.h"
#include "model/TemplateCDSpine.h"
#include "model/TemplateJewelFront.h"
#include "model/TemplateTrayCard.h"
#include "model/TextObject.h"
#include "platform/pictures/Bitmap.h"
#include "platform/drawing/Canvas.h"
#include "platform/drawing/DeviceContext.h"
#include "platform/Exception.h"
#include "platform/streams/Filer.h"
#include "platform/streams/PropertyTable.h"
#include "platform/streams/Reader.h"
#include "platform/streams/Stream.h"
#include "platform/text/Translator.h"
#include "platform/drawing/TruncToInt.h"
#include "platform/streams/Writer.h"
#include <QPolygonF>
#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// Where on the page an object can leave pixels, in millimetres, and whether
// that is known. Pictures stay within their bounds. A straight text stays
// within its measured block turned about its corner, give or take a line's
// height and a tenth of the block for glyphs that overhang their advance and
// for a block measured at another scale. A text not measured yet, or set on
// a circle, may reach anywhere.
struct TReach {
    bool Known = false;
    QRectF Box;
};

TReach ObjectReach(TGraphicObject& object)
{
    TReach reach;
    auto* text = dynamic_cast<TTextObject*>(&object);
    if (!text) {
        const TMmRect b = object.GetOuterBounds().Normalized();
        reach.Box = QRectF(QPointF(b.Left, b.Top), QPointF(b.Right, b.Bottom));
        reach.Known = true;
        return reach;
    }
    const double left = text->GetLeft(), top = text->GetTop();
    const double right = text->GetMeasuredRight(), bottom = text->GetMeasuredBottom();
    if (text->GetCircleText() || !(right > left) || !(bottom > top))
        return reach;
    const TMmPoint corner = MmPoint(left, top);
    const double angle = DegToRad(text->GetRotation() * 0.1);
    QPolygonF block;
    for (const TMmPoint& p : {corner, MmPoint(right, top), MmPoint(right, bottom), MmPoint(left, bottom)}) {
        const TMmPoint q = p.RotateAround(corner, angle);
        block << QPointF(q.X, q.Y);
    }
    const double em = std::max(std::abs(text->GetFontHeight()), std::abs(text->GetFontSize())) * 25.4 / 72.0;
    const double slack = em + 0.1 * std::max(right - left, bottom - top);
    reach.Box = block.boundingRect().adjusted(-slack, -slack, slack, slack);
    reach.Known = true;
    return reach;
}

// Whether the object can leave a pixel on the canvas: its reach mapped to
// the device meets the target, cut to the clip region. A pixel of slack
// covers the rounding of the mapping.
bool MeetsCanvas(TGraphicObject& object, TCanvas& canvas, double scale)
{
    const TReach reach = ObjectReach(object);
    if (!reach.Known)
        return true;
    TDeviceContext& dc = *canvas.Handle();
    const QImage* target = dc.Target();
    if (!target)
        return true;
    QRectF area(0, 0, target->width(), target->height());
    if (dc.HasClipRegion())
        area = area.intersected(QRectF(dc.ClipRegion().boundingRect()));
    const QRectF logical(reach.Box.left() * scale, reach.Box.top() * scale, reach.Box.width() * scale,
                         reach.Box.height() * scale);
    const QRectF device = dc.MappingTransform().mapRect(logical).adjusted(-2, -2, 2, 2);
    return device.intersects(area);
}

[[noreturn]] void InvalidFileFormat()
{
    throw Exception(Translate("Invalid file format"));
}

bool IsFaceTemplate(const TComponent* c)
{
    return dynamic_cast<const TTemplateCD*>(c) || dynamic_cast<const TTemplateCDSpine*>(c) ||
           dynamic_cast<const TTemplateCDCase*>(c) || dynamic_cast<const TTemplateJewelFront*>(c) ||
           dynamic_cast<const TTemplateTrayCard*>(c);
}

// A copy of the object made by writing it as a component stream into s
// (from its start) and reading it back as a new object of the class named
// in the stream. The stream is not truncated: the read stops at the end of
// the component just written.
std::unique_ptr<TComponent> CloneThroughStream(TMemoryStream& s, TComponent& object)
{
    s.SetPosition(0);
    WriteComponent(s, object);
    s.SetPosition(0);
    return std::unique_ptr<TComponent>(ReadComponent(s, nullptr));
}

template <class T>
std::unique_ptr<T> AsKind(std::unique_ptr<TComponent> c)
{
    if (auto* p = dynamic_cast<T*>(c.get())) {
        c.release();
        return std::unique_ptr<T>(p);
    }
    return nullptr;  // c frees an object of another kind
}

// The list operations shared by the texts and the cliparts. An absent
// object is never put in a list; an index at or beyond the count appends.
template <class T>
void InsertInList(std::vector<T*>& list, int index, T* object)
{
    if (!object)
        return;
    if (index >= 0 && index < int(list.size()))
        list.insert(list.begin() + index, object);
    else
        list.push_back(object);
}

template <class T>
int IndexInList(const std::vector<T*>& list, const T* object)
{
    auto it = std::find(list.begin(), list.end(), object);
    return it == list.end() ? -1 : int(it - list.begin());
}

// Removes the entry when the index is in range; the object is not freed.
template <class T>
void DeleteFromList(std::vector<T*>& list, int index)
{
    if (index >= 0 && index < int(list.size()))
        list.erase(list.begin() + index);
}

template <class T>
int RemoveFromList(std::vector<T*>& list, const T* object)
{
    const int index = IndexInList(list, object);
    DeleteFromList(list, index);
    return index;
}
}

TModel::TModel(TComponent* owner) : TComponent(owner)
{
    SetBackground(new TBackgroundObject(nullptr));
}

TModel::~TModel()
{
    for (TTextObject* t : FTexts)
        delete t;
    FTexts.clear();
    for (TClipartObject* c : FCliparts)
        delete c;
    FCliparts.clear();
    delete FBackground;
    FBackground = nullptr;
    delete FTemplate;
    FTemplate = nullptr;
}

const TComponentClass& TModel::StreamClass()
{
    static const TComponentClass cls{"TModel", [](TComponent* owner) -> TComponent* { return new TModel(owner); }};
    return cls;
}

const TPropertyTable& TModel::ClassTable()
{
    static const TPropertyTable table("TModel", &TComponent::ClassTable());
    return table;
}

// ---- Template and background --------------------------------------------------

void TModel::SetRules(const TEditionRules& rules)
{
    FRules = &rules;
    FBackground->SetRules(rules);
    for (TClipartObject* c : FCliparts)
        c->SetRules(rules);
}

void TModel::SetTemplate(TTemplate* value)
{
    if (!value || value == FTemplate)
        return;
    delete FTemplate;
    FTemplate = value;
    if (FBackground) {
        FBackground->SetLeft(0);
        FBackground->SetTop(0);
        FBackground->SetRight(FTemplate->GetWidth());
        FBackground->SetBottom(FTemplate->GetHeight());
    }
}

void TModel::SetBackground(TBackgroundObject* value)
{
    if (!value || value == FBackground)
        return;
    delete FBackground;
    FBackground = value;
    FBackground->SetRules(*FRules);
}

// ---- Lists ----------------------------------------------------------------------

TTextObject* TModel::GetText(int index) const
{
    return FTexts.at(size_t(index));
}

void TModel::AddText(TTextObject* object)
{
    InsertText(GetTextCount(), object);
}

void TModel::InsertText(int index, TTextObject* object)
{
    InsertInList(FTexts, index, object);
}

int TModel::IndexOfText(const TTextObject* object) const
{
    return IndexInList(FTexts, object);
}

int TModel::RemoveText(const TTextObject* object)
{
    return RemoveFromList(FTexts, object);
}

void TModel::DeleteText(int index)
{
    DeleteFromList(FTexts, index);
}

void TModel::ClearTexts()
{
    FTexts.clear();
}

TClipartObject* TModel::GetClipart(int index) const
{
    return FCliparts.at(size_t(index));
}

void TModel::AddClipart(TClipartObject* object)
{
    InsertClipart(GetClipartCount(), object);
}

void TModel::InsertClipart(int index, TClipartObject* object)
{
    if (object)
        object->SetRules(*FRules);
    InsertInList(FCliparts, index, object);
}

int TModel::IndexOfClipart(const TClipartObject* object) const
{
    return IndexInList(FCliparts, object);
}

int TModel::RemoveClipart(const TClipartObject* object)
{
    return RemoveFromList(FCliparts, object);
}

void TModel::DeleteClipart(int index)
{
    DeleteFromList(FCliparts, index);
}

// ---- Whole face -----------------------------------------------------------------

void TModel::Clear()
{
    DeselectAll();
    while (!FTexts.empty()) {
        TTextObject* t = FTexts.front();
        DeleteText(0);
        delete t;
    }
    while (!FCliparts.empty()) {
        TClipartObject* c = FCliparts.front();
        DeleteClipart(0);
        delete c;
    }
    // The picture is emptied directly, so the background is not marked modified.
    FBackground->GetBitmap()->SetWidth(0);
    FBackground->GetBitmap()->SetHeight(0);
}

void TModel::DeselectAll()
{
    FBackground->SetSelected(false);
    for (TClipartObject* c : FCliparts)
        c->SetSelected(false);
    for (TTextObject* t : FTexts)
        t->SetSelected(false);
}

bool TModel::IsModified()
{
    if (FBackground->IsModified())
        return true;
    for (TClipartObject* c : FCliparts)
        if (c->IsModified())
            return true;
    for (TTextObject* t : FTexts)
        if (t->IsModified())
            return true;
    return false;
}

void TModel::SetModified(bool value)
{
    FBackground->SetModified(value);
    for (TClipartObject* c : FCliparts)
        c->SetModified(value);
    for (TTextObject* t : FTexts)
        t->SetModified(value);
}

bool TModel::IsEmpty()
{
    return FBackground->IsEmpty() && FCliparts.empty() && FTexts.empty();
}

TGraphicObject* TModel::GetFirstSelected()
{
    for (TTextObject* t : FTexts)
        if (t->IsSelected())
            return t;
    for (TClipartObject* c : FCliparts)
        if (c->IsSelected())
            return c;
    if (FBackground->IsSelected())
        return FBackground;
    return nullptr;
}

bool TModel::HasTextAtSameBounds(TTextObject* text)
{
    if (!text)
        return false;
    for (TTextObject* t : FTexts)
        if (t != text && TGraphicObject::HasSameBounds(*t, *text))
            return true;
    return false;
}

void TModel::ScaleObjects(double xFactor, double yFactor)
{
    FBackground->Scale(xFactor, yFactor);
    for (TClipartObject* c : FCliparts)
        c->Scale(xFactor, yFactor);
    for (TTextObject* t : FTexts)
        t->Scale(xFactor, yFactor);
}

int TModel::GetTally()
{
    int tally = FBackground->GetTally();
    for (TClipartObject* c : FCliparts)
        tally += c->GetTally();
    for (TTextObject* t : FTexts)
        tally += t->GetTally();
    return tally;
}

void TModel::CopyDesignFrom(TModel* source)
{
    // The factors need both faces' sizes.
    if (!source || !source->FTemplate || !FTemplate || source->FTemplate->GetWidth() <= 0 ||
        source->FTemplate->GetHeight() <= 0)
        return;
    // The source's lists as they are now, so copying a face onto itself
    // does not run over the copies it appends.
    const std::vector<TClipartObject*> cliparts = source->FCliparts;
    const std::vector<TTextObject*> texts = source->FTexts;

    TMemoryStream s;
    const double xf = FTemplate->GetWidth() / source->FTemplate->GetWidth();
    const double yf = FTemplate->GetHeight() / source->FTemplate->GetHeight();

    if (auto background = AsKind<TBackgroundObject>(CloneThroughStream(s, *source->FBackground)))
        SetBackground(background.release());
    FBackground->Scale(xf, yf);

    for (TClipartObject* c : cliparts) {
        if (auto copy = AsKind<TClipartObject>(CloneThroughStream(s, *c))) {
            copy->Scale(xf, yf);
            AddClipart(copy.release());
        }
    }
    // Texts are moved but keep their size.
    for (TTextObject* t : texts) {
        if (auto copy = AsKind<TTextObject>(CloneThroughStream(s, *t))) {
            copy->SetLeft(copy->GetLeft() * xf);
            copy->SetTop(copy->GetTop() * yf);
            AddText(copy.release());
        }
    }
}

// ---- Drawing --------------------------------------------------------------------

double TModel::BeginMapping(TCanvas& canvas)
{
    TDeviceContext* dc = canvas.Handle();
    dc->SetMapMode(MM_ANISOTROPIC);
    // Every target of the program has equal horizontal and vertical
    // resolutions, and the print code passes sizes already computed per
    // axis, so the window extent is not corrected for the resolution.
    double scale = MappingScale;
    if (FTemplate) {
        const int w = TruncToInt(FTemplate->GetWidth());
        const int h = TruncToInt(FTemplate->GetHeight());
        if (FRules->MappingScaleBase > 0)
            scale = w > 0 ? double(FRules->MappingScaleBase / w) : 0.0;
        if (scale > 0)
            dc->SetWindowExtEx(TruncToInt(double(w) * scale), TruncToInt(double(h) * scale));
    }
    dc->SetWindowOrgEx(0, 0);
    return scale;
}

void TModel::SetViewport(TCanvas& canvas, int width, int height, const TMmPoint& origin)
{
    TDeviceContext* dc = canvas.Handle();
    dc->SetViewportExtEx(width, height);
    dc->ScaleViewportExtEx(1, 1, 1, 1);
    dc->SetViewportOrgEx(TruncToInt(origin.X), TruncToInt(origin.Y));
}

void TModel::EndMapping(TCanvas& canvas, int width, int height)
{
    TDeviceContext* dc = canvas.Handle();
    dc->SetMapMode(MM_TEXT);
    dc->SetWindowExtEx(width, height);
    dc->SetWindowOrgEx(0, 0);
    dc->SetViewportOrgEx(0, 0);
    dc->SetViewportExtEx(width, height);
    dc->ScaleViewportExtEx(1, 1, 1, 1);
    dc->SetViewportOrgEx(0, 0);
}

void TModel::Draw(TCanvas& canvas, int width, int height, const TMmPoint& origin, const TDrawOptions& options)
{
    const bool design = options.Design, selection = options.Selection, clip = options.Clip;
    if (!FTemplate || !(FTemplate->GetWidth() > 0) || !(FTemplate->GetHeight() > 0))
        return;
    // A device rectangle without area has no mapping onto it.
    if (width <= 0 || height <= 0)
        return;
    const TMmPoint zero(0, 0);
    const double scale = BeginMapping(canvas);
    if (!(scale > 0)) {
        EndMapping(canvas, width, height);
        return;
    }
    SetViewport(canvas, width, height, origin);
    // Under rules without rectangle clipping only a disc face clips, and
    // its clip stays selected after the drawing.
    const bool faceClips = FRules->RectFacesClip || !dynamic_cast<TRectTemplate*>(FTemplate);
    if (clip && faceClips)
        FTemplate->SetClipRegion(canvas, zero, scale);
    if (!design && faceClips)
        FTemplate->SetClipRegion(canvas, zero, scale);
    // A page is drawn in bands of rows: an object that leaves no pixel in
    // the band is not drawn at all, which spares its picture scaling or its
    // glyph outlines. Design views keep every object, dragged ones too.
    auto meets = [&](TGraphicObject& o) { return design || MeetsCanvas(o, canvas, scale); };
    if (meets(*FBackground))
        FBackground->Draw(canvas, false, zero, scale);
    for (TClipartObject* c : FCliparts)
        if (meets(*c))
            c->Draw(canvas, false, zero, scale);
    for (TTextObject* t : FTexts)
        if (meets(*t))
            t->Draw(canvas, false, zero, scale);
    if (clip)
        FTemplate->ResetClipRegion(canvas);
    if (design) {
        FTemplate->DrawGuides(canvas, zero, scale);
        if (selection)
            DrawSelectionFrames(canvas, scale);
    }
    EndMapping(canvas, width, height);
}

void TModel::DrawSelectionFrames(TCanvas& canvas, double scale)
{
    const TMmPoint zero(0, 0);
    const TColor saved = canvas.Brush.Color;
    canvas.Brush.Color = clBlack;
    if (FBackground->IsSelected())
        FBackground->DrawSelection(canvas, zero, scale);
    for (TClipartObject* c : FCliparts)
        if (c->IsSelected())
            c->DrawSelection(canvas, zero, scale);
    for (TTextObject* t : FTexts)
        if (t->IsSelected())
            t->DrawSelection(canvas, zero, scale);
    canvas.Brush.Color = saved;
}

double TModel::GetFitScale(int width, int height)
{
    if (!FTemplate)
        return 1.0;
    const double xr = width / FTemplate->GetWidth();
    const double yr = height / FTemplate->GetHeight();
    return yr > xr ? xr : yr;
}

TMmPoint TModel::GetViewOrigin(int width, int height)
{
    if (!FTemplate)
        return TMmPoint(0, 0);
    const double aw = double(width) - 2.0 * FViewMargin;
    const double ah = double(height) - 2.0 * FViewMargin;
    const double s = GetFitScale(TruncToInt(aw), TruncToInt(ah));
    return TMmPoint((aw - FTemplate->GetWidth() * s) * 0.5 + FViewMargin,
                    (ah - FTemplate->GetHeight() * s) * 0.5 + FViewMargin);
}

// ---- Streaming ------------------------------------------------------------------

void TModel::DefineProperties(TFiler& filer)
{
    TComponent::DefineProperties(filer);
    filer.DefineProperty(
        "ObjectList", [this](TReader& r) { ReadObjectList(r); }, [this](TWriter& w) { WriteObjectList(w); }, true);
}

void TModel::WriteObjectList(TWriter& writer)
{
    if (!FTemplate)
        throw Exception("A label face without a template cannot be written");
    writer.WriteComponent(*FTemplate);
    writer.WriteComponent(*FBackground);
    writer.WriteListBegin();
    for (TClipartObject* c : FCliparts)
        writer.WriteComponent(*c);
    writer.WriteListEnd();
    writer.WriteListBegin();
    for (TTextObject* t : FTexts)
        writer.WriteComponent(*t);
    writer.WriteListEnd();
}

void TModel::ReadObjectList(TReader& reader)
{
    // The template: its class name chooses the shape. Created owned by the
    // face; anything else read here is freed again.
    {
        std::unique_ptr<TComponent> c(reader.ReadComponent(nullptr, this));
        if (!IsFaceTemplate(c.get()))
            InvalidFileFormat();
        SetTemplate(static_cast<TTemplate*>(c.release()));
    }
    reader.ReadComponent(FBackground);

    reader.ReadListBegin();
    while (!reader.EndOfList()) {
        auto clipart = std::make_unique<TClipartObject>(nullptr);
        clipart->SetRules(*FRules);
        reader.ReadComponent(clipart.get());
        AddClipart(clipart.release());
    }

    reader.ReadListBegin();
    while (!reader.EndOfList()) {
        auto text = AsKind<TTextObject>(std::unique_ptr<TComponent>(reader.ReadComponent(nullptr, nullptr)));
        if (!text)
            InvalidFileFormat();
        AddText(text.release());
    }
}
