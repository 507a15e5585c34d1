#include "app/ClipboardCommands.h"
#include "app/Document.h"
#include "app/LabelEditor.h"
#include "app/PictureImport.h"
#include "model/BackgroundObject.h"
#include "model/ClipartObject.h"
#include "model/Model.h"
#include "model/Template.h"
#include "model/TextObject.h"
#include "platform/pictures/Bitmap.h"
#include "platform/Exception.h"
#include "platform/pictures/PixelGraphic.h"
#include "platform/streams/Reader.h"
#include "platform/streams/Stream.h"
#include "platform/text/StringList.h"
#include "platform/text/Translator.h"
#include "platform/streams/Writer.h"
#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <algorithm>

const char* const TClipboardCommands::ComponentMimeType = "application/x-tavrune-component";

namespace {

QString ComponentMime()
{
    return QString::fromLatin1(TClipboardCommands::ComponentMimeType);
}

// A text whose lines are all empty draws nothing and can never be hit.
bool HasVisibleLine(TTextObject& text)
{
    for (int i = 0; i < text.Lines().Count(); ++i)
        if (!text.Lines().Strings(i).empty())
            return true;
    return false;
}

// The encoded pictures the clipboard offers, PNG first. Pictures another
// program offers come as encoded bytes and are read by the program's own
// bounded readers, never decoded by Qt beforehand.
std::vector<QByteArray> EncodedPictures(const QMimeData& data)
{
    QStringList formats;
    for (const QString& format : data.formats())
        if (format.startsWith(QLatin1String("image/")))
            formats.push_back(format);
    std::stable_partition(formats.begin(), formats.end(),
                          [](const QString& format) { return format == QLatin1String("image/png"); });
    std::vector<QByteArray> pictures;
    for (const QString& format : formats)
        pictures.push_back(data.data(format));
    return pictures;
}

// The first of the encoded pictures that can be read, or null.
QImage FirstReadable(const std::vector<QByteArray>& pictures, const TPictureRequest& request)
{
    for (const QByteArray& bytes : pictures) {
        try {
            TPixelGraphic graphic;
            graphic.LoadFromBytes(bytes, request);
            return graphic.Image();
        } catch (const Exception&) {
        }
    }
    return QImage();
}

bool HasPicture(TBackgroundObject& object)
{
    return !object.IsEmpty();
}

}  // namespace

TClipboardCommands::TClipboardCommands(TDocument& document, TLabelEditor& editor, TPictureImport& import)
    : FDocument(document), FImport(import)
{
    // Ctrl+X, Ctrl+C and Ctrl+V run these.
    FKeys.push_back(QObject::connect(&editor, &TLabelEditor::cutRequested, &editor, [this] { CutSelected(); }));
    FKeys.push_back(QObject::connect(&editor, &TLabelEditor::copyRequested, &editor, [this] { CopySelected(); }));
    FKeys.push_back(
        QObject::connect(&editor, &TLabelEditor::pasteRequested, &editor, [this] { PasteFromClipboard(); }));
}

TClipboardCommands::~TClipboardCommands()
{
    for (const QMetaObject::Connection& key : FKeys)
        QObject::disconnect(key);
}

// ---------------------------------------------------------------- formats

QByteArray TClipboardCommands::ComponentBytes(TGraphicObject& object)
{
    TMemoryStream stream;
    WriteComponent(stream, object);
    const std::vector<uint8_t>& bytes = stream.Bytes();
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}

std::unique_ptr<TGraphicObject> TClipboardCommands::ReadComponentBytes(const QByteArray& bytes)
{
    TMemoryStream stream(std::vector<uint8_t>(bytes.begin(), bytes.end()));
    std::unique_ptr<TComponent> component;
    try {
        component.reset(ReadComponent(stream, nullptr, nullptr));
    } catch (...) {
        return nullptr;
    }
    // Only the three kinds a face holds; anything else the registry knows
    // (a whole set, a face, the bare graphic object) is not pasted.
    auto* graphic = dynamic_cast<TGraphicObject*>(component.get());
    if (!dynamic_cast<TClipartObject*>(graphic) && !dynamic_cast<TBackgroundObject*>(graphic) &&
        !dynamic_cast<TTextObject*>(graphic))
        return nullptr;
    component.release();
    return std::unique_ptr<TGraphicObject>(graphic);
}

QMimeData* TClipboardCommands::MimeDataFor(TGraphicObject& object, bool isBackground)
{
    auto data = std::make_unique<QMimeData>();
    if (auto* clipart = dynamic_cast<TClipartObject*>(&object)) {
        if (!clipart->IsEmpty())
            data->setImageData(clipart->GetBitmap()->Image());
    } else if (auto* background = dynamic_cast<TBackgroundObject*>(&object); background && isBackground) {
        if (!background->IsEmpty())
            data->setImageData(background->GetBitmap()->Image());
    } else if (auto* text = dynamic_cast<TTextObject*>(&object)) {
        QString plain;
        for (int i = 0; i < text->Lines().Count(); ++i)
            plain += AnsiToQString(text->Lines().Strings(i)) + QStringLiteral("\r\n");
        data->setText(plain);
    }
    data->setData(ComponentMime(), ComponentBytes(object));
    return data.release();
}

// ---------------------------------------------------------------- copy and cut

void TClipboardCommands::CopySelected()
{
    CopyObject(FDocument.SelectedObject());
}

void TClipboardCommands::CopyObject(TGraphicObject* object)
{
    TModel* face = FDocument.CurrentModel();
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!face || !object || !clipboard)
        return;
    // One transaction: the clipboard takes every format at once.
    clipboard->setMimeData(MimeDataFor(*object, object == face->GetBackground()));
}

void TClipboardCommands::CutSelected()
{
    CutObject(FDocument.SelectedObject());
}

void TClipboardCommands::CutObject(TGraphicObject* object)
{
    TModel* face = FDocument.CurrentModel();
    if (!face || !object)
        return;
    CopyObject(object);
    if (auto* clipart = dynamic_cast<TClipartObject*>(object)) {
        FDocument.Remove(face, clipart);
    } else if (object == face->GetBackground()) {
        // The background object stays with its face; only its picture goes.
        TBackgroundObject* background = face->GetBackground();
        background->SetBitmap(nullptr);
        FDocument.Deselect(background);
        FDocument.Edited(face, background);
    } else if (auto* text = dynamic_cast<TTextObject*>(object)) {
        FDocument.Remove(face, text);
    }
}

// ---------------------------------------------------------------- paste

void TClipboardCommands::PasteFromClipboard()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!FDocument.CurrentModel() || !clipboard)
        return;
    // A paste never reports anything: whatever fails simply adds nothing.
    try {
        const QMimeData* data = clipboard->mimeData();
        if (data && data->hasFormat(ComponentMime())) {
            PasteComponent(ReadComponentBytes(data->data(ComponentMime())));
        } else if (data && data->hasImage()) {
            PasteBitmap();
        } else if (data && data->hasText()) {
            PasteText();
        }
    } catch (...) {
    }
}

void TClipboardCommands::PasteComponent(std::unique_ptr<TGraphicObject> object)
{
    TModel* face = FDocument.CurrentModel();
    if (!object)
        return;
    if (auto* read = dynamic_cast<TClipartObject*>(object.get())) {
        if (!HasPicture(*read))
            return;
        // Everything that can fail comes before the face is touched.
        auto clipart = std::make_unique<TClipartObject>();
        clipart->AssignFrom(*read);
        clipart->ResampleToMinimum();
        TClipartObject* c = clipart.release();
        face->AddClipart(c);
        c->PlaceDefault(face);
        FDocument.Select(c);
        c->SetModified(true);
        FDocument.Edited(face);
    } else if (auto* read = dynamic_cast<TBackgroundObject*>(object.get())) {
        if (!HasPicture(*read))
            return;
        // The face keeps its own background object and takes over the
        // picture, fitted as a new background.
        // The picture is enlarged before the face is touched, so a picture
        // too large for that changes nothing.
        read->ResampleToMinimum();
        TBackgroundObject* background = face->GetBackground();
        if (TTemplate* layout = face->GetTemplate())
            layout->FitBackground(*background);
        background->TakeImage(read->GetBitmap()->Image());
        FDocument.Select(background);
        background->SetModified(true);
        FDocument.Edited(face, background);
    } else if (auto* read = dynamic_cast<TTextObject*>(object.get())) {
        if (!HasVisibleLine(*read))
            return;
        // The object read is already a new one of its own: it keeps every
        // property of the copied text, its bounds included.
        TTextObject* text = static_cast<TTextObject*>(object.release());
        face->AddText(text);
        FDocument.Select(text);
        FDocument.Edited(face);
    }
}

void TClipboardCommands::PasteBitmap()
{
    TModel* face = FDocument.CurrentModel();
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!face || !clipboard)
        return;
    try {
        const QMimeData* data = clipboard->mimeData();
        if (!data)
            return;
        // A picture another program offers is decoded aside, as an import
        // is; a picture this program put there itself is held decoded and
        // taken as it is.
        QImage image;
        std::vector<QByteArray> encoded = EncodedPictures(*data);
        if (encoded.empty()) {
            image = qvariant_cast<QImage>(data->imageData());
            if (!PictureWithinBounds(image.width(), image.height()))
                return;
        } else {
            image = FImport.ReadAside([encoded = std::move(encoded)](
                                          const TPictureRequest& request) { return FirstReadable(encoded, request); },
                                      Tr("Paste"));
        }
        // The face is looked up again: the window went on while it waited.
        face = FDocument.CurrentModel();
        if (image.isNull() || !face)
            return;
        auto clipart = std::make_unique<TClipartObject>();
        clipart->TakeImage(std::move(image));
        TClipartObject* c = clipart.release();
        face->AddClipart(c);
        c->PlaceDefault(face);
        // A picture from elsewhere is drawn opaque; what was selected stays
        // selected.
        c->SetTransparent(false);
        FDocument.AddToSelection(c);
        c->SetModified(true);
        FDocument.Edited(face);
    } catch (...) {
    }
}

void TClipboardCommands::PasteText()
{
    TModel* face = FDocument.CurrentModel();
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!face || !clipboard)
        return;
    try {
        auto text = std::make_unique<TTextObject>();
        text->Lines().Clear();
        text->Lines().SetText(QStringToAnsi(clipboard->text()));
        if (!HasVisibleLine(*text))
            return;
        FDocument.Select(nullptr);
        QCoreApplication::processEvents();
        face = FDocument.CurrentModel();
        TTextObject* t = text.release();
        face->AddText(t);
        FDocument.Select(t);
        FDocument.Edited(face);
        QCoreApplication::processEvents();
    } catch (...) {
    }
}
