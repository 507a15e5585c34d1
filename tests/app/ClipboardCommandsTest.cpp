// Cut, Copy and Paste through the clipboard (in-process under the offscreen
// platform): the formats Copy offers, what Paste makes of each, and
// clipboard data in the program's format that is malformed or hostile.
#include "app/ClipboardCommands.h"
#include "app/DesignerPage.h"
#include "app/LabelEditor.h"
#include "model/BackgroundObject.h"
#include "model/ClipartObject.h"
#include "model/Model.h"
#include "model/ModelSet.h"
#include "model/Template.h"
#include "model/TextObject.h"
#include "platform/pictures/Bitmap.h"
#include "platform/application/KeyPreview.h"
#include "support/MainFormFixture.h"
#include "support/PixelImages.h"
#include "platform/streams/Stream.h"
#include "platform/streams/Writer.h"
#include <QAction>
#include <QPlainTextEdit>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <gtest/gtest.h>
#include <cstring>

namespace {

// Every test reads and writes this one application clipboard, so SetUp clears it before each test
// to keep one test's data out of the next.
QClipboard* Clipboard()
{
    return QGuiApplication::clipboard();
}

// Copy stores the serialized object under this MIME type, and Paste looks for it there before it
// looks for an image or text.
QString ComponentMime()
{
    return QString::fromLatin1(TClipboardCommands::ComponentMimeType);
}

// Works for cliparts too: AddClipart passes a TClipartObject here, so it converts to
// TBackgroundObject&.
void SetPicture(TBackgroundObject& object, const QImage& image)
{
    TBitmap bitmap;
    bitmap.SetImage(image);
    object.SetBitmap(&bitmap);
}

// The clipart is added to the face before PlaceDefault is given that face. Transparency defaults
// to true; tests that check opacity pass false.
TClipartObject* AddClipart(TModel* face, const QImage& image, bool transparent = true)
{
    auto* clipart = new TClipartObject();
    SetPicture(*clipart, image);
    clipart->SetTransparent(transparent);
    face->AddClipart(clipart);
    clipart->PlaceDefault(face);
    return clipart;
}

// One line per entry; the position stays at the object's default.
TTextObject* AddText(TModel* face, std::initializer_list<const char*> lines)
{
    auto* text = new TTextObject();
    for (const char* line : lines)
        text->Lines().Add(line);
    face->AddText(text);
    return text;
}

// The picture a fresh clipart of that image holds once enlarged for editing.
QImage Resampled(const QImage& image)
{
    // A throwaway clipart on the stack runs the same ResampleToMinimum, so tests compare against
    // the enlarged picture and not the original; a 40 x 20 picture comes out at 400 x 200.
    TClipartObject reference;
    SetPicture(reference, image);
    reference.ResampleToMinimum();
    return reference.GetBitmap()->Image();
}

// Counts the background, every text and every clipart, each bool adding 0 or 1, so a test can
// prove that exactly one object is selected after a paste.
int SelectedCount(TModel* face)
{
    int n = face->GetBackground()->IsSelected() ? 1 : 0;
    for (int i = 0; i < face->GetTextCount(); ++i)
        n += face->GetText(i)->IsSelected();
    for (int i = 0; i < face->GetClipartCount(); ++i)
        n += face->GetClipart(i)->IsSelected();
    return n;
}

// QClipboard takes ownership of the mime data, so the object newed in Component is not freed by
// the test.
void PutOnClipboard(QMimeData* data)
{
    Clipboard()->setMimeData(data);
}

// Carries only the program's format, with no image or text beside it, so Paste can take no other
// path.
QMimeData* Component(const QByteArray& bytes)
{
    auto* data = new QMimeData;
    data->setData(ComponentMime(), bytes);
    return data;
}

class ClipboardCommands : public ::testing::Test {
protected:
    // Each test gets a fresh fixture; the main page shows the designer whose commands are tested.
    void SetUp() override
    {
        Clipboard()->clear();
        f.Form().SetNotebookPage(QStringLiteral("MainPage"));
    }
    TModel* Face(int i) { return f.Form().LabelSet()->GetFace(i); }
    // Selects object of face i through the document, beside what is
    // selected there, and comes back to the face shown.
    void AddToSelection(int i, TGraphicObject* object)
    {
        // The document selects on the current label, so it is switched to face i and then
        // restored, so later commands act on the face the test expects.
        const int shown = f.Doc().CurrentLabel();
        f.Doc().SetCurrentLabel(i);
        f.Doc().AddToSelection(object);
        f.Doc().SetCurrentLabel(shown);
    }

    TMainFormFixture f;
};

}  // namespace

TEST_F(ClipboardCommands, ATwoLineTextIsOfferedAsCrLfTextAndAsItsComponent)
{
    TTextObject* text = AddText(Face(0), {"A", "B"});
    text->SetLeft(12.5);
    text->SetTop(7.25);
    text->SetFontName("Liberation Serif");
    text->SetFontSize(22);
    text->SetRotation(450);
    f.Doc().AddToSelection(text);
    // A selection on another face does not join the copy: the clipboard text below holds only A
    // and B.
    TTextObject* other = AddText(Face(3), {"there"});
    AddToSelection(3, other);

    f.Form().CopyButtonClick();
    const QMimeData* data = Clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    // Lines are joined with CR LF, and the last line ends with one as well.
    EXPECT_EQ(data->text(), QStringLiteral("A\r\nB\r\n"));
    EXPECT_FALSE(data->hasImage());
    // The signature is followed by the class name with a one-byte length; 0x0B is the 11 letters
    // of TTextObject.
    EXPECT_TRUE(data->data(ComponentMime()).startsWith(QByteArray("TPF0\x0BTTextObject", 16)));

    // Face 3 already holds "there", so the pasted text is its second text.
    f.Form().SetCurrentLabel(3);
    f.Form().PasteButtonClick();
    ASSERT_EQ(Face(3)->GetTextCount(), 2);
    TTextObject* pasted = Face(3)->GetText(1);
    EXPECT_NE(pasted, text);
    EXPECT_EQ(pasted->Lines().Text(), "A\r\nB\r\n");
    // Fractional position, font, size and rotation all survive the round trip through the stream.
    EXPECT_EQ(pasted->GetLeft(), 12.5);
    EXPECT_EQ(pasted->GetTop(), 7.25);
    EXPECT_EQ(pasted->GetFontName(), "Liberation Serif");
    EXPECT_EQ(pasted->GetFontSize(), 22);
    EXPECT_EQ(pasted->GetRotation(), 450);
    EXPECT_TRUE(pasted->IsSelected());
    // The earlier selection of "there" is dropped, leaving the pasted text selected alone.
    EXPECT_EQ(SelectedCount(Face(3)), 1);
    EXPECT_TRUE(f.Form().LabelSet()->IsModified());
    // The text panel follows the pasted text.
    EXPECT_EQ(f.Form().Designer().TextMemo->toPlainText(), QStringLiteral("A\nB"));
}

TEST_F(ClipboardCommands, ACopiedClipartPastesOnAnotherFaceAsTheSamePictureAt25MmSelectedAlone)
{
    const QImage picture = NoiseImage(40, 20);
    TClipartObject* source = AddClipart(Face(0), picture, false);
    f.Doc().AddToSelection(source);
    AddToSelection(6, AddText(Face(6), {"selected before"}));

    f.Form().CopyButtonClick();
    // The clipboard may return another pixel format, so both sides are compared as RGB32.
    EXPECT_EQ(Clipboard()->image().convertToFormat(QImage::Format_RGB32), picture);
    f.Form().SetCurrentLabel(6);
    f.Form().PasteButtonClick();

    ASSERT_EQ(Face(6)->GetClipartCount(), 1);
    TClipartObject* pasted = Face(6)->GetClipart(0);
    // The 40 x 20 picture is enlarged tenfold to 400 x 200, as Resampled predicts.
    EXPECT_EQ(pasted->GetBitmap()->Width(), 400);
    EXPECT_EQ(pasted->GetBitmap()->Height(), 200);
    EXPECT_TRUE(pasted->GetBitmap()->Image() == Resampled(picture));
    // 25 mm wide and 12.5 mm high keeps the picture's 2 : 1 ratio.
    EXPECT_DOUBLE_EQ(pasted->GetRight() - pasted->GetLeft(), 25.0);
    EXPECT_DOUBLE_EQ(pasted->GetBottom() - pasted->GetTop(), 12.5);
    const double faceWidth = Face(6)->GetTemplate()->GetWidth();
    // The clipart is centred across the face; on a face 120 mm wide its left edge would be (120 -
    // 25) / 2 = 47.5.
    EXPECT_DOUBLE_EQ(pasted->GetLeft(), (faceWidth - 25.0) / 2);
    EXPECT_FALSE(pasted->GetTransparent());
    EXPECT_TRUE(pasted->IsSelected());
    EXPECT_EQ(SelectedCount(Face(6)), 1);
    EXPECT_EQ(Face(0)->GetClipartCount(), 1);
}

TEST_F(ClipboardCommands, ACopiedBackgroundReplacesAnotherFacesPictureFittedToThatFace)
{
    const QImage picture = NoiseImage(300, 220);
    TBackgroundObject* source = Face(0)->GetBackground();
    SetPicture(*source, picture);
    f.Doc().AddToSelection(source);
    TBackgroundObject* target = Face(2)->GetBackground();
    // The left and right edges are set off the face's fit first, so the checks below show that the
    // paste refits them.
    target->SetLeft(5);
    target->SetRight(9);

    f.Form().CopyButtonClick();
    EXPECT_EQ(Clipboard()->image().convertToFormat(QImage::Format_RGB32), picture);
    f.Form().SetCurrentLabel(2);
    f.Form().PasteButtonClick();

    EXPECT_EQ(Face(2)->GetBackground(), target);
    EXPECT_EQ(Face(2)->GetClipartCount(), 0);
    // Backgrounds travel as JPEG: the picture is the one the stream carries.
    const auto carried = TClipboardCommands::ReadComponentBytes(Clipboard()->mimeData()->data(ComponentMime()));
    ASSERT_NE(dynamic_cast<TBackgroundObject*>(carried.get()), nullptr);
    EXPECT_TRUE(target->GetBitmap()->Image() == static_cast<TBackgroundObject*>(carried.get())->GetBitmap()->Image());
    // Unlike a clipart, a background keeps its 300 x 220 size and is not enlarged.
    EXPECT_EQ(target->GetBitmap()->Width(), 300);
    EXPECT_EQ(target->GetBitmap()->Height(), 220);
    // A fresh background fitted by face 2's template gives the bounds the pasted one must have.
    TBackgroundObject fitted;
    Face(2)->GetTemplate()->FitBackground(fitted);
    EXPECT_EQ(target->GetLeft(), fitted.GetLeft());
    EXPECT_EQ(target->GetRight(), fitted.GetRight());
    EXPECT_EQ(target->GetTop(), fitted.GetTop());
    EXPECT_EQ(target->GetBottom(), fitted.GetBottom());
    EXPECT_TRUE(target->IsSelected());
}

TEST_F(ClipboardCommands, AnImageFromElsewherePastesAsAnOpaqueClipartBesideTheSelection)
{
    TTextObject* text = AddText(Face(0), {"stays selected"});
    f.Doc().AddToSelection(text);
    const QImage picture = NoiseImage(30, 20);
    Clipboard()->setImage(picture);

    f.Form().PasteButtonClick();
    ASSERT_EQ(Face(0)->GetClipartCount(), 1);
    TClipartObject* pasted = Face(0)->GetClipart(0);
    // A foreign image is not enlarged, yet it is placed 25 mm wide like a pasted clipart, and the
    // text stays selected beside it.
    EXPECT_TRUE(pasted->GetBitmap()->Image() == picture);  // unscaled
    EXPECT_FALSE(pasted->GetTransparent());
    EXPECT_TRUE(pasted->IsSelected());
    EXPECT_TRUE(text->IsSelected());
    EXPECT_DOUBLE_EQ(pasted->GetRight() - pasted->GetLeft(), 25.0);
}

TEST_F(ClipboardCommands, TextFromElsewherePastesAsATextAtTheFacesCorner)
{
    struct Case {
        const char* name;
        QString clip;
        QStringList lines;  // empty: nothing is added
    };
    const Case cases[] = {
        {"LF", QStringLiteral("x\ny"), {"x", "y"}},
        {"CR LF with a trailing break", QStringLiteral("x\r\ny\r\n"), {"x", "y"}},
        {"CR", QStringLiteral("x\ry"), {"x", "y"}},
        {"an empty line inside", QStringLiteral("x\n\ny"), {"x", "", "y"}},
        {"Latin-1", QStringLiteral("caf\u00e9"), {QStringLiteral("caf\u00e9")}},
        // Letters the code page lacks are transliterated, not made '?'.
        {"beyond the code page", QString::fromUtf8("Dvořák żółw"), {QString::fromUtf8("Dvorák zólw")}},
        {"empty", QString(), {}},
        {"line breaks only", QStringLiteral("\r\n\n"), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The face's list does not own its texts: free the last case's.
        while (Face(0)->GetTextCount() > 0) {
            TTextObject* old = Face(0)->GetText(0);
            Face(0)->DeleteText(0);
            delete old;
        }
        // A selected text is put on the face each round, so the test can see whether the paste
        // deselects it or leaves it alone.
        TTextObject* before = AddText(Face(0), {"before"});
        f.Doc().AddToSelection(before);
        Clipboard()->setText(c.clip);

        f.Form().PasteButtonClick();
        // Empty text and text that is only line breaks add nothing and leave the selection as it
        // was.
        if (c.lines.isEmpty()) {
            EXPECT_EQ(Face(0)->GetTextCount(), 1);
            EXPECT_TRUE(before->IsSelected());
            continue;
        }
        ASSERT_EQ(Face(0)->GetTextCount(), 2);
        TTextObject* pasted = Face(0)->GetText(1);
        ASSERT_EQ(pasted->Lines().Count(), c.lines.size());
        for (int i = 0; i < c.lines.size(); ++i)
            EXPECT_EQ(AnsiToQString(pasted->Lines().Strings(i)), c.lines[i]);
        // Pasted text goes to the face's corner at 0, 0.
        EXPECT_EQ(pasted->GetLeft(), 0);
        EXPECT_EQ(pasted->GetTop(), 0);
        EXPECT_TRUE(pasted->IsSelected());
        EXPECT_EQ(SelectedCount(Face(0)), 1);
    }
}

TEST_F(ClipboardCommands, TheProgramsFormatWinsOverImageAndText)
{
    const QImage ours = NoiseImage(10, 10);
    TClipartObject source;
    SetPicture(source, ours);
    // The program's stream, a white image and text sit in one mime data; only the stream may be
    // used.
    auto* data = Component(TClipboardCommands::ComponentBytes(source));
    data->setImageData(WhiteImage(10, 10));
    data->setText(QStringLiteral("text"));
    PutOnClipboard(data);

    f.Form().PasteButtonClick();
    EXPECT_EQ(Face(0)->GetTextCount(), 0);
    ASSERT_EQ(Face(0)->GetClipartCount(), 1);
    // The clipart holds the enlarged noise picture, not the white image.
    EXPECT_TRUE(Face(0)->GetClipart(0)->GetBitmap()->Image() == Resampled(ours));
}

TEST_F(ClipboardCommands, CutCopiesThenRemovesOrEmpties)
{
    TModel* face = Face(0);
    // The background keeps its object; only the picture goes.
    TBackgroundObject* background = face->GetBackground();
    SetPicture(*background, NoiseImage(20, 20));
    f.Doc().AddToSelection(background);
    // Cleared first, so the cut is what sets the modified flag.
    f.Form().LabelSet()->SetModified(false);
    f.Form().CutButtonClick();
    EXPECT_EQ(face->GetBackground(), background);
    // The background object stays and its bitmap becomes 0 x 0.
    EXPECT_EQ(background->GetBitmap()->Width(), 0);
    EXPECT_EQ(background->GetBitmap()->Height(), 0);
    EXPECT_TRUE(f.Form().LabelSet()->IsModified());
    EXPECT_TRUE(Clipboard()->mimeData()->hasImage());

    // A clipart being dragged is cut: it leaves the face and the drag.
    TClipartObject* clipart = AddClipart(face, NoiseImage(8, 8));
    f.Doc().AddToSelection(clipart);
    // Marks the clipart as the object being dragged, so the test can check the drag is dropped
    // once the clipart is cut.
    f.Form().SetCurrentObject(clipart);
    f.Form().CutButtonClick();
    EXPECT_EQ(face->GetClipartCount(), 0);
    EXPECT_EQ(f.Doc().CurrentObject(), nullptr);
    EXPECT_TRUE(Clipboard()->mimeData()->hasFormat(ComponentMime()));

    TTextObject* text = AddText(face, {"gone"});
    f.Doc().AddToSelection(text);
    f.Form().CutButtonClick();
    EXPECT_EQ(face->GetTextCount(), 0);
    EXPECT_EQ(Clipboard()->text(), QStringLiteral("gone\r\n"));

    // Nothing selected: the clipboard keeps what it has.
    f.Form().CutButtonClick();
    f.Form().CopyButtonClick();
    EXPECT_EQ(Clipboard()->text(), QStringLiteral("gone\r\n"));
}

TEST_F(ClipboardCommands, TheKeysAndTheToolbarRunTheCommands)
{
    TTextObject* text = AddText(Face(0), {"key"});
    f.Doc().AddToSelection(text);
    // FormKeyDown takes the key by reference and sets it to 0 once it has handled it.
    unsigned short key = 'C';
    f.Form().FormKeyDown(key, ssCtrl);
    EXPECT_EQ(key, 0);
    EXPECT_EQ(Clipboard()->text(), QStringLiteral("key\r\n"));
    key = 'V';
    f.Form().FormKeyDown(key, ssCtrl);
    EXPECT_EQ(Face(0)->GetTextCount(), 2);
    // After the Ctrl+V paste, the pasted text is selected alone, so Cut removes just that one and
    // Paste brings it back.
    f.Form().Designer().CutAction->trigger();
    EXPECT_EQ(Face(0)->GetTextCount(), 1);
    f.Form().Designer().PasteAction->trigger();
    EXPECT_EQ(Face(0)->GetTextCount(), 2);
}

// ---------------------------------------------------------------- hostile data

namespace {

// Builds a one-byte length followed by the characters with no terminator, so "Bitmap" becomes 0x06
// and six letters; only names under 256 characters fit.
QByteArray Str(const char* s)
{
    QByteArray out;
    out.append(char(strlen(s)));
    out.append(s);
    return out;
}

// Little-endian: 0x7FFFFFF0 is written as F0 FF FF 7F.
QByteArray U32(uint32_t v)
{
    QByteArray out;
    for (int i = 0; i < 4; ++i)
        out.append(char(v >> (8 * i)));
    return out;
}

// This is the reflected CRC-32 that PNG chunks carry. 0u - (crc & 1) is all ones when the low bit
// is set and zero otherwise, so the polynomial is XORed in without a branch. Empty input gives
// ~0xFFFFFFFF = 0.
uint32_t Crc32(const QByteArray& bytes)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (char ch : bytes) {
        crc ^= uint8_t(ch);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A PNG file whose header gives the dimensions; the picture data is empty.
QByteArray PngHeader(uint32_t width, uint32_t height)
{
    // PNG stores its numbers big-endian, the reverse of U32.
    auto be = [](uint32_t v) {
        QByteArray b;
        for (int i = 3; i >= 0; --i)
            b.append(char(v >> (8 * i)));
        return b;
    };
    // The length counts only the body, while the CRC covers the type and the body.
    auto chunk = [&](const char* type, const QByteArray& body) {
        QByteArray typed = QByteArray(type) + body;
        return be(uint32_t(body.size())) + typed + be(Crc32(typed));
    };
    // Width and height come first, followed by the remaining header fields.
    QByteArray ihdr = be(width) + be(height);
    ihdr.append("\x08\x02\x00\x00\x00", 5);
    // The header claims the given size, while the data chunk holds only a few bytes.
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", ihdr) +
           chunk("IDAT", QByteArray("\x78\x9c\x03\x00\x00\x00\x00\x01", 8)) + chunk("IEND", QByteArray());
}

// Goes through the general WriteComponent, so whole faces and label sets, which ComponentBytes is
// not given here, can be streamed too.
QByteArray StreamOf(TComponent& component)
{
    TMemoryStream stream;
    WriteComponent(stream, component);
    return QByteArray(reinterpret_cast<const char*>(stream.Memory()), qsizetype(stream.Size()));
}

// The png bytes go into the Bitmap property after a four-byte length; the two closing zero bytes
// end it the way the other hand-built cases end.
QByteArray ClipartWithPictureBytes(const QByteArray& png)
{
    return QByteArray("TPF0") + Str("TClipartObject") + Str("") + Str("Bitmap") + char(10) + U32(uint32_t(png.size())) +
           png + char(0) + char(0);
}

}  // namespace

TEST_F(ClipboardCommands, MalformedDataInTheProgramsFormatAddsNothingAndRaisesNothing)
{
    TClipartObject clipart;
    SetPicture(clipart, NoiseImage(6, 6));
    const QByteArray valid = TClipboardCommands::ComponentBytes(clipart);
    TTextObject text;
    text.Lines().Add("line");
    const QByteArray validText = TClipboardCommands::ComponentBytes(text);
    // Pictures one pixel high cannot be enlarged to the editing minimum.
    TClipartObject longClipart;
    SetPicture(longClipart, NoiseImage(10000, 1));
    TBackgroundObject longBackground;
    SetPicture(longBackground, NoiseImage(10000, 1));
    // A TGraphicObject that is neither text, clipart nor background.
    TGraphicObject bare;
    TModelSet set;
    // Gives the face a text, so its stream carries an object list.
    AddText(set.GetCD1(), {"in a face"});

    struct Case {
        const char* name;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"empty", QByteArray()},
        {"signature only", QByteArray("TPF0")},
        {"clipart cut after its class", valid.left(20)},
        {"clipart cut in its picture", valid.left(valid.size() / 2)},
        {"clipart without its last byte", valid.chopped(1)},
        {"text cut in its lines", validText.left(validText.size() - 6)},
        {"huge string length",
         QByteArray("TPF0") + Str("TTextObject") + Str("") + Str("FontName") + char(12) + U32(0x7FFFFFF0u) + "abc"},
        {"huge binary length",
         QByteArray("TPF0") + Str("TClipartObject") + Str("") + Str("Bitmap") + char(10) + U32(0xFFFFFFFFu) + "abc"},
        {"unknown class", QByteArray("TPF0") + Str("TFooObject") + Str("") + char(0) + char(0)},
        {"unknown property",
         QByteArray("TPF0") + Str("TTextObject") + Str("") + Str("Nonsense") + char(2) + char(1) + char(0) + char(0)},
        {"a clipart in a text's list", QByteArray("TPF0") + Str("TTextObject") + Str("") + Str("ObjectList") + char(1) +
                                           valid.mid(4) + char(0) + QByteArray(4, char(8)) + char(0) + char(0)},
        {"the bare graphic object", TClipboardCommands::ComponentBytes(bare)},
        {"a whole face", StreamOf(*set.GetCD1())},
        {"a whole label set", StreamOf(set)},
        {"a picture that is no PNG", ClipartWithPictureBytes("no picture here")},
        {"a PNG of 100000 x 100000 pixels", ClipartWithPictureBytes(PngHeader(100000, 100000))},
        {"a clipart too long to enlarge", TClipboardCommands::ComponentBytes(longClipart)},
        {"a background too long to enlarge", TClipboardCommands::ComponentBytes(longBackground)},
        {"a clipart without a picture", TClipboardCommands::ComponentBytes(*std::make_unique<TClipartObject>())},
        {"a text without lines", TClipboardCommands::ComponentBytes(*std::make_unique<TTextObject>())},
        {"lists where lines belong",
         QByteArray("TPF0") + Str("TTextObject") + Str("") + Str("ObjectList") + QByteArray(5000, char(1))},
    };
    // This text is the only object on face 0 before every case, and it must stay selected.
    TTextObject* selected = AddText(Face(0), {"selected"});
    f.Doc().AddToSelection(selected);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset every round, so any case that changes the set shows up on its own.
        f.Form().LabelSet()->SetModified(false);
        PutOnClipboard(Component(c.bytes));
        EXPECT_NO_THROW(f.Form().PasteButtonClick());
        EXPECT_EQ(Face(0)->GetTextCount(), 1);
        EXPECT_EQ(Face(0)->GetClipartCount(), 0);
        EXPECT_TRUE(Face(0)->GetBackground()->IsEmpty());
        EXPECT_TRUE(selected->IsSelected());
        EXPECT_FALSE(f.Form().LabelSet()->IsModified());
        // The fixture records every dialog in Dialogs.shown; a bad stream must not show one.
        EXPECT_TRUE(f.Dialogs.shown.isEmpty());
    }
    // The valid stream of the same clipart is pasted, so the cases above
    // fail for their damage alone.
    PutOnClipboard(Component(valid));
    f.Form().PasteButtonClick();
    EXPECT_EQ(Face(0)->GetClipartCount(), 1);
}
