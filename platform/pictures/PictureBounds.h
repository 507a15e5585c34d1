#pragma once
// The size bound of every picture the program reads, whatever its road
// (import, thumbnails, the clipboard, pictures inside design files): every
// reader checks a picture's width and height against it from the header,
// before it allocates anything for the pixels. Within the bound a picture
// takes at most MaxPictureBytes in 32-bit pixels.
#include <cstdint>

// Largest picture side and pixel count any reader accepts.
constexpr int MaxPictureSide = 32767;
constexpr int64_t MaxPicturePixels = int64_t(64) * 1024 * 1024;
// What the largest picture takes in 32-bit pixels.
constexpr int64_t MaxPictureBytes = MaxPicturePixels * 4;
// Largest picture file read.
constexpr int64_t MaxPictureFileSize = int64_t(512) * 1024 * 1024;

// The message of a picture refused for its size.
constexpr const char* PictureTooLargeMessage = "The picture is too large";

inline bool PictureWithinBounds(int64_t width, int64_t height)
{
    return width >= 0 && height >= 0 && width <= MaxPictureSide && height <= MaxPictureSide &&
           width * height <= MaxPicturePixels;
}
