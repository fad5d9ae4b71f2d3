/*
 * Runs the strain calculation on fields held as text and checks the texts it leaves behind, the
 * order of its writes and the step at which it stops. Each case fills a FieldMap, passes it to
 * Calculate, which reads inputs and stores results in that same map, and then compares the map
 * with the returned CalculationResult. The later tests call the multiplier tables and the risk
 * banding directly, to pin down their bounds without going through a whole calculation.
 */
#include "model/Calculation.h"
#include "model/Multipliers.h"
#include "model/RiskBand.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

using namespace vantrel::model;

namespace {

// A holder of named texts that remembers which fields were written.
class FieldMap : public AnalysisFields {
public:
    // Tests seed this map directly, which leaves the written set alone, so a prepared value is not
    // mistaken for a result of Calculate.
    std::map<Column, std::string> texts;
    std::set<Column> written;

    // A column that was never set reads as empty text, so the map behaves like a new row and a
    // lookup cannot fail.
    std::string text(Column column) const override {
        const auto it = texts.find(column);
        return it == texts.end() ? std::string() : it->second;
    }
    void setText(Column column, const std::string& text) override {
        texts[column] = text;
        written.insert(column);
    }
};

// The inputs as typed, in the order the brace lists below rely on: observation time, effort time,
// effort count, hours, then the three ratings. An empty brace list leaves all of them empty.
struct Inputs {
    std::string obsMin, obsSec, effMin, effSec, efforts, hours;
    std::string intensity, posture, speed;
};

FieldMap fieldsFrom(const Inputs& in) {
    FieldMap f;
    // Assigned past setText, so that the written set is still empty when Calculate starts.
    f.texts = {{Column::ObsMin, in.obsMin},       {Column::ObsSec, in.obsSec},
               {Column::EffMin, in.effMin},       {Column::EffSec, in.effSec},
               {Column::Efforts, in.efforts},     {Column::HoursPerDay, in.hours},
               {Column::Intensity, in.intensity}, {Column::Posture, in.posture},
               {Column::Speed, in.speed}};
    return f;
}

struct Results {
    std::string effPerMin, durationPerc, effMinMult, durationMult, intensityMult, postureMult,
        speedMult, hoursMult, score;
};

// Compares exact texts, not numbers, so a change in rounding or in the digits shown fails here. A
// result that was never written reads as empty.
void expectResults(const FieldMap& f, const Results& r) {
    EXPECT_EQ(f.text(Column::EffortsPerMinute), r.effPerMin);
    EXPECT_EQ(f.text(Column::PercentDuration), r.durationPerc);
    EXPECT_EQ(f.text(Column::EffMinMult), r.effMinMult);
    EXPECT_EQ(f.text(Column::DurationMult), r.durationMult);
    EXPECT_EQ(f.text(Column::IntensityMult), r.intensityMult);
    EXPECT_EQ(f.text(Column::PostureMult), r.postureMult);
    EXPECT_EQ(f.text(Column::SpeedMult), r.speedMult);
    EXPECT_EQ(f.text(Column::HoursMult), r.hoursMult);
    EXPECT_EQ(f.text(Column::StrainIndex), r.score);
}

// The results in the order the steps write them.
const std::vector<Column> kEveryResult{
    Column::EffortsPerMinute, Column::PercentDuration, Column::EffMinMult,
    Column::DurationMult,     Column::IntensityMult,   Column::PostureMult,
    Column::SpeedMult,        Column::HoursMult,       Column::StrainIndex};

struct WorkedExample {
    // Becomes part of the test's name, so it must be unique within its suite and made of letters,
    // digits and underscores.
    const char* name;
    Inputs inputs;
    Results results;
    RiskBand band;
};

class WorkedExamples : public ::testing::TestWithParam<WorkedExample> {};

TEST_P(WorkedExamples, ProduceThePublishedTexts) {
    const auto& example = GetParam();
    FieldMap fields = fieldsFrom(example.inputs);
    const CalculationResult result = Calculate(fields);
    EXPECT_TRUE(result.succeeded());
    // A vector comparison, so the order of the steps is checked as well as their number.
    EXPECT_EQ(result.written, kEveryResult);
    expectResults(fields, example.results);
    EXPECT_EQ(riskBandOf(fields.text(Column::StrainIndex)), example.band);
}

// In the ordinary case 20 efforts in 90 s make 13.33 a minute and 45 s of 90 s make 50 percent;
// the score is 1.5 x 2 x 6 x 1.5 x 1.5 x 1 = 40.5. In whole_observation the effort fills all 120
// s, so the efforts multiplier is 3 although the rate is just 1.5 a minute.
INSTANTIATE_TEST_SUITE_P(
    Examples, WorkedExamples,
    ::testing::Values(
        WorkedExample{"ordinary",
                      {"1", "30", "0", "45", "20", "6", "Hard", "Fair", "Fast"},
                      {"13.3333333333333", "50", "1.5", "2", "6", "1.5", "1.5", "1", "40.5"},
                      RiskBand::Red},
        WorkedExample{"whole_observation",
                      {"2", "0", "2", "0", "3", "1", "Light", "Very Good", "Very Slow"},
                      {"1.5", "100", "3", "3", "1", "1", "1", "0.25", "2.25"},
                      RiskBand::Green},
        WorkedExample{
            "rounding_through_text",
            {"2", "10", "0", "40", "7", "3", "Somewhat Hard", "Good", "Fair"},
            {"3.23076923076923", "30.7692307692308", "0.5", "1.5", "3", "1", "1", "0.75", "1.6875"},
            RiskBand::Green}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Calculation, HundredPercentIsJudgedOnTheFifteenDigitText) {
    // 179.99999999999997 s of 180: the quotient is just below 100 but reads 100.
    FieldMap f =
        fieldsFrom({"3", "0", "0", "179.99999999999997", "1", "8", "Light", "Good", "Slow"});
    // Guards the premise: if this quotient came out as exactly 100, the test could not tell a
    // judgement on the text from one on the number.
    ASSERT_NE(100 * 179.99999999999997 / 180, 100.0);
    ASSERT_TRUE(Calculate(f).succeeded());
    EXPECT_EQ(f.text(Column::PercentDuration), "100");
    EXPECT_EQ(f.text(Column::EffMinMult), "3"); // the table alone would give 0.5
    EXPECT_EQ(f.text(Column::DurationMult), "3");
}

// The multiplier of 3 for constant effort belongs to a reading of exactly 100. Here 120 s of
// effort in 60 s observed gives 200, and the rate of 5 a minute decides again.
TEST(Calculation, AboveHundredPercentUsesTheEffortsTable) {
    FieldMap f = fieldsFrom({"1", "0", "2", "0", "5", "8", "Light", "Good", "Slow"});
    ASSERT_TRUE(Calculate(f).succeeded());
    EXPECT_EQ(f.text(Column::PercentDuration), "200");
    EXPECT_EQ(f.text(Column::DurationMult), "3");
    EXPECT_EQ(f.text(Column::EffMinMult), "1"); // 5 per minute
}

// A rating that matches no entry is not a failure: its step is skipped, and the score is worked
// out with whatever multiplier the row already holds.
TEST(Calculation, UnmatchedRatingKeepsTheStoredMultiplier) {
    FieldMap f = fieldsFrom({"1", "30", "0", "45", "20", "6", "very hard", "Fair", "Fast"});
    f.texts[Column::IntensityMult] = "9";
    ASSERT_TRUE(Calculate(f).succeeded());
    EXPECT_FALSE(f.written.contains(Column::IntensityMult));
    EXPECT_EQ(f.text(Column::StrainIndex), "60.75"); // 1.5 x 2 x 9 x 1.5 x 1.5 x 1
}

// The written list holds the results stored before the failure, in step order; failedAt names the
// column whose step could not be completed.
struct FailureCase {
    const char* name;
    Inputs inputs;
    Column failedAt;
    std::vector<Column> written;
};

class Failures : public ::testing::TestWithParam<FailureCase> {};

TEST_P(Failures, StopAtTheFailingStepAndSayWhich) {
    const auto& c = GetParam();
    FieldMap f = fieldsFrom(c.inputs);
    // An old score, seeded without marking it as written, shows that a failed calculation leaves
    // the previous score in place.
    f.texts[Column::StrainIndex] = "12";
    const CalculationResult result = Calculate(f);
    EXPECT_FALSE(result.succeeded());
    EXPECT_EQ(result.failedAt, c.failedAt);
    EXPECT_EQ(result.written, c.written);
    // Checks the fields themselves against the reported list, so a write that Calculate did not
    // report is caught too.
    EXPECT_EQ(f.written, std::set<Column>(c.written.begin(), c.written.end()));
    EXPECT_EQ(f.text(Column::StrainIndex), "12");
}

// Every step but the score's, the unmatched intensity skipped.
const std::vector<Column> kAllButIntensityAndScore{
    Column::EffortsPerMinute, Column::PercentDuration, Column::EffMinMult, Column::DurationMult,
    Column::PostureMult,      Column::SpeedMult,       Column::HoursMult};

// In empty_seconds and letters_in_minutes the rate is still written and the failure comes at the
// percentage, so the two steps do not accept the same inputs. In efforts_overflow both inputs fit
// a double, but 1e300 efforts over 1e-300 s do not give a finite rate.
INSTANTIATE_TEST_SUITE_P(
    Cases, Failures,
    ::testing::Values(FailureCase{"empty_row", {}, Column::EffortsPerMinute, {}},
                      FailureCase{"zero_observation",
                                  {"0", "0", "0", "0", "0", "1", "", "", ""},
                                  Column::EffortsPerMinute,
                                  {}},
                      FailureCase{"empty_seconds",
                                  {"2", "", "0", "30", "4", "1", "", "", ""},
                                  Column::PercentDuration,
                                  {Column::EffortsPerMinute}},
                      FailureCase{"letters_in_minutes",
                                  {"12 min", "0", "0", "30", "4", "1", "", "", ""},
                                  Column::PercentDuration,
                                  {Column::EffortsPerMinute}},
                      FailureCase{"zero_whole_observation",
                                  {"0", "0.0", "1", "0", "4", "1", "", "", ""},
                                  Column::EffortsPerMinute,
                                  {}},
                      FailureCase{"efforts_overflow",
                                  {"0", "1e-300", "0", "0", "1e300", "1", "", "", ""},
                                  Column::EffortsPerMinute,
                                  {}},
                      FailureCase{"input_beyond_double",
                                  {"1", "0", "0", "0", "1e400", "1", "", "", ""},
                                  Column::EffortsPerMinute,
                                  {}},
                      // A new row's empty intensity multiplier cannot enter the score.
                      FailureCase{"unmatched_rating_on_new_row",
                                  {"1", "30", "0", "45", "20", "6", "Hardly", "Fair", "Fast"},
                                  Column::StrainIndex,
                                  kAllButIntensityAndScore}),
    [](const auto& info) { return std::string(info.param.name); });

// The empty intensity matches no rating, so the stored text stays and is first found unusable when
// the score is multiplied out.
TEST(Calculation, NonNumericStoredMultiplierFailsTheScore) {
    FieldMap f = fieldsFrom({"1", "30", "0", "45", "20", "6", "", "Fair", "Fast"});
    f.texts[Column::IntensityMult] = "n/a";
    EXPECT_EQ(Calculate(f).failedAt, Column::StrainIndex);
    EXPECT_FALSE(f.written.contains(Column::StrainIndex));
}

// Empty effort times, effort count and hours count as zero here, unlike the empty observation
// seconds in the failure cases. The score is 0.5 x 0.5 x 1 x 1 x 1 x 0.25 = 0.0625.
TEST(Calculation, EmptyEffortFieldsGiveTheLowestMultipliers) {
    FieldMap f = fieldsFrom({"1", "0", "", "", "", "", "Light", "Very Good", "Very Slow"});
    ASSERT_TRUE(Calculate(f).succeeded());
    expectResults(f, {"0", "0", "0.5", "0.5", "1", "1", "1", "0.25", "0.0625"});
}

// Effort throughout the observation gives 3 and 3, and ten hours give 1.5; the three ratings
// together contribute the remaining factor of 78.
TEST(Calculation, LargestScoreTheTablesAllow) {
    FieldMap f =
        fieldsFrom({"1", "0", "1", "0", "30", "10", "Near Maximal", "Very Bad", "Very Fast"});
    ASSERT_TRUE(Calculate(f).succeeded());
    EXPECT_EQ(f.text(Column::StrainIndex), "1053");
}

// One value with the multiplier expected from each of the three tables, so a number that matters
// to several tables needs a single row.
struct BandCase {
    double value;
    double effortsMultiplier;
    double durationMultiplier;
    double hoursMultiplier;
};

class BandEdges : public ::testing::TestWithParam<BandCase> {};

TEST_P(BandEdges, FollowTheTablesBounds) {
    const auto& c = GetParam();
    if (c.effortsMultiplier > 0) {
        EXPECT_EQ(effortsPerMinuteMultiplier(c.value), c.effortsMultiplier) << c.value;
    }
    if (c.durationMultiplier > 0) {
        EXPECT_EQ(durationMultiplier(c.value), c.durationMultiplier) << c.value;
    }
    if (c.hoursMultiplier > 0) {
        EXPECT_EQ(hoursPerDayMultiplier(c.value), c.hoursMultiplier) << c.value;
    }
}

// 0 in a column means the value is no edge of that table.
INSTANTIATE_TEST_SUITE_P(
    Edges, BandEdges,
    ::testing::Values(BandCase{0, 0.5, 0.5, 0.25}, BandCase{1, 0, 0, 0.25},
                      BandCase{1.01, 0, 0, 0.5}, BandCase{2, 0, 0, 0.5}, BandCase{2.01, 0, 0, 0.75},
                      BandCase{3.99, 0.5, 0, 0}, BandCase{4, 1, 0, 0.75}, BandCase{4.01, 0, 0, 1},
                      BandCase{8, 1, 0, 1}, BandCase{8.01, 1.5, 0, 0}, BandCase{8.5, 0, 0, 1.5},
                      BandCase{9.99, 0, 0.5, 0}, BandCase{10, 0, 1, 0}, BandCase{14, 1.5, 0, 0},
                      BandCase{14.01, 2, 0, 0}, BandCase{19, 2, 0, 0}, BandCase{19.5, 3, 0, 0},
                      BandCase{29.99, 0, 1, 0}, BandCase{30, 0, 1.5, 0}, BandCase{49.99, 0, 1.5, 0},
                      BandCase{50, 0, 2, 0}, BandCase{79.99, 0, 2, 0}, BandCase{80, 0, 3, 0},
                      BandCase{250, 3, 3, 1.5}));

struct RiskCase {
    const char* text;
    RiskBand band;
};

class RiskBands : public ::testing::TestWithParam<RiskCase> {};

TEST_P(RiskBands, ColourTheScoreText) {
    EXPECT_EQ(riskBandOf(GetParam().text), GetParam().band) << GetParam().text;
}

// Green includes 3, yellow lies between 3 and 7, and red starts at 7. Empty text alone is white
// here: a blank or letters come out green. Numbers too large for a double keep their sign's
// meaning, so 1e999 is red and -1e999 green.
INSTANTIATE_TEST_SUITE_P(
    Cases, RiskBands,
    ::testing::Values(RiskCase{"", RiskBand::White}, RiskCase{"3", RiskBand::Green},
                      RiskCase{"3.01", RiskBand::Yellow}, RiskCase{"6.99", RiskBand::Yellow},
                      RiskCase{"7", RiskBand::Red}, RiskCase{"1053", RiskBand::Red},
                      RiskCase{"0.0625", RiskBand::Green}, RiskCase{"n/a", RiskBand::Green},
                      RiskCase{" ", RiskBand::Green}, RiskCase{"1e999", RiskBand::Red},
                      RiskCase{"-1e999", RiskBand::Green}));

TEST(RiskBandColours, MatchTheirNames) {
    // The parentheses around each Rgb keep the macro from splitting its braces at the commas into
    // extra arguments.
    EXPECT_EQ(bandColour(RiskBand::White), (Rgb{255, 255, 255}));
    EXPECT_EQ(bandColour(RiskBand::Red), (Rgb{255, 0, 0}));
    EXPECT_EQ(bandColour(RiskBand::Green), (Rgb{0, 255, 0}));
    EXPECT_EQ(bandColour(RiskBand::Yellow), (Rgb{255, 255, 0}));
}

} // namespace
