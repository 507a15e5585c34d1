#pragma once
// The thumbnail holder written as the second section of a design file: one
// bitmap, published as "Bitmap" and streamed as "Bitmap.Data" (an unsigned
// 32-bit count and a BMP file) when it is not empty, then the value-less
// custom property "FBitmap".
#include "platform/streams/Component.h"
#include <memory>

class TBitmap;
class TReader;
class TWriter;

class TModelSetInfo : public TComponent {
public:
    explicit TModelSetInfo(TComponent* owner = nullptr);
    ~TModelSetInfo() override;

    static const TPropertyTable& ClassTable();
    const TPropertyTable& GetPropertyTable() const override { return ClassTable(); }

    // The holder's own bitmap (never null); setting copies the other's pixels.
    TBitmap* GetBitmap() const { return FBitmap.get(); }
    void SetBitmap(const TBitmap* bitmap);

    // Only "FBitmap"; the base class's custom properties are not defined.
    void DefineProperties(TFiler& filer) override;
    void Loaded() override;

    // "FBitmap" carries no data.
    virtual void WriteEmptyData(TWriter& writer);
    virtual void ReadEmptyData(TReader& reader);

private:
    std::unique_ptr<TBitmap> FBitmap;
};
