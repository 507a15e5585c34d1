#pragma once
// Captions as they are drawn: without their accelerator marks ("&Open"
// shows "Open", "&&" shows "&"), measured line by line.
#include <QString>

class QFontMetrics;

QString CaptionWithoutMarks(QString caption);
// The width of the caption's widest line as drawn in that font.
int CaptionWidth(const QFontMetrics& metrics, const QString& caption);
