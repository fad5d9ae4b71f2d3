#pragma once

#include <iostream>
#include <string>
#include <vector>

namespace vantrel::bench {

// One target of a benchmark, as measured.
struct Goal {
    std::string name;
    std::string measured;
    std::string bound;
    bool met;
};

// Prints one line per goal, "goal <name>: <measured> (goal <bound>) met|missed";
// true when every goal was met.
inline bool reportGoals(const std::vector<Goal>& goals) {
    std::cout << "\n";
    bool allMet = true;
    for (const Goal& goal : goals) {
        std::cout << "goal " << goal.name << ": " << goal.measured << " (goal " << goal.bound
                  << ") " << (goal.met ? "met" : "missed") << "\n";
        allMet = allMet && goal.met;
    }
    return allMet;
}

} // namespace vantrel::bench
