/*
 * Exercises the window's data fields by model column: values go in through the fields object,
 * through simulated keys or through the Calculate button, and a signal spy on fieldEdited tells
 * which column changed. Text written with setText counts as an edit, while loadText shows a stored
 * value silently, and the tests hold that difference. The last part needs no window: it checks,
 * from a table of texts and locales, the sentence that explains how a text was read as a number.
 */
#include "StrainWindowFixture.h"

#include <QSignalSpy>

using vantrel::model::Column;

namespace {

// The row count must equal kColumnCount, or the static_assert in the first test stops the build,
// so a new column needs a row here with its widget's object name.
const std::pair<Column, const char*> kBoundFields[] = {
    {Column::UniqueId, "txtID"},
    {Column::Employer, "txtEmployer"},
    {Column::Job, "txtJob"},
    {Column::Task, "txtTask"},
    {Column::Date, "txtDate"},
    {Column::Analyst, "txtAnalyst"},
    {Column::ObsMin, "txtObsMin"},
    {Column::ObsSec, "txtObsSec"},
    {Column::EffMin, "txtEffMin"},
    {Column::EffSec, "txtEffSec"},
    {Column::Efforts, "txtEfforts"},
    {Column::HoursPerDay, "txtHours"},
    {Column::Intensity, "cboIntensity"},
    {Column::Posture, "cboPostures"},
    {Column::Speed, "cboSpeed"},
    {Column::EffortsPerMinute, "txtEffPerMin"},
    {Column::EffMinMult, "txtEffMinMult"},
    {Column::PercentDuration, "txtDurationPerc"},
    {Column::DurationMult, "txtDurationMult"},
    {Column::IntensityMult, "txtIntensityMult"},
    {Column::PostureMult, "txtPostureMult"},
    {Column::SpeedMult, "txtSpeedMult"},
    {Column::HoursMult, "txtHoursMult"},
    {Column::StrainIndex, "txtStrainIndex"},
};

} // namespace

TEST_F(StrainWindowTest, EveryColumnHasItsFieldAndReadsBackWhatWasWritten) {
    static_assert(std::size(kBoundFields) == vantrel::model::kColumnCount);
    QSignalSpy edits(&window->fields(), &vantrel::forms::StrainFields::fieldEdited);
    for (const auto& [column, name] : kBoundFields) {
        SCOPED_TRACE(name);
        EXPECT_EQ(window->fields().widget(column)->objectName(), name);
        // Built from the widget's name, as in "v-txtJob", so each row writes a different text and
        // a value left by another field cannot pass for this one.
        const std::string value = std::string("v-") + name;
        window->fields().setText(column, value);
        EXPECT_EQ(window->fields().text(column), value);
        EXPECT_EQ(edits.size(), 1);
        // takeFirst also empties the spy, which the isEmpty check after loadText relies on.
        EXPECT_EQ(edits.takeFirst().at(0).value<Column>(), column);

        window->fields().loadText(column, "stored");
        EXPECT_EQ(window->fields().text(column), "stored");
        EXPECT_TRUE(edits.isEmpty()) << "showing a stored value is not an edit";
    }
}

TEST_F(StrainWindowTest, TypingPickingAndCalculatingAreEdits) {
    QSignalSpy edits(&window->fields(), &vantrel::forms::StrainFields::fieldEdited);
    type(c().txtDate, "1");
    ASSERT_EQ(edits.size(), 1);
    EXPECT_EQ(edits.takeFirst().at(0).value<Column>(), Column::Date);

    c().cboPostures->setFocus();
    QTest::keyClick(c().cboPostures, Qt::Key_Down);
    ASSERT_FALSE(edits.isEmpty());
    // The key press may signal more than once, so only the last edit has to name the posture.
    EXPECT_EQ(edits.takeLast().at(0).value<Column>(), Column::Posture);

    // Emptied first, so that the check after the loop speaks for these five loads alone. "Good"
    // also replaces the posture picked with the Down key.
    edits.clear();
    for (const auto& [column, text] : {std::pair{Column::ObsMin, "2"},
                                       {Column::ObsSec, "0"},
                                       {Column::Intensity, "Light"},
                                       {Column::Posture, "Good"},
                                       {Column::Speed, "Fair"}})
        window->fields().loadText(column, text);
    ASSERT_TRUE(edits.isEmpty());
    c().cmdCalculate->click();
    QList<Column> edited;
    for (const auto& args : edits)
        edited.append(args.at(0).value<Column>());
    // One intermediate result and the final index are looked for; the order and number of the
    // signals are left open.
    EXPECT_TRUE(edited.contains(Column::EffortsPerMinute));
    EXPECT_TRUE(edited.contains(Column::StrainIndex));
}

TEST_F(StrainWindowTest, ARatingTextOutsideTheListIsShownAsStored) {
    window->fields().loadText(Column::Intensity, "very hard");
    EXPECT_EQ(c().cboIntensity->currentText(), "very hard");
    // Matching is case-sensitive: "very hard" selects no entry yet stays visible, while "Very
    // Hard" is the fourth entry, index 3.
    EXPECT_EQ(c().cboIntensity->currentIndex(), -1);
    window->fields().loadText(Column::Intensity, "Very Hard");
    EXPECT_EQ(c().cboIntensity->currentIndex(), 3);
    window->fields().loadText(Column::Intensity, "");
    EXPECT_TRUE(c().cboIntensity->currentText().isEmpty());
}

namespace {

struct Reading {
    const char* text;
    const char* locale;
    const char* reading; // empty: read as written
};

// "1 5x" gives 15 because the space between digits is skipped, yet the quoted part keeps it.
// "&H1F" is 1*16+15 = 31 and "&O17" is 1*8+7 = 15. The decimals hint comes with "1,5" in es_ES but
// not in en_US, nor with "2O" in es_ES, where no comma was cut off.
const Reading kReadings[] = {
    {"20", "en_US", ""},
    {" 1.5 ", "en_US", ""},
    {"", "en_US", ""},
    {"   ", "en_US", ""},
    {"-2.5E+1", "en_US", ""},
    {"2O", "en_US", "read as 2: the text after \"2\" was ignored"},
    {"1,5", "en_US", "read as 1: the text after \"1\" was ignored"},
    {"1,5", "es_ES", "read as 1: the text after \"1\" was ignored; use \".\" for decimals"},
    {"0,25", "de_DE", "read as 0: the text after \"0\" was ignored; use \".\" for decimals"},
    {"2O", "es_ES", "read as 2: the text after \"2\" was ignored"},
    {"1 5x", "en_US", "read as 15: the text after \"1 5\" was ignored"},
    {"3e", "en_US", "read as 3: the text after \"3\" was ignored"},
    {"3e+", "en_US", "read as 3: the text after \"3\" was ignored"},
    {"1.5.2", "en_US", "read as 1.5: the text after \"1.5\" was ignored"},
    {"abc", "en_US", "read as 0: the text does not start with a number"},
    {".", "en_US", "read as 0: the text does not start with a number"},
    {"1 5", "en_US", "read as 15: the text is not written as a plain number"},
    {"&H1F", "en_US", "read as 31: the text is not written as a plain number"},
    {"&O17z", "en_US", "read as 15: the text after \"&O17\" was ignored"},
    {"1e999", "en_US", ""}, // beyond a double: the calculation's own message tells
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Reading;
// without it a failing row would be printed as raw bytes.
void PrintTo(const Reading& r, std::ostream* out) {
    *out << '"' << r.text << "\" in " << r.locale;
}

class ReadingTest : public ::testing::TestWithParam<Reading> {};

} // namespace

TEST_P(ReadingTest, SaysHowTheTolerantParseReadTheText) {
    const Reading& r = GetParam();
    EXPECT_EQ(vantrel::forms::StrainFields::readingOf(QString::fromUtf8(r.text),
                                                      QLocale(QString::fromLatin1(r.locale))),
              QString::fromUtf8(r.reading));
}

// Each row runs as a test of its own, numbered by its position, so a row inserted in the middle
// renumbers those after it.
INSTANTIATE_TEST_SUITE_P(Texts, ReadingTest, ::testing::ValuesIn(kReadings));
