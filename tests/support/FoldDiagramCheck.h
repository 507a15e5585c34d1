#pragma once
// The check that a printed calibration sheet carries the shipped fold
// diagrams at a size a reader can use: each diagram pixel as large as a
// pixel of a 96-dpi screen (the first diagram about 55 x 40 mm), side by
// side from the text column's left edge (the second moved right of the
// vertical ruler where it would touch the ruler's top), with no text
// crossing them or the vertical ruler.
#include <QImage>
#include <QPointF>

// page: the sheet rendered at dpi from the paper's corner; columnLeftMm:
// the text column's left edge and centreMm the rulers' centre, both from
// the paper's corner. The boxes of the diagrams' blue arrows and step
// circles must match the pictures' own boxes at that size within half a
// millimetre, and the band right of the vertical ruler between the
// diagrams and its top label must be blank (gtest expectations).
void ExpectFoldDiagramsAtScreenSize(const QImage& page, int dpi, double columnLeftMm, QPointF centreMm);
