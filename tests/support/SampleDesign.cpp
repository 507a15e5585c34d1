/*
 * Rebuilds the sample design in code: six fixed texts, each with its own font settings and with
 * bounds that differ per face, are added to four faces of a model set, which can then be written
 * out as the bytes of a design file.
 */
#include "support/SampleDesign.h"
#include "model/Model.h"
#include "model/ModelSet.h"
#include "model/TextObject.h"
#include "platform/streams/Stream.h"
#include "platform/text/StringList.h"

// Stored by BuildSampleDesign as the set's file name.
const char* const SampleDesignFileName = "C:\\Program Files\\Tavrune Lite\\Designs\\Sample 1.tvd";

namespace {
struct TSampleText {
    std::vector<AnsiString> Lines;
    int FontSize;
    int FontHeight;
    bool Bold;
    bool Italic;
    unsigned char Charset;
};

struct TSampleBounds {
    double Left, Top, Right, Bottom;
};

// Numbered track lines from first to last inclusive; TrackLines(1, 7, "  ") gives "Track  #1" to
// "Track  #7".
std::vector<AnsiString> TrackLines(int first, int last, const char* gap)
{
    std::vector<AnsiString> lines;
    for (int i = first; i <= last; ++i)
        lines.push_back(AnsiString("Track") + gap + "#" + std::to_string(i));
    return lines;
}

const std::vector<TSampleText>& SampleTexts()
{
    // Built on the first call and shared after that; its six entries match the six bounds in each
    // face's row, and AddSampleTexts indexes both with the same i.
    static const std::vector<TSampleText> texts = {
        {{"CD Title"}, 16, -21, true, false, 0},           {{"Subtitle"}, 8, -10, false, true, 1},
        {TrackLines(1, 7, "  "), 8, -10, false, false, 1}, {{"Date"}, 9, -12, false, false, 1},
        {{"copyright notice"}, 8, -10, false, true, 1},    {TrackLines(8, 14, " "), 8, -10, false, false, 1},
    };
    return texts;
}

// By face (CD 1, CD 2, jewel front, tray card), then by text index.
const TSampleBounds SampleBounds[4][6] = {
    {{44.916, 13.353, 79.959, 22.484},
     {54.920, 26.051, 73.225, 32.138},
     {15.493, 45.704, 38.363, 88.313},
     {50.525, 93.557, 61.177, 99.644},
     {47.587, 105.463, 87.196, 111.550},
     {90.769, 43.927, 115.160, 86.535}},
    {{44.916, 13.353, 79.872, 23.832},
     {54.920, 26.051, 69.616, 31.312},
     {15.493, 45.704, 32.972, 82.530},
     {50.525, 93.557, 61.351, 99.514},
     {47.587, 105.463, 77.674, 110.724},
     {90.769, 43.927, 109.639, 80.753}},
    {{45.969, 13.666, 84.014, 25.166},
     {56.207, 26.661, 72.344, 32.389},
     {15.857, 46.775, 35.220, 86.866},
     {51.709, 95.750, 62.846, 101.841},
     {48.702, 107.935, 81.384, 113.662},
     {92.896, 44.956, 113.351, 85.047}},
    {{56.145, 13.353, 101.145, 26.798},
     {68.650, 26.051, 86.039, 32.217},
     {19.367, 45.704, 41.478, 88.871},
     {63.157, 93.557, 76.934, 101.168},
     {59.484, 105.463, 96.873, 111.630},
     {113.461, 43.927, 137.017, 87.093}},
};
}

void AddSampleTexts(TModel& face, int column, const std::function<TTextObject*()>& newText)
{
    for (size_t i = 0; i < SampleTexts().size(); ++i) {
        const TSampleText& sample = SampleTexts()[i];
        // column must lie in 0 to 3 and is not checked.
        const TSampleBounds& b = SampleBounds[column][i];
        // newText decides how each text is made, so callers can pass their own constructor; the
        // face receives the text only after all of its properties are set.
        TTextObject* text = newText();
        text->SetLeft(b.Left);
        text->SetTop(b.Top);
        text->SetRight(b.Right);
        text->SetBottom(b.Bottom);
        text->SetFontName("Arial");
        text->SetFontSize(sample.FontSize);
        text->SetFontHeight(sample.FontHeight);
        text->SetFontCharset(sample.Charset);
        TFontStyles style;
        if (sample.Bold)
            style.Include(fsBold);
        if (sample.Italic)
            style.Include(fsItalic);
        text->SetFontStyle(style);
        // Lines are appended, so a text from newText that already holds lines keeps them ahead of
        // the sample's lines.
        for (const AnsiString& line : sample.Lines)
            text->Lines().Add(line);
        face.AddText(text);
    }
}

void BuildSampleDesign(TModelSet& set)
{
    set.SetFileName(SampleDesignFileName);
    // The array's order gives the column numbers that AddSampleTexts expects.
    TModel* faces[4] = {set.GetCD1(), set.GetCD2(), set.GetJewelFront(), set.GetTrayCard()};
    for (int f = 0; f < 4; ++f)
        AddSampleTexts(*faces[f], f, [] { return new TTextObject(nullptr); });
    // Cleared last, so the set reads as unmodified after the texts have been added.
    set.SetModified(false);
}

std::vector<uint8_t> MakeSampleDesignFile()
{
    TModelSet set(nullptr);
    BuildSampleDesign(set);
    TMemoryStream stream;
    set.WriteToStream(stream);
    return stream.Bytes();
}
