#pragma once
// What the main window asks of the picture browser of its Background or
// Clipart tab: its folder, its tiles, and the label view's drag events for
// tiles dropped on the face. The main program's browser scrolls virtually;
// a program's window profile may choose a browser that fills its panel in
// another way.
#include "platform/AnsiString.h"
#include <QObject>
#include <vector>

class TFileViewControl;

// Which tab a picture browser serves.
enum class TPictureKind { Backgrounds, Cliparts };

class TImageBrowser : public QObject {
public:
    using TKind = TPictureKind;

    virtual TKind Kind() const = 0;
    // The folder, ending in "/" unless empty.
    virtual const AnsiString& Folder() const = 0;
    // Stores a different folder, fills the panel from it and points the
    // folder watcher at it. The folder is not created when missing.
    virtual void SetFolder(const AnsiString& folder) = 0;
    // The tiles that exist, in list order.
    virtual std::vector<TFileViewControl*> Tiles() const = 0;
    // The label view's drag events; they serve the tiles of both browsers.
    virtual void FormDragOver(QObject* source, bool& accept) = 0;
    virtual void FormDragDrop(QObject* source, int x, int y) = 0;
};
