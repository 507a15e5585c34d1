#include "app/PictureImport.h"
#include "app/Document.h"
#include "app/SaveProgress.h"
#include "model/BackgroundObject.h"
#include "model/ClipartObject.h"
#include "model/Model.h"
#include "model/Template.h"
#include "platform/application/AsideWork.h"
#include "platform/application/CursorGuard.h"
#include "platform/files/FileNames.h"
#include "platform/files/FolderNames.h"
#include "platform/pictures/Bitmap.h"
#include "platform/pictures/PictureRows.h"
#include "platform/pictures/PixelGraphic.h"
#include <exception>

namespace {

// The picture file, enlarged as a face picture is kept (the shorter side
// at least the minimum, 32 bits per pixel). A null image when the file is
// no readable picture, or when the enlarged picture would be too large to
// hold (a picture of 1 x 5000 pixels would become 200 x 1,000,000: such a
// picture counts as unreadable). The picture is decoded once and, unless it
// must be enlarged, never copied: the image returned is its only holder.
QImage ReadFacePicture(const AnsiString& fileName, const TPictureRequest& request)
{
    try {
        QImage decoded;
        {
            TPixelGraphic graphic;
            graphic.LoadFromFile(fileName, request);
            decoded = graphic.Image();
        }  // the reader lets go of the picture before it is taken over
        return TBackgroundObject::EnlargedToMinimum(std::move(decoded));
    } catch (const std::exception&) {
        return QImage();
    }
}

}  // namespace

TPictureImport::TPictureImport(TDocument& document, QWidget* window) : FDocument(document), FWindow(window) {}

TBackgroundObject* TPictureImport::Import(const AnsiString& fileName, TPictureKind kind)
{
    if (!FDocument.CurrentModel())
        return nullptr;
    QImage picture =
        ReadAside([fileName](const TPictureRequest& request) { return ReadFacePicture(fileName, request); },
                  FileNameToDisplay(ExtractFileName(fileName)));
    // The face is looked up again: the window went on while it waited.
    TModel* face = FDocument.CurrentModel();
    if (picture.isNull() || !face)
        return nullptr;
    TBackgroundObject* object;
    if (kind == TPictureKind::Backgrounds) {
        object = face->GetBackground();
        TBitmap* current = object->GetBitmap();
        if (current->Width() == 0 && current->Height() == 0 && face->GetTemplate())
            face->GetTemplate()->FitBackground(*object);
        object->TakeImage(std::move(picture));
    } else {
        auto* clipart = new TClipartObject(face);
        clipart->TakeImage(std::move(picture));
        face->AddClipart(clipart);
        clipart->PlaceDefault(face);
        object = clipart;
    }
    FDocument.Select(object);
    object->SetModified(true);
    FDocument.Edited(face, object);
    return object;
}

QImage TPictureImport::ReadAside(std::function<QImage(const TPictureRequest& request)> read, const QString& shown)
{
    TCursorGuard hourglass;
    TSaveProgress progress(FWindow, shown, ProgressAfterMs, "Import Image");
    // The read holds only what it was given, so that it may be abandoned
    // when the user cancels: it is asked to stop, gives up within a band of
    // rows and lets go of its thread and picture without anyone waiting.
    TAsideWork<QImage> work([read = std::move(read)](const std::stop_token& stop) {
        TPictureRequest request;
        request.Stop = stop;
        return read(request);
    });
    AsideWork::Wait([&](int ms) { return progress.StopRequested() || work.Ready(ms); });
    if (progress.StopRequested()) {
        work.Abandon();
        return QImage();
    }
    try {
        return work.Take();
    } catch (...) {
        return QImage();
    }
}
