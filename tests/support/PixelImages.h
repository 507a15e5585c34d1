#pragma once
// Images for pixel tests: a plain white one, one where neighbouring pixels
// all differ (so a pixel drawn twice or not at all shows), and the set of
// pixels in which two images differ.
#include <QByteArray>
#include <QImage>
#include <set>
#include <utility>

QImage WhiteImage(int width, int height);
QImage NoiseImage(int width, int height);
std::set<std::pair<int, int>> ChangedPixels(const QImage& a, const QImage& b);

// Relative luminance of an sRGB colour, and the contrast ratio of two
// colours, as text contrast is measured (1 : 1 to 21 : 1).
double RelativeLuminance(QRgb colour);
double ContrastRatio(QRgb a, QRgb b);

// Whether two images of one size and format hold the same bytes in every
// pixel, the fourth byte of 32-bit pixels included (QImage's own comparison
// leaves out the unused byte of RGB32).
bool SamePixelBytes(const QImage& a, const QImage& b);

// The image written in a Qt image format ("png", "bmp", ...), failing the
// test when Qt cannot write it.
QByteArray EncodedImage(const QImage& image, const char* format);
