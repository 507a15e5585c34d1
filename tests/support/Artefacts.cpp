/*
 * Builds artefact paths under a folder fixed at build time, making the folder on each call, and
 * saves images there as PNG.
 */
#include "support/Artefacts.h"

#include <QDir>
#include <QImage>

QString ArtefactPath(const QString& fileName)
{
    const QString folder = QStringLiteral(TAVRUNE_ARTEFACTS);
    QDir().mkpath(folder);
    return folder + QLatin1Char('/') + fileName;
}

bool SaveArtefact(const QImage& image, const QString& fileName)
{
    return image.save(ArtefactPath(fileName), "PNG");
}
