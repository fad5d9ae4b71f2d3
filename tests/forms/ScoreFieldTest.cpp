/*
 * Checks the background colour a score field takes from its text: light grey until the first real
 * change, then a colour chosen by value. One table of texts and colours drives a parameterised
 * test, which sends each text through both ways of filling the window's field, setText and
 * loadText.
 */
#include "forms/main/ScoreField.h"
#include "StrainWindowFixture.h"

using vantrel::model::Column;

namespace {

struct ScoreColour {
    const char* text;
    QColor colour;
};

// The rows pin both sides of each limit: 3 is still green and 3.01 yellow, 6.99 still yellow and 7
// red. Empty text is white, and text that is no number is green.
const ScoreColour kScoreColours[] = {
    {"", QColor(255, 255, 255)},   {"3", QColor(0, 255, 0)},      {"3.01", QColor(255, 255, 0)},
    {"6.99", QColor(255, 255, 0)}, {"7", QColor(255, 0, 0)},      {"1053", QColor(255, 0, 0)},
    {"n/a", QColor(0, 255, 0)},    {"0.0625", QColor(0, 255, 0)},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ScoreColour.
void PrintTo(const ScoreColour& c, std::ostream* out) {
    *out << '"' << c.text << '"';
}

class ScoreColourTest : public StrainWindowTest,
                        public ::testing::WithParamInterface<ScoreColour> {};

} // namespace

TEST(ScoreField, StaysLightGreyUntilItsTextFirstChanges) {
    vantrel::forms::ScoreField field;
    EXPECT_EQ(field.backgroundColour(), QColor(192, 192, 192));
    field.setText(QString()); // the same empty text is no change
    EXPECT_EQ(field.backgroundColour(), QColor(192, 192, 192));
    field.setText("8");
    EXPECT_EQ(field.backgroundColour(), QColor(255, 0, 0));
}

TEST_P(ScoreColourTest, EveryChangeOfTheScoreTakesTheColourOfItsBand) {
    const ScoreColour& c = GetParam();
    // From a text of another band, so that each case is a real change.
    const QString start = QString::fromLatin1(c.text) == "5" ? "1" : "5";
    window->fields().setText(Column::StrainIndex, start.toStdString());
    window->fields().setText(Column::StrainIndex, c.text);
    EXPECT_EQ(window->controls().txtStrainIndex->backgroundColour(), c.colour);

    // A row shown by the binding colours the score the same way.
    window->fields().loadText(Column::StrainIndex, start);
    window->fields().loadText(Column::StrainIndex, QString::fromLatin1(c.text));
    EXPECT_EQ(window->controls().txtStrainIndex->backgroundColour(), c.colour);
}

INSTANTIATE_TEST_SUITE_P(Bands, ScoreColourTest, ::testing::ValuesIn(kScoreColours));
