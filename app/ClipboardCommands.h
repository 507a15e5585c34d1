#pragma once
// Cut, Copy and Paste of one object of a label face (a text, a clipart or
// the background) through the system clipboard. Copy offers the object as
// a component stream in the program's own format together with a form other
// programs understand: the picture as an image, or the text as plain text
// with CR LF after every line. Paste prefers the program's format, then an
// image, then text, and adds the result to the face being edited.
//
// The program's format may have been put there by any process, so it is
// read like a design file: every length checked, and only a clipart, a
// background or a text is accepted. Anything malformed is a paste that adds
// nothing.
#include <QByteArray>
#include <QMetaObject>
#include <memory>
#include <vector>

class QMimeData;
class TDocument;
class TGraphicObject;
class TLabelEditor;
class TPictureImport;

class TClipboardCommands {
public:
    // The MIME type of the component stream of one object.
    static const char* const ComponentMimeType;

    // The editor's clipboard keys run the commands; a picture another
    // program offers is read through import.
    TClipboardCommands(TDocument& document, TLabelEditor& editor, TPictureImport& import);
    ~TClipboardCommands();

    void CutButtonClick() { CutSelected(); }
    void CutSelected();
    // Copies the object, then removes it (a text or clipart) or empties the
    // picture (the background).
    void CutObject(TGraphicObject* object);
    void CopyButtonClick() { CopySelected(); }
    void CopySelected();
    // Replaces the clipboard's content with the object in every format.
    void CopyObject(TGraphicObject* object);
    void PasteButtonClick() { PasteFromClipboard(); }
    void PasteFromClipboard();
    // A new opaque clipart from the clipboard's image.
    void PasteBitmap();
    // A new text object from the clipboard's text.
    void PasteText();

    // The formats Copy puts on the clipboard for the object (null for no
    // object). Ownership passes to the caller.
    static QMimeData* MimeDataFor(TGraphicObject& object, bool isBackground);
    // The component stream ("TPF0", class, properties) of the object.
    static QByteArray ComponentBytes(TGraphicObject& object);
    // Reads a component stream: the clipart, background or text it holds,
    // or null when the bytes are malformed or hold anything else.
    static std::unique_ptr<TGraphicObject> ReadComponentBytes(const QByteArray& bytes);

private:
    // Adds the object read from the program's format to the current face.
    void PasteComponent(std::unique_ptr<TGraphicObject> object);

    TDocument& FDocument;
    TPictureImport& FImport;
    std::vector<QMetaObject::Connection> FKeys;
};
