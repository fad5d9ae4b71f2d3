// On a screen whose fonts follow 192 dpi while Qt does not scale the window
// (Xft.dpi with scaling turned off; this binary runs with QT_FONT_DPI=192 and
// QT_ENABLE_HIGHDPI_SCALING=0), the stored geometry grows with the text: every
// control keeps its proportions instead of clipping text twice its size.

#include "StrainWindowFixture.h"
#include "forms/Twips.h"

#include <QFontInfo>
#include <QLabel>

namespace {

using HighDpiTest = StrainWindowTest;

TEST_F(HighDpiTest, TwipsFollowTheScreensLogicalDpi) {
    ASSERT_EQ(window->screen()->logicalDotsPerInchY(), 192) << "run with QT_FONT_DPI=192";
    EXPECT_EQ(vantrel::forms::twips::toPixels(1440), 192);
    EXPECT_EQ(vantrel::forms::twips::toPixels(15), 2);
    EXPECT_EQ(vantrel::forms::twips::fromPixels(192), 1440);
}

TEST_F(HighDpiTest, TheMainWindowAndItsTextGrowTogether) {
    EXPECT_EQ(window->client()->size(), QSize(1204, 986)) << "9030 x 7395 twips at 192 dpi";
    EXPECT_EQ(c().txtTask->geometry(), QRect(176, 192, 978, 50)) << "1320, 1440, 7335, 375 twips";
    EXPECT_EQ(c().cmdCalculate->geometry(), QRect(32, 800, 258, 66));
    // 8.25 points at 192 dpi: twice the 11 pixels of 96 dpi, like the boxes around it.
    EXPECT_EQ(QFontInfo(c().Label3->font()).pixelSize(), 22);
}

} // namespace
