#pragma once

#include <string>
#include <string_view>

namespace vantrel::data::postgres {

class Connection;

// The find ignores case as the file's store does (CaseFold's simple Unicode
// folding), but on the server, where lower() follows the database's locale.
// The two agree on nearly every letter; ServerFold learns, once per
// connection, the few where they do not (the long s, final sigma, the micro
// sign, dotted capital I, letters a C locale leaves alone, ...). A search
// whose folded text contains none of the letters those could be mistaken
// for runs as lower(column) LIKE pattern; otherwise the rows that hold one
// of them are matched after translate() has put each in its folded form.
class ServerFold {
public:
    static ServerFold learn(Connection& connection);

    // The parameters of one search for `text` (contains, case ignored).
    struct Search {
        std::string pattern; // '%' folded text '%', for lower(column)
        bool exact = false;  // the rows holding `odd` need the translated match
        std::string odd;     // a regular expression class of those letters
        std::string from;    // translate(column, from, to)
        std::string to;
        std::string exactPattern; // the pattern for lower(translate(column, ...))
    };
    Search search(std::string_view text) const;

private:
    std::u32string m_from;        // letters whose lower() differs from their folding
    std::u32string m_to;          // what translate() makes of each
    std::u32string m_risky;       // pattern letters that can meet them
    std::u32string m_patternFrom; // pattern letters that m_to stands in for
    std::u32string m_patternTo;
};

} // namespace vantrel::data::postgres
