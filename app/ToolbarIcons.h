#pragma once
// The pictures of the designer's toolbar commands, drawn in code.
#include <QIcon>

enum class TToolbarIcon { New, Open, Save, Print, Cut, Copy, Paste, Help, Wizard };

QIcon ToolbarIcon(TToolbarIcon kind);

class QToolButton;

// The pictures of the face buttons that have no caption: a spine strip
// (10 x 32 pixels) and a case label with its spine fold (20 x 32 pixels).
enum class TFacePicture { Spine, CaseLabel };

QSize FacePictureSize(TFacePicture kind);
QIcon FacePicture(TFacePicture kind);
// Gives a face button the picture of its face in place of a caption, and
// keeps it wide enough to show the picture whole however full its row is.
void ShowFacePicture(QToolButton* button, TFacePicture kind);
