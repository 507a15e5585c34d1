#pragma once
// Pictures that tests leave behind for a person to look at: saved under the
// build folder's artefacts/ (made when missing).
#include <QString>

class QImage;

// The path of an artefact file; its folder exists afterwards.
QString ArtefactPath(const QString& fileName);
// Saves the image as PNG under artefacts/; true when it was written.
bool SaveArtefact(const QImage& image, const QString& fileName);
