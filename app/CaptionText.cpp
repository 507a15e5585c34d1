/*
 * Strips accelerator marks from captions and measures their widest line.
 */
#include "app/CaptionText.h"
#include <QFontMetrics>
#include <QStringList>
#include <algorithm>

QString CaptionWithoutMarks(QString caption)
{
    // Doubled marks are parked as \x01 so the removal skips them: "A&&B&C" becomes "A\x01BC", then
    // "A&BC".
    caption.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    caption.remove(QLatin1Char('&'));
    caption.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return caption;
}

int CaptionWidth(const QFontMetrics& metrics, const QString& caption)
{
    int widest = 0;
    for (const QString& line : CaptionWithoutMarks(caption).split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}
