#pragma once
// The one road by which a picture file comes onto the face being edited,
// as its background or as a new clipart: the Import buttons of the
// Background and Clipart tabs (and the wizard's, which run them), a double
// click on a picture browser's tile and a tile dropped on the label view
// all come here; a picture pasted from another program is decoded the
// same way.
//
// The picture is decoded aside, under the wait cursor from the start, while
// the window keeps painting with its input held back; an import that takes
// longer than ProgressAfterMs shows an "Import Image" box naming the file,
// with a busy bar and Cancel. Cancel ends the wait at once and leaves the
// face as it was; the decode is abandoned: asked to stop, it gives up
// within a band of rows, letting go of its thread and memory, so the next
// save or import does not wait for it and the program may end at once.
#include "platform/text/AnsiString.h"
#include <QImage>
#include <QString>
#include <functional>

class TBackgroundObject;
class TDocument;
class QWidget;
struct TPictureRequest;

// Which tab a picture serves: the face's background or its cliparts.
enum class TPictureKind { Backgrounds, Cliparts };

class TPictureImport {
public:
    // window: the box's parent, whose painting goes on during the decode.
    TPictureImport(TDocument& document, QWidget* window);

    // The picture file becomes the current face's background or a new
    // clipart on top of the others, selected alone and marked modified; the
    // object it went into. Null, and nothing changed, when there is no
    // current face, the file cannot be read as a picture or the user
    // cancelled the import.
    // A first background picture covers the whole face; a later one takes
    // the place of the one before. A new clipart takes its default place
    // and is transparent.
    TBackgroundObject* Import(const AnsiString& fileName, TPictureKind kind);

    // Runs read aside while the window waits for it as for an import, the
    // box naming shown. read holds nothing of the caller's and reads with
    // the request it is given, whose Stop says when the picture is no
    // longer wanted. The picture read, or a null image when read gave none
    // (or threw) or the user cancelled.
    QImage ReadAside(std::function<QImage(const TPictureRequest& request)> read, const QString& shown);

    // How long an import runs before its box shows.
    int ProgressAfterMs = 1000;

private:
    TDocument& FDocument;
    QWidget* FWindow;
};
