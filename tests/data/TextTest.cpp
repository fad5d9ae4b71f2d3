// The English text of a failure, made from its template and arguments.

#include "data/Text.h"
#include "data/DatabaseError.h"

#include <gtest/gtest.h>

namespace {

using vantrel::data::Text;

// An argument may itself be a Text, whose English then fills the place. Inserted words are not
// searched for places: the error's own "%1" stays "%1" and does not turn into "db/100%25".
TEST(Text, ArgumentsFillTheirPlacesAndTheirOwnPercentSignsStay) {
    const Text text{
        VANTREL_TRANSLATE_NOOP("vantrel::data::DatabaseError", "The team database \"%1\" %2"),
        {std::string("db/100%25"),
         Text{VANTREL_TRANSLATE_NOOP("vantrel::data::DatabaseError", "reported an error: %1."),
              {std::string("value %2 of %1 is wrong")}}}};
    EXPECT_EQ(text.english(),
              "The team database \"db/100%25\" reported an error: value %2 of %1 is wrong.");
    EXPECT_STREQ(text.context(), "vantrel::data::DatabaseError");
    EXPECT_FALSE(text.verbatim());
    // A plain string given as an argument becomes a verbatim Text, while the template around it,
    // which has a context, does not.
    EXPECT_TRUE(text.arguments()[0].verbatim());
}

// The number picks the argument, not the order of appearance, so "%2 before %1" with a and b gives
// "b before a". Places count from 1, which leaves "%0" as ordinary text even when an argument is
// there.
TEST(Text, APlaceWithoutItsArgumentAndAPercentSignOfTheTemplateStayAsWritten) {
    // (cases: template, arguments, English)
    const struct {
        const char* pattern;
        std::vector<std::string> arguments;
        const char* english;
    } cases[] = {
        {"%1 and %2", {"one"}, "one and %2"},        {"50% of %1", {"all"}, "50% of all"},
        {"%2 before %1", {"a", "b"}, "b before a"},  {"ends in %", {}, "ends in %"},
        {"%0 is no place", {"x"}, "%0 is no place"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(vantrel::data::fillIn(c.pattern, c.arguments), c.english) << c.pattern;
}

TEST(Text, AFailureSaysItsTextInEnglishAndKeepsItForAWindow) {
    const vantrel::data::DatabaseError error(
        vantrel::data::DatabaseError::Kind::ReadOnly, 0,
        Text{VANTREL_TRANSLATE_NOOP("vantrel::data::DatabaseError", "The database file \"%1\" %2"),
             {std::string("a.mdb"),
              Text(VANTREL_TRANSLATE_NOOP("vantrel::data::DatabaseError", "is read-only."))}});
    EXPECT_STREQ(error.what(), "The database file \"a.mdb\" is read-only.");
    // The source keeps its places unfilled, since a translation is looked up by the template; only
    // what() holds the finished sentence.
    EXPECT_EQ(error.text().source(), "The database file \"%1\" %2");
    // Words from elsewhere are kept as they are, never translated.
    const vantrel::data::DatabaseError words(vantrel::data::DatabaseError::Kind::Storage, 0,
                                             std::string("disk I/O error"));
    EXPECT_TRUE(words.text().verbatim());
    EXPECT_STREQ(words.what(), "disk I/O error");
}

} // namespace
