/*
 * Checks pictureOf on small frames built in memory, so that no video file or decoder is needed.
 * Each case in a table names a pixel layout, colour space and range with two YCbCr colours;
 * twoColours writes them into the planes, pictureOf turns the frame into an image, and near
 * compares sampled pixels with the expected RGB.
 */
#include "forms/timing/FramePlayer.h"

#include <QVideoFrame>
#include <QVideoFrameFormat>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using vantrel::forms::timing::pictureOf;

// One colour as 8-bit code values, with chroma centred on 128.
struct Yuv {
    int y, cb, cr;
};

// An 8x4 frame whose left half holds one colour and right half another, in
// the planes of its format.
QVideoFrame twoColours(QVideoFrameFormat::PixelFormat pixelFormat,
                       QVideoFrameFormat::ColorSpace space, QVideoFrameFormat::ColorRange range,
                       Yuv left, Yuv right) {
    QVideoFrameFormat format(QSize(8, 4), pixelFormat);
    format.setColorSpace(space);
    format.setColorRange(range);
    QVideoFrame frame(format);
    // The plane pointers and strides used below hold only while the frame is mapped.
    EXPECT_TRUE(frame.map(QVideoFrame::WriteOnly));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x)
            frame.bits(0)[y * frame.bytesPerLine(0) + x] =
                static_cast<uchar>(x < 4 ? left.y : right.y);
    // Chroma is halved both ways, so 8x4 luma has 4x2 chroma and the colour edge at luma column 4
    // falls at chroma column 2.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) {
            const Yuv& c = x < 2 ? left : right;
            if (pixelFormat == QVideoFrameFormat::Format_NV12) {
                // Rows are stepped by bytesPerLine because a plane's rows may be padded beyond the
                // picture width.
                uchar* row = frame.bits(1) + y * frame.bytesPerLine(1);
                row[2 * x] = static_cast<uchar>(c.cb);
                row[2 * x + 1] = static_cast<uchar>(c.cr);
            } else {
                // YV12 stores Cr in plane 1 and Cb in plane 2, the reverse of I420.
                const bool yv12 = pixelFormat == QVideoFrameFormat::Format_YV12;
                frame.bits(yv12 ? 2 : 1)[y * frame.bytesPerLine(yv12 ? 2 : 1) + x] =
                    static_cast<uchar>(c.cb);
                frame.bits(yv12 ? 1 : 2)[y * frame.bytesPerLine(yv12 ? 1 : 2) + x] =
                    static_cast<uchar>(c.cr);
            }
        }
    frame.unmap();
    return frame;
}

::testing::AssertionResult near(QRgb shown, QRgb expected) {
    // The slack of 3 per channel absorbs 8-bit rounding: green601Full works out to about (0, 255,
    // 1).
    const bool close = std::abs(qRed(shown) - qRed(expected)) <= 3 &&
                       std::abs(qGreen(shown) - qGreen(expected)) <= 3 &&
                       std::abs(qBlue(shown) - qBlue(expected)) <= 3;
    if (close)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "shown " << qRed(shown) << "," << qGreen(shown) << "," << qBlue(shown)
           << ", expected " << qRed(expected) << "," << qGreen(expected) << "," << qBlue(expected);
}

// Pure colours worked out from the BT.601 and BT.709 equations, both ranges,
// through each 4:2:0 layout the decoder hands over.
TEST(FramePicture, ConvertsPlanarFramesToTheirColours) {
    using F = QVideoFrameFormat;
    // Limited range puts white at luma 235, full range puts black at 0. For red601, BT.601 gives
    // 1.164 * (81 - 16) + 1.596 * (240 - 128), about 254 red; BT.709 would leave about 24 green,
    // which near rejects.
    const Yuv red709{63, 102, 240}, blue709{32, 240, 118}, red601{81, 90, 240},
        green601{145, 54, 34}, green601Full{150, 44, 21}, blackFull{0, 128, 128},
        white{235, 128, 128};
    const QRgb red = qRgb(255, 0, 0), green = qRgb(0, 255, 0), blue = qRgb(0, 0, 255);
    struct Case {
        const char* name;
        F::PixelFormat format;
        F::ColorSpace space;
        F::ColorRange range;
        Yuv left, right;
        QRgb leftRgb, rightRgb;
    } cases[] = {
        {"I420 709", F::Format_YUV420P, F::ColorSpace_BT709, F::ColorRange_Video, red709, blue709,
         red, blue},
        {"NV12 709", F::Format_NV12, F::ColorSpace_BT709, F::ColorRange_Video, blue709, red709,
         blue, red},
        {"YV12 601", F::Format_YV12, F::ColorSpace_BT601, F::ColorRange_Video, red601, green601,
         red, green},
        {"I420 601 full", F::Format_YUV420P, F::ColorSpace_BT601, F::ColorRange_Full, green601Full,
         blackFull, green, qRgb(0, 0, 0)},
        // A small picture that does not say is taken as standard definition.
        {"I420 unsaid", F::Format_YUV420P, F::ColorSpace_Undefined, F::ColorRange_Unknown, red601,
         white, red, qRgb(255, 255, 255)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage picture = pictureOf(twoColours(c.format, c.space, c.range, c.left, c.right));
        ASSERT_EQ(picture.size(), QSize(8, 4));
        // Rows 0 and 3 use different chroma rows, and columns 3 and 4 meet at the edge, so chroma
        // blended across it would fail.
        for (int y : {0, 3}) {
            EXPECT_TRUE(near(picture.pixel(0, y), c.leftRgb));
            EXPECT_TRUE(near(picture.pixel(3, y), c.leftRgb));
            EXPECT_TRUE(near(picture.pixel(4, y), c.rightRgb));
            EXPECT_TRUE(near(picture.pixel(7, y), c.rightRgb));
        }
    }
}

} // namespace
