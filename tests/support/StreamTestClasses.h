#pragma once
// Small streamable classes that use every kind of property the component
// streams know: published integers, colours, floats, strings, characters,
// enumerations and booleans, a value-less custom property, custom data with
// lists and nested components, a binary property and a sub-object.
#include "platform/drawing/Colors.h"
#include "platform/streams/Component.h"
#include <vector>

enum TSampleAlignment { taLeftJustify, taRightJustify, taCenter };

// A nested object created by class name inside TStreamSample's "ObjectList".
class TStreamItem : public TComponent {
public:
    using TComponent::TComponent;
    static const TPropertyTable& ClassTable();
    const TPropertyTable& GetPropertyTable() const override { return ClassTable(); }

    int GetCount() const { return Count; }
    void SetCount(int v) { Count = v; }
    int Count = 0;
};

class TStreamSample : public TComponent {
public:
    using TComponent::TComponent;
    static const TPropertyTable& ClassTable();
    const TPropertyTable& GetPropertyTable() const override { return ClassTable(); }
    void DefineProperties(TFiler& filer) override;
    void Loaded() override;

    int GetNumber() const { return Number; }
    void SetNumber(int v) { Set(Number, v); }
    TColor GetColor() const { return Color; }
    void SetColor(TColor v) { Set(Color, v); }
    double GetValue() const { return Value; }
    void SetValue(double v) { Set(Value, v); }
    AnsiString GetText() const { return Text; }
    void SetText(const AnsiString& v) { Set(Text, v); }
    unsigned char GetCharset() const { return Charset; }
    void SetCharset(unsigned char v) { Set(Charset, v); }
    TSampleAlignment GetAlignment() const { return Alignment; }
    void SetAlignment(TSampleAlignment v) { Set(Alignment, v); }
    bool GetTransparent() const { return Transparent; }
    void SetTransparent(bool v) { Set(Transparent, v); }

    int Number = 0;
    TColor Color = 0;
    double Value = 0;
    AnsiString Text;
    unsigned char Charset = 0;
    TSampleAlignment Alignment = taLeftJustify;
    bool Transparent = true;

    // Custom data: lines, then nested items, then a style flag.
    std::vector<AnsiString> Lines;
    std::vector<TStreamItem*> Items;  // owned as components
    bool Bold = false;
    // The binary property "Blob".
    std::vector<uint8_t> Blob;
    // The sub-object "Picture", streamed as "Picture.Data" when not empty.
    std::vector<uint8_t> Picture;

    bool Modified = false;
    int LoadedCalls = 0;

private:
    template <class T>
    void Set(T& field, const T& v)
    {
        if (field == v)
            return;
        field = v;
        if (!IsLoading())
            Modified = true;
    }
};

// Registers both classes for streaming (idempotent).
void RegisterStreamTestClasses();
