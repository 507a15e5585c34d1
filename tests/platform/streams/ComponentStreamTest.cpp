/*
 * Tests the binary component stream: writing TStreamSample objects to bytes, reading bytes into
 * new or existing components, and converting between doubles and 10-byte extended floats. Byte
 * strings are built with B. PublishedBytes strips the fixed header and the custom-property tail,
 * so each value case compares only its published property. The fixture registers the sample
 * classes before each test because ReadComponent resolves class names through the global registry.
 * The reading tests cover alternate encodings the reader accepts, malformed input that must throw
 * without leaving components on the owner, and every truncation of a valid stream.
 */
#include "platform/streams/ClassRegistry.h"
#include "platform/Exception.h"
#include "platform/streams/ExtendedFloat.h"
#include "platform/streams/Reader.h"
#include "platform/streams/Stream.h"
#include "platform/streams/Writer.h"
#include "support/StreamTestClasses.h"
#include <bit>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <random>

namespace {
using Bytes = std::vector<uint8_t>;

// Builds byte strings: raw bytes, and short strings with their length byte.
struct B {
    Bytes b;
    // Each int is cut to one byte, so 0x80 or 200 goes in as a single raw byte; returning *this
    // lets calls chain.
    B& operator()(std::initializer_list<int> bytes)
    {
        for (int x : bytes)
            b.push_back(uint8_t(x));
        return *this;
    }
    // Short-string form: one length byte, then the characters; the size is cut to a byte, so text
    // is kept at 255 characters or fewer.
    B& s(const std::string& text)
    {
        b.push_back(uint8_t(text.size()));
        b.insert(b.end(), text.begin(), text.end());
        return *this;
    }
    // No length byte, for the signature and for long-string bodies whose length is written
    // separately.
    B& raw(const std::string& text)
    {
        b.insert(b.end(), text.begin(), text.end());
        return *this;
    }
};

// Serialises c into a fresh memory stream and returns every byte written.
Bytes Write(TComponent& c)
{
    TMemoryStream s;
    WriteComponent(s, c);
    return s.Bytes();
}

// The bytes a sample writes for its published properties only: the stream
// minus the header, the custom properties and the two closing Nulls.
Bytes PublishedBytes(TStreamSample& c)
{
    // The header is the signature, the class name and an empty component name; the tail is fixed
    // because the value cases never touch the custom properties.
    const Bytes all = Write(c);
    const Bytes head = B().raw("TPF0").s("TStreamSample").s("").b;
    // Custom properties of an empty sample: FLeft, Blob (empty), ObjectList (01 00 01 00 08).
    const Bytes tail = B().s("FLeft").s("Blob")({10, 0, 0, 0, 0}).s("ObjectList")({1, 0, 1, 0, 8, 0, 0}).b;
    // The size check comes before the slices, so when it passes the slice below is never inverted.
    EXPECT_GE(all.size(), head.size() + tail.size());
    EXPECT_TRUE(std::equal(head.begin(), head.end(), all.begin()));
    EXPECT_TRUE(std::equal(tail.begin(), tail.end(), all.end() - long(tail.size())));
    // What remains is the name/value pairs of published properties, which is empty when every
    // property is at its default.
    return Bytes(all.begin() + long(head.size()), all.end() - long(tail.size()));
}

class ComponentStream : public ::testing::Test {
protected:
    void SetUp() override { RegisterStreamTestClasses(); }
};

// One value case: a setter applied to a fresh sample, and the published bytes it must produce; an
// empty expected means the default is omitted.
struct ValueCase {
    const char* label;
    std::function<void(TStreamSample&)> set;
    Bytes expected;
};

TEST_F(ComponentStream, WritesEachValueKindWithItsTagAndOmitsDefaults)
{
    const std::string s255(255, 'a'), s256(256, 'b');
    // 256 characters overflow a length byte, so Text moves from tag 6 with one length byte to tag
    // 12 with a four-byte little-endian length, here 0, 1, 0, 0 for 256.
    Bytes lstring = B().s("Text")({12, 0, 1, 0, 0}).raw(s256).b;
    // Integers take the smallest signed width, all little-endian: -128..127 use tag 2 with one
    // byte, -32768..32767 use tag 3 with two, and anything else uses tag 4 with four. For example,
    // 128 overflows a signed byte and becomes 3, 0x80, 0x00. A colour with an identifier is
    // written as tag 7 and its name; 0x80000019 has none and falls back to an integer.
    const std::vector<ValueCase> cases = {
        {"int 0 omitted", [](auto& c) { c.SetNumber(0); }, {}},
        {"int -129", [](auto& c) { c.SetNumber(-129); }, B().s("Number")({3, 0x7F, 0xFF}).b},
        {"int -128", [](auto& c) { c.SetNumber(-128); }, B().s("Number")({2, 0x80}).b},
        {"int 127", [](auto& c) { c.SetNumber(127); }, B().s("Number")({2, 0x7F}).b},
        {"int 128", [](auto& c) { c.SetNumber(128); }, B().s("Number")({3, 0x80, 0x00}).b},
        {"int 32767", [](auto& c) { c.SetNumber(32767); }, B().s("Number")({3, 0xFF, 0x7F}).b},
        {"int 32768", [](auto& c) { c.SetNumber(32768); }, B().s("Number")({4, 0x00, 0x80, 0, 0}).b},
        {"int -32769", [](auto& c) { c.SetNumber(-32769); }, B().s("Number")({4, 0xFF, 0x7F, 0xFF, 0xFF}).b},
        {"float 0 omitted", [](auto& c) { c.SetValue(0.0); }, {}},
        {"float -0 omitted", [](auto& c) { c.SetValue(-0.0); }, {}},
        {"float 128", [](auto& c) { c.SetValue(128.0); }, B().s("Value")({5, 0, 0, 0, 0, 0, 0, 0, 0x80, 0x06, 0x40}).b},
        {"float -1", [](auto& c) { c.SetValue(-1.0); }, B().s("Value")({5, 0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0xBF}).b},
        {"float 0.1", [](auto& c) { c.SetValue(0.1); },
         B().s("Value")({5, 0x00, 0xD0, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xFB, 0x3F}).b},
        {"float 215.9", [](auto& c) { c.SetValue(215.9); },
         B().s("Value")({5, 0x00, 0x68, 0x66, 0x66, 0x66, 0x66, 0xE6, 0xD7, 0x06, 0x40}).b},
        {"float subnormal", [](auto& c) { c.SetValue(std::numeric_limits<double>::denorm_min()); },
         B().s("Value")({5, 0, 0, 0, 0, 0, 0, 0, 0x80, 0xCD, 0x3B}).b},
        {"string empty omitted", [](auto& c) { c.SetText(""); }, {}},
        {"string 255", [s255](auto& c) { c.SetText(s255); }, B().s("Text")({6}).s(s255).b},
        {"lstring 256", [s256](auto& c) { c.SetText(s256); }, lstring},
        {"char 1", [](auto& c) { c.SetCharset(1); }, B().s("Charset")({6, 1, 1}).b},
        {"char 0 omitted", [](auto& c) { c.SetCharset(0); }, {}},
        {"colour red ident", [](auto& c) { c.SetColor(clRed); }, B().s("Color")({7}).s("clRed").b},
        {"colour int32", [](auto& c) { c.SetColor(0x123456); }, B().s("Color")({4, 0x56, 0x34, 0x12, 0}).b},
        {"colour int8", [](auto& c) { c.SetColor(1); }, B().s("Color")({2, 1}).b},
        {"colour black omitted", [](auto& c) { c.SetColor(clBlack); }, {}},
        {"colour btnface", [](auto& c) { c.SetColor(TColor(0x8000000F)); }, B().s("Color")({7}).s("clBtnFace").b},
        {"colour other system", [](auto& c) { c.SetColor(TColor(0x80000019)); },
         B().s("Color")({4, 0x19, 0, 0, 0x80}).b},
        {"colour none", [](auto& c) { c.SetColor(clNone); }, B().s("Color")({7}).s("clNone").b},
        {"enum centre", [](auto& c) { c.SetAlignment(taCenter); }, B().s("Alignment")({7}).s("taCenter").b},
        {"enum default omitted", [](auto& c) { c.SetAlignment(taLeftJustify); }, {}},
        {"bool default true omitted", [](auto& c) { c.SetTransparent(true); }, {}},
        {"bool false", [](auto& c) { c.SetTransparent(false); }, B().s("Transparent")({8}).b},
        {"sub-object", [](auto& c) { c.Picture = {0xAB, 0xCD}; },
         B().s("Picture.Data")({10, 2, 0, 0, 0, 0xAB, 0xCD}).b},
    };
    // Each case uses a new sample, so a setting from an earlier case cannot leak in.
    for (const ValueCase& vc : cases) {
        TStreamSample c;
        vc.set(c);
        EXPECT_EQ(PublishedBytes(c), vc.expected) << vc.label;
    }
}

TEST_F(ComponentStream, WritesCustomDataAndNestedComponents)
{
    TStreamSample c;
    c.Lines = {"Date", ""};
    auto* item = new TStreamItem(&c);
    item->Count = 300;
    c.Items.push_back(item);
    c.Bold = true;
    c.Blob = {1, 2, 3};
    // ObjectList holds the lines as tag-6 strings, with the empty one as 6 0, then the items as
    // nested class, name and properties. Count 300 (0x012C) is written as 3, 0x2C, 0x01. The byte
    // before the closing zeros is 9 here, where the empty tail has 8, because Bold is set.
    const Bytes expected = B().raw("TPF0")
                               .s("TStreamSample")
                               .s("")
                               .s("FLeft")
                               .s("Blob")({10, 3, 0, 0, 0, 1, 2, 3})
                               .s("ObjectList")({1, 6})
                               .s("Date")({6, 0, 0, 1})
                               .s("TStreamItem")
                               .s("")
                               .s("Count")({3, 0x2C, 0x01, 0, 0, 0, 9})({0, 0})
                               .b;
    EXPECT_EQ(Write(c), expected);
}

TEST_F(ComponentStream, RoundTripRestoresEveryPropertyInTheLoadingState)
{
    TStreamSample c;
    c.Number = -70000;
    c.Color = TColor(0x80000005);
    c.Value = -215.9;
    c.Text = std::string(300, 'x');
    c.Charset = 0xEE;
    c.Alignment = taRightJustify;
    c.Transparent = false;
    c.Lines = {"one", "", std::string(256, 'y')};
    c.Bold = true;
    c.Blob = {9, 8, 7, 6};
    c.Picture = {0, 1};
    for (int n : {5, 6}) {
        auto* item = new TStreamItem(&c);
        item->Count = n;
        c.Items.push_back(item);
    }
    // All the properties are set away from their defaults, and two items are added, so every kind
    // of value takes part in the round trip.
    const Bytes bytes = Write(c);

    TComponent owner;
    TMemoryStream in(bytes);
    // With no target, ReadComponent creates the object from the class name in the stream; the
    // unique_ptr holds what it returns.
    std::unique_ptr<TComponent> made(ReadComponent(in, nullptr));
    auto* r = dynamic_cast<TStreamSample*>(made.get());
    ASSERT_NE(r, nullptr);
    // The reader must consume exactly the bytes that were written.
    EXPECT_EQ(in.Position(), int64_t(bytes.size()));
    EXPECT_EQ(r->Number, c.Number);
    EXPECT_EQ(r->Color, c.Color);
    EXPECT_EQ(r->Value, c.Value);
    EXPECT_EQ(r->Text, c.Text);
    EXPECT_EQ(r->Charset, c.Charset);
    EXPECT_EQ(r->Alignment, c.Alignment);
    EXPECT_FALSE(r->Transparent);
    EXPECT_EQ(r->Lines, c.Lines);
    EXPECT_TRUE(r->Bold);
    EXPECT_EQ(r->Blob, c.Blob);
    EXPECT_EQ(r->Picture, c.Picture);
    ASSERT_EQ(r->Items.size(), 2u);
    EXPECT_EQ(r->Items[0]->Count, 5);
    // Items read back are owned by the new sample, not by the original c.
    EXPECT_EQ(r->Items[1]->Owner(), r);
    // Setters ran while loading: nothing modified; Loaded ran once, loading is over.
    EXPECT_FALSE(r->Modified);
    EXPECT_EQ(r->LoadedCalls, 1);
    EXPECT_FALSE(r->IsLoading());
    EXPECT_FALSE(r->Items[1]->IsLoading());
    // The same bytes again.
    EXPECT_EQ(Write(*r), bytes);

    // Into an existing object: the class name is ignored, the name kept.
    TStreamSample existing;
    existing.Name = "keep";
    TMemoryStream again(bytes);
    // Given a target, the reader fills it and returns that same pointer instead of creating a new
    // object.
    EXPECT_EQ(ReadComponent(again, &existing), &existing);
    EXPECT_EQ(existing.Name, "keep");
    EXPECT_EQ(existing.Number, -70000);
}

TEST_F(ComponentStream, ReaderAcceptsTheAlternativeEncodings)
{
    struct Case {
        const char* label;
        Bytes props;
        std::function<bool(const TStreamSample&)> check;
    };
    const std::vector<Case> cases = {
        {"bool ident TRUE", B().s("Transparent")({7}).s("TRUE").b, [](auto& c) { return c.Transparent; }},
        {"bool ident false", B().s("transparent")({7}).s("False").b, [](auto& c) { return !c.Transparent; }},
        {"float from int16", B().s("Value")({3, 0x00, 0x80}).b, [](auto& c) { return c.Value == -32768.0; }},
        {"float from int8", B().s("Value")({2, 0xFF}).b, [](auto& c) { return c.Value == -1.0; }},
        {"enum any case", B().s("Alignment")({7}).s("TACENTER").b, [](auto& c) { return c.Alignment == taCenter; }},
        {"colour ident any case", B().s("Color")({7}).s("CLred").b, [](auto& c) { return c.Color == clRed; }},
        {"colour as integer", B().s("Color")({3, 0x34, 0x12}).b, [](auto& c) { return c.Color == 0x1234; }},
        {"string as lstring", B().s("Text")({12, 2, 0, 0, 0}).raw("ab").b, [](auto& c) { return c.Text == "ab"; }},
        {"tag", B().s("Tag")({2, 7}).b, [](auto& c) { return c.Tag == 7; }},
        {"value-less FLeft", B().s("FLeft").b, [](auto&) { return true; }},
        {"no ObjectList at all", {}, [](auto& c) { return c.Lines.empty() && c.Items.empty(); }},
    };
    for (const Case& tc : cases) {
        // Each case is repeated with several byte runs placed between the signature and the class
        // name; the reader must get past each of them and still read the name and the properties.
        for (const Bytes& prefix : {Bytes{}, Bytes{0xF2, 0x02, 0x05}, Bytes{0xF0}, Bytes{0xF2, 0x03, 0x01, 0x00}}) {
            Bytes bytes = B().raw("TPF0").b;
            bytes.insert(bytes.end(), prefix.begin(), prefix.end());
            B rest;
            rest.s("TStreamSample").s("n");
            rest.b.insert(rest.b.end(), tc.props.begin(), tc.props.end());
            // The first zero ends the property list and the second ends the child list.
            rest({0, 0});
            bytes.insert(bytes.end(), rest.b.begin(), rest.b.end());
            TMemoryStream in(bytes);
            std::unique_ptr<TComponent> c;
            ASSERT_NO_THROW(c.reset(ReadComponent(in, nullptr))) << tc.label;
            auto* s = dynamic_cast<TStreamSample*>(c.get());
            ASSERT_NE(s, nullptr);
            EXPECT_EQ(s->Name, "n");
            EXPECT_TRUE(tc.check(*s)) << tc.label;
            // Whatever the prefix, the reader must stop exactly at the end of the stream.
            EXPECT_EQ(in.Position(), int64_t(bytes.size())) << tc.label;
        }
    }
}

// Wraps property bytes in a complete sample stream: signature, class, empty name, properties, then
// the two closing zeros.
Bytes SampleStream(const Bytes& props)
{
    B b;
    b.raw("TPF0").s("TStreamSample").s("");
    b.b.insert(b.b.end(), props.begin(), props.end());
    b({0, 0});
    return b.b;
}

TEST_F(ComponentStream, MalformedInputIsAnExceptionAndLeavesNothingBehind)
{
    // Tag 5 and a mantissa with only the integer bit set; Ext appends the two sign/exponent bytes
    // to make a full extended value.
    const Bytes ext = {5, 0, 0, 0, 0, 0, 0, 0, 0x80};
    auto Ext = [&](int lo, int hi) {
        Bytes e = ext;
        e.push_back(uint8_t(lo));
        e.push_back(uint8_t(hi));
        return e;
    };
    auto Prop = [](const char* name, Bytes value) {
        Bytes b = B().s(name).b;
        b.insert(b.end(), value.begin(), value.end());
        return b;
    };
    Bytes nan = B().s("Value")({5, 0, 0, 0, 0, 0, 0, 0, 0xC0, 0xFF, 0x7F}).b;
    // Each pass opens another sample inside an ObjectList item list and never closes it, so the
    // depth goes two past TReader::MaxNesting.
    Bytes nested(0);
    // Items nested in items beyond the nesting limit.
    {
        B deep;
        deep.s("ObjectList")({1, 0, 1});
        for (int i = 0; i < TReader::MaxNesting + 2; ++i)
            deep.s("TStreamSample").s("").s("ObjectList")({1, 0, 1});
        nested = deep.b;
    }
    const std::vector<std::pair<const char*, Bytes>> cases = {
        {"bad signature", B().raw("TPF1").s("TStreamSample").s("")({0, 0}).b},
        {"empty class name", B().raw("TPF0").s("").s("")({0, 0}).b},
        {"unregistered class", B().raw("TPF0").s("TNoSuchClass").s("")({0, 0}).b},
        {"children", SampleStream(B().b) /* patched below */},
        {"unknown property", SampleStream(B().s("Nope")({2, 1}).b)},
        {"unknown sub-property", SampleStream(B().s("Picture.Nope")({10, 0, 0, 0, 0}).b)},
        {"dot on a plain property", SampleStream(B().s("Number.Data")({10, 0, 0, 0, 0}).b)},
        {"sub-object without a dot", SampleStream(B().s("Picture")({10, 0, 0, 0, 0}).b)},
        {"unknown tag", SampleStream(Prop("Number", {20, 1}))},
        {"int64 for integer", SampleStream(Prop("Number", {19, 1, 0, 0, 0, 0, 0, 0, 0}))},
        {"string for integer", SampleStream(Prop("Number", B()({6}).s("1").b))},
        {"NaN", SampleStream(nan)},
        {"infinity", SampleStream(Prop("Value", Ext(0xFF, 0x7F)))},
        {"beyond double", SampleStream(Prop("Value", Ext(0xFF, 0x43)))},
        {"unnormal", SampleStream(B().s("Value")({5, 0, 0, 0, 0, 0, 0, 0, 0x40, 0xFF, 0x3F}).b)},
        {"char of two bytes", SampleStream(B().s("Charset")({6}).s("ab").b)},
        {"unknown enum", SampleStream(B().s("Alignment")({7}).s("taMiddle").b)},
        {"enum as integer", SampleStream(Prop("Alignment", {2, 1}))},
        {"unknown colour ident", SampleStream(B().s("Color")({7}).s("clMauve").b)},
        {"bool ident yes", SampleStream(B().s("Transparent")({7}).s("yes").b)},
        {"bool as integer", SampleStream(Prop("Transparent", {2, 1}))},
        {"lstring past the end", SampleStream(Prop("Text", {12, 0xFF, 0xFF, 0xFF, 0x7F}))},
        {"binary past the end", SampleStream(Prop("Blob", {10, 0xF0, 0xFF, 0xFF, 0xFF, 1}))},
        {"short string past the end", B().raw("TPF0")({200}).raw("TStreamSample").b},
        {"wrong class in custom data",
         SampleStream(B().s("ObjectList")({1, 0, 1}).s("TStreamSample").s("")({0, 0, 0}).b)},
        {"nested too deep", SampleStream(nested)},
        {"empty", {}},
    };
    for (auto [label, bytes] : cases) {
        // The last closing zero is dropped, so a child component follows the properties in place
        // of the end of the child list, and the reader must reject it.
        if (std::string(label) == "children") {
            bytes.pop_back();
            B child;
            child.s("TStreamItem").s("")({0, 0, 0});
            bytes.insert(bytes.end(), child.b.begin(), child.b.end());
        }
        TComponent owner;
        TMemoryStream in(bytes);
        // The owner would receive any component the read creates; after a throw it must hold none.
        EXPECT_THROW(ReadComponent(in, nullptr, &owner), Exception) << label;
        EXPECT_TRUE(owner.Components().empty()) << label;
    }
}

TEST_F(ComponentStream, EveryCutOfAValidStreamFailsCleanly)
{
    TStreamSample c;
    c.Number = 70000;
    c.Value = 1.5;
    c.Text = std::string(300, 'q');
    c.Color = clRed;
    c.Charset = 2;
    c.Alignment = taCenter;
    c.Transparent = false;
    c.Lines = {"a", "bc"};
    c.Blob = {1, 2, 3, 4, 5};
    c.Picture = {7};
    c.Items.push_back(new TStreamItem(&c));
    c.Items[0]->Count = -5;
    const Bytes bytes = Write(c);
    // Every strict prefix of the stream, including the empty one, must throw.
    for (size_t n = 0; n < bytes.size(); ++n) {
        // A new target for each cut keeps a partial read of one cut from affecting the next.
        TStreamSample into;
        TMemoryStream in(Bytes(bytes.begin(), bytes.begin() + long(n)));
        EXPECT_THROW(ReadComponent(in, &into), Exception) << "cut at " << n;
        // A failed read leaves no object in the loading state.
        EXPECT_FALSE(into.IsLoading());
        for (TComponent* child : into.Components())
            EXPECT_FALSE(child->IsLoading());
    }
}

// Builds a 10-byte extended value: the 64-bit mantissa little-endian in bytes 0-7, then the
// sign-and-exponent word little-endian in bytes 8-9. With bias 0x3FFF, Extended(one, 0x3FFF) is
// 1.0, and 0xC000 sets the sign with exponent 1, giving -2.0.
Bytes Extended(uint64_t mantissa, unsigned signExp)
{
    Bytes e(10);
    for (int i = 0; i < 8; ++i)
        e[size_t(i)] = uint8_t(mantissa >> (8 * i));
    e[8] = uint8_t(signExp);
    e[9] = uint8_t(signExp >> 8);
    return e;
}

TEST(ExtendedFloat, RoundsToNearestEvenAndCoversTheSubnormals)
{
    // This is the explicit integer bit of the mantissa. A double keeps 52 of the 63 fraction bits,
    // so the low 11 are rounded away.
    const uint64_t one = uint64_t(1) << 63;
    // The spacing of doubles in [1, 2).
    const double ulp1 = std::ldexp(1.0, -52);
    struct Case {
        const char* label;
        Bytes ext;
        double expected;
    };
    // 0x400 is exactly half an ulp at 1.0 and the last kept bit is 0, so the tie stays at 1.0.
    // 0xC00 adds bit 11, which is one ulp and makes the kept bit odd, so the same tie rounds up to
    // 1+2ulp. 0x3BCD minus the bias is -1074, the smallest subnormal, and one step lower lands
    // exactly halfway to zero.
    const std::vector<Case> cases = {
        {"1.0", Extended(one, 0x3FFF), 1.0},
        {"-2.0", Extended(one, 0xC000), -2.0},
        {"tie rounds down to even", Extended(one | 0x400, 0x3FFF), 1.0},
        {"above the tie rounds up", Extended(one | 0x401, 0x3FFF), 1.0 + ulp1},
        {"tie rounds up to even", Extended(one | 0xC00, 0x3FFF), 1.0 + 2 * ulp1},
        {"carry into the exponent", Extended(~uint64_t(0), 0x3FFF), 2.0},
        {"min subnormal", Extended(one, 0x3BCD), std::numeric_limits<double>::denorm_min()},
        {"half of min subnormal ties to zero", Extended(one, 0x3BCC), 0.0},
        {"above half of min subnormal", Extended(one | 1, 0x3BCC), std::numeric_limits<double>::denorm_min()},
        {"far below", Extended(one, 0x0001), 0.0},
        {"extended denormal", Extended(1, 0x8000), -0.0},
        {"largest double", Extended(0xFFFFFFFFFFFFF800, 0x43FE), std::numeric_limits<double>::max()},
        {"min normal from subnormal rounding", Extended(~uint64_t(0), 0x3C00), std::numeric_limits<double>::min()},
    };
    for (const Case& c : cases) {
        const double d = ExtendedToDouble(c.ext.data());
        // Bits are compared, not values, so -0.0 and 0.0 are told apart.
        EXPECT_EQ(std::bit_cast<uint64_t>(d), std::bit_cast<uint64_t>(c.expected)) << c.label;
    }
    // Rounding the largest extended below 2^1024 up would overflow.
    EXPECT_THROW(ExtendedToDouble(Extended(~uint64_t(0), 0x43FE).data()), Exception);
    // 2^1024 itself is past the largest double.
    EXPECT_THROW(ExtendedToDouble(Extended(one, 0x43FF).data()), Exception);

    // Writing is exact: every double comes back bit for bit.
    std::mt19937_64 rng(42);
    for (int i = 0; i < 20000; ++i) {
        uint64_t bits = rng();
        // Exponent 0x7FF is infinity or NaN, which the round trip does not cover.
        if (((bits >> 52) & 0x7FF) == 0x7FF)
            continue;
        if (i % 4 == 0)
            bits &= 0x800FFFFFFFFFFFFFull;  // subnormals too
        uint8_t e[10];
        DoubleToExtended(std::bit_cast<double>(bits), e);
        // Converting to extended and back must give the original bits, sign and subnormals
        // included.
        EXPECT_EQ(std::bit_cast<uint64_t>(ExtendedToDouble(e)), bits);
    }
}
}
