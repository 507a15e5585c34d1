// Targa files in every order their rows and columns may be stored in.
#include "platform/pictures/TargaReader.h"
#include "support/PictureFiles.h"

#include <gtest/gtest.h>

namespace {

// Rows from the bottom or the top, columns from the left or the right, raw
// or run-length coded: each file shows the same picture.
TEST(TargaReader, EveryStorageOrderShowsThePictureAsItStands)
{
    TIndexPicture p = PatternPicture();
    // A run and single pixels in each row, so that coded rows reversed
    // show.
    p.Indices = {1, 1, 0, 2,  //
                 0, 3, 3, 3,  //
                 3, 0, 2, 0};
    for (bool rle : {false, true})
        for (bool topDown : {false, true})
            for (bool rightToLeft : {false, true})
                for (TTargaKind kind : {TTargaKind::TrueColour24, TTargaKind::Mapped}) {
                    SCOPED_TRACE(testing::Message() << (rle ? "coded" : "raw") << (topDown ? ", from the top" : "")
                                                    << (rightToLeft ? ", from the right" : "")
                                                    << (kind == TTargaKind::Mapped ? ", mapped" : ""));
                    const QByteArray file = TargaFile(p, kind, rle, false, topDown, rightToLeft);
                    const QImage image =
                        TTargaReader::Read(reinterpret_cast<const uint8_t*>(file.constData()), size_t(file.size()));
                    ASSERT_EQ(image.size(), QSize(p.Width, p.Height));
                    for (int y = 0; y < p.Height; ++y)
                        for (int x = 0; x < p.Width; ++x)
                            EXPECT_EQ(image.pixel(x, y), p.Colour(x, y)) << x << "," << y;
                }
}

}  // namespace
