#pragma once
// One label face: its template, its background, and the ordered lists of
// clipart and text objects drawn over it. The face draws itself on any
// canvas by mapping millimetres onto a device rectangle, answers the
// editor's questions about selection, modification and emptiness, and
// streams its objects as the custom property "ObjectList".
#include "model/EditionRules.h"
#include "model/MmPoint.h"
#include "platform/streams/ClassRegistry.h"
#include "platform/streams/Component.h"
#include <vector>

class TBackgroundObject;
class TCanvas;
class TClipartObject;
class TGraphicObject;
class TReader;
class TTemplate;
class TTextObject;
class TWriter;

// How a face is drawn; every switch is off by default (page mode: no
// guides, the clip coming only from drawing outside design mode).
struct TDrawOptions {
    // Design mode: the guides, and every object, even one outside the
    // canvas; off, objects that leave no pixel on the canvas are skipped.
    bool Design = false;
    // In design mode, the selected objects' frames.
    bool Selection = false;
    // The face clips to its template for the drawing and resets the clip.
    bool Clip = false;
};

class TModel : public TComponent {
public:
    // Logical units per millimetre of every face drawing.
    static constexpr double MappingScale = 23.0;

    explicit TModel(TComponent* owner = nullptr);
    ~TModel() override;

    static const TPropertyTable& ClassTable();
    const TPropertyTable& GetPropertyTable() const override { return ClassTable(); }
    // The class as the stream reader creates it by name.
    static const TComponentClass& StreamClass();

    // The sum of the objects' tallies.
    virtual int GetTally();
    // The "ObjectList" data: template, background, cliparts, texts.
    virtual void WriteObjectList(TWriter& writer);
    // Reads the "ObjectList" data, appending to what the face holds. A
    // first component that is not a template, or a text list entry that is
    // not a text, throws the translated "Invalid file format".
    virtual void ReadObjectList(TReader& reader);
    void DefineProperties(TFiler& filer) override;

    // The rules the face and its pictures follow (the main program's until
    // set); setting them passes them on to the background and cliparts, and
    // to every picture added later.
    const TEditionRules& GetRules() const { return *FRules; }
    void SetRules(const TEditionRules& rules);

    // The template may be absent until the label set assigns one.
    TTemplate* GetTemplate() const { return FTemplate; }
    // Frees the former template and sets the background to the full size
    // of the new one. A null template is ignored.
    void SetTemplate(TTemplate* value);
    // Never null.
    TBackgroundObject* GetBackground() const { return FBackground; }
    // Frees the former background. A null background is ignored.
    void SetBackground(TBackgroundObject* value);

    // Texts. An absent object is never added; removing or deleting an
    // entry does not free the object.
    TTextObject* GetText(int index) const;
    int GetTextCount() const { return int(FTexts.size()); }
    void AddText(TTextObject* object);
    void InsertText(int index, TTextObject* object);
    int IndexOfText(const TTextObject* object) const;
    bool ContainsText(const TTextObject* object) const { return IndexOfText(object) != -1; }
    int RemoveText(const TTextObject* object);
    void DeleteText(int index);
    void ClearTexts();

    // Cliparts, the same shape as the texts.
    TClipartObject* GetClipart(int index) const;
    int GetClipartCount() const { return int(FCliparts.size()); }
    void AddClipart(TClipartObject* object);
    void InsertClipart(int index, TClipartObject* object);
    int IndexOfClipart(const TClipartObject* object) const;
    int RemoveClipart(const TClipartObject* object);
    void DeleteClipart(int index);

    // Deselects everything, frees the texts and cliparts and empties the
    // background's picture; the background object and its bounds stay.
    void Clear();
    void DeselectAll();
    bool IsModified();
    void SetModified(bool value);
    // No picture on the background and no clipart or text.
    bool IsEmpty();
    // The first selected text, else clipart, else the background if selected.
    TGraphicObject* GetFirstSelected();
    // Whether another text of the face has the same outer bounds.
    bool HasTextAtSameBounds(TTextObject* text);
    void ScaleObjects(double xFactor, double yFactor);
    // Appends copies of the source's objects, fitted to this face's size:
    // the background and cliparts scaled, texts only moved.
    void CopyDesignFrom(TModel* source);

    // Draws the face into the width x height device rectangle whose
    // top-left corner is origin (device units), as the options say.
    void Draw(TCanvas& canvas, int width, int height, const TMmPoint& origin, const TDrawOptions& options);
    // The smaller of width / template width and height / template height.
    double GetFitScale(int width, int height);
    // Where the fitted face's top-left corner goes in a view of that size.
    TMmPoint GetViewOrigin(int width, int height);

    // The face's mapping from millimetres to a device rectangle, also used
    // on their own by the editor and the text tools. BeginMapping returns
    // the logical units per millimetre: MappingScale, or under a scale base
    // the base divided by the width truncated to whole millimetres (0 for a
    // face narrower than 1 mm, which is then not drawn).
    double BeginMapping(TCanvas& canvas);
    void SetViewport(TCanvas& canvas, int width, int height, const TMmPoint& origin);
    void EndMapping(TCanvas& canvas, int width, int height);

    // Margin in pixels kept free around the face in a view.
    int FViewMargin = 20;
    // Top-left corner of the face's full area on the printed page (mm).
    TMmPoint FPagePosition;

private:
    void DrawSelectionFrames(TCanvas& canvas, double scale);

    std::vector<TTextObject*> FTexts;
    std::vector<TClipartObject*> FCliparts;
    TBackgroundObject* FBackground = nullptr;
    TTemplate* FTemplate = nullptr;
    const TEditionRules* FRules = &TEditionRules::Main();
};
