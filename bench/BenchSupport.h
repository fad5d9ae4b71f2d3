#pragma once

// What the benchmark drivers share: medians, fixed-point texts and the goal report.

#include <algorithm>
#include <iomanip>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace vantrel::bench {

inline double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

inline std::string fixed(double value, int decimals) {
    std::ostringstream out;
    out << std::fixed << std::setprecision(decimals) << value;
    return out.str();
}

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
