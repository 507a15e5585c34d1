/*
 * Keeps one table of picture extensions with the open-picture dialog's descriptions, and answers
 * two questions from it: whether a file name is a picture, and what filter the dialog shows. An
 * entry whose description is null still counts as a picture for the browsers. It is left out of
 * the filter, and out of the check when namedOnly is set.
 */
#include "app/PictureFileTypes.h"
#include "components/ThumbNailLoader.h"
#include <algorithm>
#include <array>
#include <string>

namespace {

struct TPictureFileType {
    // Lower case, without the dot.
    const char* Extension;
    // The kind as the open-picture dialog names it; null: not named there.
    const char* Description;
};

// In the dialog's order.
constexpr std::array<TPictureFileType, 15> PictureFileTypes = {{
    {"bmp", "BMP - Bitmap"},
    {"dib", "DIB - Bitmap"},
    {"gif", nullptr},
    {"jif", "JIF - JPEG (JFIF compliant)"},
    {"jpeg", "JPEG - JPEG (JFIF compliant)"},
    {"jpg", "JPG - JPEG (JFIF compliant)"},
    {"pbm", "PBM - Portable Bitmap"},
    {"pcx", "PCX - Paintbrush"},
    {"pgm", "PGM - Portable Graymap"},
    {"png", "PNG - Portable Network Graphics"},
    {"ppm", "PPM - Portable Pixelmap"},
    {"rle", "RLE - Bitmap"},
    {"tga", "TGA - Truevision Targa"},
    {"tif", "TIF - Tagged Image File Format"},
    {"tiff", "TIFF - Tagged Image File Format"},
}};

}  // namespace

// With namedOnly set, an entry needs a description to count, so "x.gif" is a picture for the
// browsers but not for the dialog.
bool IsPictureFileName(const AnsiString& fileName, bool namedOnly)
{
    const AnsiString ext = LowerFileExt(fileName);
    return std::any_of(PictureFileTypes.begin(), PictureFileTypes.end(), [&](const TPictureFileType& type) {
        // The extension is compared with its dot, so "Photo.JPG" lowers to ".jpg" and matches the
        // entry "jpg".
        return (type.Description || !namedOnly) && ext == AnsiString(".") + type.Extension;
    });
}

AnsiString PictureFileFilter()
{
    AnsiString all, each;
    for (const TPictureFileType& type : PictureFileTypes) {
        if (!type.Description)
            continue;
        const AnsiString pattern = AnsiString("*.") + type.Extension;
        // Only the first pattern goes in without a separator: bmp, then dib gives "*.bmp; *.dib".
        all += (all.empty() ? "" : "; ") + pattern;
        each += AnsiString("|") + type.Description + "|" + pattern;
    }
    // The combined pair comes first, then each named kind, so the result begins "Image
    // files|*.bmp; *.dib; ...|BMP - Bitmap|*.bmp" and ends "|All files|*.*".
    return "Image files|" + all + each + "|All files|*.*";
}
