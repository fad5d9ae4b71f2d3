#include "Scores.h"

#include <algorithm>
#include <numeric>

namespace vantrel::model::rsi {

namespace {

// Highest first; a stable sort keeps equal scores in the order entered, which
// matters because COSI and CUSI depend on the order.
std::vector<std::size_t> rankHighestFirst(const std::vector<double>& of) {
    std::vector<std::size_t> ranking(of.size());
    std::iota(ranking.begin(), ranking.end(), std::size_t{0});
    std::stable_sort(ranking.begin(), ranking.end(),
                     [&](std::size_t a, std::size_t b) { return of[a] > of[b]; });
    return ranking;
}

} // namespace

SubtaskScore scoreSubtask(const Subtask& subtask, double hoursPerDay) {
    SubtaskScore score;
    score.im = intensityMultiplier(subtask.intensity);
    score.em = effortsMultiplier(subtask.effortsPerMinute);
    score.dm = durationMultiplier(subtask.secondsPerExertion);
    score.pm = postureMultiplier(subtask.posture, subtask.postureDegrees);
    score.hm = hoursMultiplier(hoursPerDay);
    score.rsi = score.im * score.em * score.dm * score.pm * score.hm;
    return score;
}

TaskScore scoreTask(const Task& task) {
    TaskScore result;
    result.subtasks.reserve(task.subtasks.size());
    std::vector<double> rsi;
    rsi.reserve(task.subtasks.size());
    for (const Subtask& subtask : task.subtasks) {
        result.subtasks.push_back(scoreSubtask(subtask, task.hoursPerDay));
        rsi.push_back(result.subtasks.back().rsi);
    }
    result.ranking = rankHighestFirst(rsi);
    if (result.ranking.empty())
        return result;

    // Each further sub-task adds its frequency-independent RSI times the rise
    // in EM that its efforts bring on top of those ranked above it.
    const std::size_t first = result.ranking.front();
    double cosi = result.subtasks[first].rsi;
    double effortsAbove = task.subtasks[first].effortsPerMinute;
    for (std::size_t k = 1; k < result.ranking.size(); ++k) {
        const std::size_t i = result.ranking[k];
        const double efforts = task.subtasks[i].effortsPerMinute;
        const double frequencyIndependent = result.subtasks[i].rsi / result.subtasks[i].em;
        cosi += frequencyIndependent *
                (effortsMultiplier(effortsAbove + efforts) - effortsMultiplier(effortsAbove));
        effortsAbove += efforts;
    }
    result.cosi = cosi;
    return result;
}

JobScore scoreJob(const std::vector<Task>& tasks) {
    JobScore result;
    result.tasks.reserve(tasks.size());
    std::vector<double> cosi;
    cosi.reserve(tasks.size());
    for (const Task& task : tasks) {
        result.tasks.push_back(scoreTask(task));
        cosi.push_back(result.tasks.back().cosi);
    }
    result.ranking = rankHighestFirst(cosi);
    if (result.ranking.empty())
        return result;

    // Each further task adds its hours-independent COSI times the rise in HM
    // that its hours bring on top of the hours of the tasks ranked above it.
    const std::size_t first = result.ranking.front();
    double cusi = result.tasks[first].cosi;
    double hoursAbove = tasks[first].hoursPerDay;
    for (std::size_t k = 1; k < result.ranking.size(); ++k) {
        const std::size_t t = result.ranking[k];
        const double hours = tasks[t].hoursPerDay;
        cusi += result.tasks[t].cosi / hoursMultiplier(hours) *
                (hoursMultiplier(hoursAbove + hours) - hoursMultiplier(hoursAbove));
        hoursAbove += hours;
    }
    result.cusi = cusi;
    return result;
}

} // namespace vantrel::model::rsi
