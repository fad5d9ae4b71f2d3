/*
 * Checks the pixel arithmetic behind window placement: converting twips to whole pixels, halving
 * the space left around a window, and the position a real window takes up when it opens.
 */
#include "forms/shared/Twips.h"
#include "StrainWindowFixture.h"
#include "forms/shared/WindowPlacement.h"

#include <QScreen>

using namespace vantrel::forms;

TEST(Twips, FifteenToAPixelRoundedToTheNearest) {
    EXPECT_EQ(twips::toPixels(0), 0);
    EXPECT_EQ(twips::toPixels(15), 1);
    EXPECT_EQ(twips::toPixels(2250), 150);
    EXPECT_EQ(twips::toPixels(7), 0);
    EXPECT_EQ(twips::toPixels(8), 1);
    EXPECT_EQ(twips::toPixels(-8), -1);
    EXPECT_EQ(twips::toPixels(1440), 96);
}

TEST(Centring, UsesRealDivisionAndNeverClampsOntoTheScreen) {
    // (1280 - 602) / 2 is 339 and (1024 - 531) / 2 is 246.5; integer division would lose the half.
    EXPECT_EQ(centredTopLeft({1280, 1024}, {602, 531}), QPointF(339, 246.5));
    // A screen smaller than the window: the window reaches past its edges.
    EXPECT_EQ(centredTopLeft({400, 300}, {602, 531}), QPointF(-101, -115.5));
}

TEST_F(StrainWindowTest, OpensCentredOnItsScreenWithItsOuterSize) {
    const QRect screen = window->screen()->geometry();
    const QRect outer = window->frameGeometry();
    // QRect::center() gives whole pixels, so a centre on a half pixel may differ by one.
    EXPECT_LE(std::abs(outer.center().x() - screen.center().x()), 1);
    EXPECT_LE(std::abs(outer.center().y() - screen.center().y()), 1);
}
