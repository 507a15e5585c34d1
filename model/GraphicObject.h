#pragma once
// Base of every object placed on a label face: bounds in millimetres, the
// modified, selected and current flags, the editor's drag offset, and the
// drawing, selection, hit-test and placement operations that the kinds
// override. Streams its bounds as the published doubles Left, Top, Right,
// Bottom and a value-less custom property "FLeft".
#include "model/MmPoint.h"
#include "model/MmRect.h"
#include "platform/streams/ClassRegistry.h"
#include "platform/streams/Component.h"
#include <memory>

class TBitmap;
class TCanvas;
class TFiler;
class TModel;
class TReader;
class TWriter;

class TGraphicObject : public TComponent {
public:
    explicit TGraphicObject(TComponent* owner = nullptr);
    ~TGraphicObject() override;

    static const TPropertyTable& ClassTable();
    const TPropertyTable& GetPropertyTable() const override { return ClassTable(); }
    // The class as the stream reader creates it by name; the kinds name it
    // as their parent.
    static const TComponentClass& StreamClass();

    // Bounds as readers see them: stored value plus drag offset.
    double GetLeft() const { return DoGetLeft(); }
    double GetTop() const { return DoGetTop(); }
    double GetRight() const { return DoGetRight(); }
    double GetBottom() const { return DoGetBottom(); }
    void SetLeft(double value) { DoSetLeft(value); }
    void SetTop(double value) { DoSetTop(value); }
    void SetRight(double value) { DoSetRight(value); }
    void SetBottom(double value) { DoSetBottom(value); }

    // The flag argument is not used by any kind.
    virtual void Draw(TCanvas& canvas, bool flag, const TMmPoint& origin, double scale);
    virtual void DrawSelection(TCanvas& canvas, const TMmPoint& origin, double scale);
    virtual bool HitTest(const TMmPoint& point);
    virtual int HitHandle(const TMmPoint& point);
    virtual void PlaceDefault(TModel* face);
    virtual TMmRect GetOuterBounds();
    virtual TMmRect GetBounds();
    // The box HasSameBounds compares; here the outer bounds.
    virtual TMmRect GetComparisonBounds() { return GetOuterBounds(); }
    virtual int GetTally();
    virtual bool IsModified();
    // Ignored while the object is read from a stream.
    virtual void SetModified(bool value);
    // Inverts the square of 2 mm side centred on the point.
    virtual void DrawHandle(TCanvas& canvas, const TMmPoint& point, double scale);

    bool IsSelected() const { return FSelected; }
    // A change of the selection also marks the object modified.
    void SetSelected(bool value);
    // Left, Top, Right, Bottom from the source's getters, in this order.
    void AssignBounds(TGraphicObject& source);
    void Scale(double xFactor, double yFactor);
    // Shrinks the longer side by amount and the shorter in proportion,
    // keeping the centre; nothing when a side would fall below 1 mm.
    void Shrink(double amount);
    void Grow(double amount) { Shrink(-amount); }
    // Whether the comparison boxes of the two objects are equal.
    static bool HasSameBounds(TGraphicObject& a, TGraphicObject& b);

    void DefineProperties(TFiler& filer) override;
    void Loaded() override;

    // Written directly by the label editor.
    bool FCurrent = false;
    TMmPoint FDragOffset;

protected:
    virtual double DoGetLeft() const;
    virtual void DoSetLeft(double value);
    virtual double DoGetRight() const;
    virtual void DoSetRight(double value);
    virtual double DoGetTop() const;
    virtual void DoSetTop(double value);
    virtual double DoGetBottom() const;
    virtual void DoSetBottom(double value);
    virtual void WriteEmptyData(TWriter& writer);
    virtual void ReadEmptyData(TReader& reader);
    // Outlines the bounds with a black not-xor pen, dotted or solid.
    void DrawBoundsOutline(TCanvas& canvas, bool dotted, double scale);
    // The frame from (l, t) to (r, b) in device units, drawn the same way.
    static void DrawNotXorFrame(TCanvas& canvas, int l, int t, int r, int b, bool dotted);

    std::unique_ptr<TBitmap> FHandleBitmap;
    bool FModified = false;
    bool FSelected = false;

private:
    double FTop = 0.0;
    double FLeft = 0.0;
    double FBottom = 50.0;
    double FRight = 50.0;
};
