// run-job-scores-benchmark [ROUNDS]: what the Revised Strain Index window does
// after each keystroke in a job of 20 tasks of 20 sub-tasks: read every
// input's text strictly, check the job (ranges, a minute's exertion per task,
// a day's hours) and score it (400 RSIs, 20 COSIs, the CUSI). Each round
// changes one text, as a keystroke does. Prints the median and the 99th
// percentile of ROUNDS keystrokes (default 5,000) and a goal line on the
// median. Not a test.

#include "BenchSupport.h"
#include "model/rsi/Inputs.h"
#include "model/rsi/RoundTrip.h"
#include "model/rsi/Scores.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using namespace vantrel::model::rsi;
using vantrel::bench::fixed;

constexpr std::size_t kTasks = 20;
constexpr std::size_t kSubtasks = 20;

// The texts of the window's fields, as typed.
struct SubtaskTexts {
    std::string intensity, efforts, seconds, posture, degrees;
};
struct TaskTexts {
    std::string hours;
    std::vector<SubtaskTexts> subtasks;
};

std::vector<TaskTexts> sampleJob() {
    std::vector<TaskTexts> job(kTasks);
    for (std::size_t t = 0; t < kTasks; ++t) {
        job[t].hours = roundTripText(0.5 + 0.03 * double(t)); // 16 h in all
        for (std::size_t s = 0; s < kSubtasks; ++s) {
            const double k = double(t * kSubtasks + s);
            // 20 sub-tasks of about 6 efforts a minute: their running sum passes 90.
            job[t].subtasks.push_back({roundTripText(0.05 + std::fmod(k * 0.037, 0.9)),
                                       roundTripText(4.0 + std::fmod(k * 0.71, 4.0)),
                                       roundTripText(0.2 + std::fmod(k * 0.013, 0.15)),
                                       s % 3 == 0 ? "flexion" : "extension",
                                       roundTripText(std::fmod(k * 7.3, 90.0))});
        }
    }
    return job;
}

// Everything a keystroke sets off; the CUSI, or -1 when the job is refused.
double recompute(const std::vector<TaskTexts>& texts, std::vector<Task>& tasks) {
    bool readable = true;
    const auto read = [&](Field field, const std::string& text) {
        const NumberReading reading = readNumber(field, text);
        readable = readable && reading.ok();
        return reading.value;
    };
    for (std::size_t t = 0; t < texts.size(); ++t) {
        Task& task = tasks[t];
        task.hoursPerDay = read(Field::HoursPerDay, texts[t].hours);
        for (std::size_t s = 0; s < texts[t].subtasks.size(); ++s) {
            const SubtaskTexts& in = texts[t].subtasks[s];
            Subtask& sub = task.subtasks[s];
            sub.intensity = read(Field::Intensity, in.intensity);
            sub.effortsPerMinute = read(Field::EffortsPerMinute, in.efforts);
            sub.secondsPerExertion = read(Field::SecondsPerExertion, in.seconds);
            const PostureReading posture = readPosture(in.posture);
            readable = readable && posture.ok();
            sub.posture = posture.value;
            sub.postureDegrees = read(Field::PostureDegrees, in.degrees);
        }
    }
    if (!readable || checkJob(tasks))
        return -1;
    return scoreJob(tasks).cusi;
}

double percentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, std::size_t(p * double(values.size())))];
}

} // namespace

int main(int argc, char** argv) {
    const std::size_t rounds = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 5000;
    std::vector<TaskTexts> texts = sampleJob();
    std::vector<Task> tasks(kTasks, Task{std::vector<Subtask>(kSubtasks), 0});
    const double first = recompute(texts, tasks);
    if (first < 0) {
        std::cerr << "run-job-scores-benchmark: the sample job is refused\n";
        return 2;
    }

    std::vector<double> micros;
    micros.reserve(rounds);
    double checksum = 0;
    for (std::size_t r = 0; r < rounds; ++r) {
        // One keystroke: a digit of one sub-task's intensity, somewhere in the job.
        std::string& typed = texts[r % kTasks].subtasks[(r / kTasks) % kSubtasks].intensity;
        typed = r % 2 ? "0.35" : "0.3";
        const auto start = Clock::now();
        checksum += recompute(texts, tasks);
        micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    const double median = vantrel::bench::median(micros);
    const double p99 = percentile(micros, 0.99);
    std::cout << "== the Revised Strain Index: " << kTasks << " tasks x " << kSubtasks
              << " sub-tasks ==\n"
              << "CUSI " << first << " (checksum " << checksum << ")\n"
              << "recompute after a keystroke: median " << fixed(median, 1)
              << " us, 99th percentile " << fixed(p99, 1) << " us over " << rounds
              << " keystrokes\n";
    // The median, as the other benchmarks report: on a shared machine the
    // slowest keystrokes time the other programs more than this one.
    const bool met = vantrel::bench::reportGoals(
        {{"recompute a 20x20 job after a keystroke", fixed(median / 1000.0, 3) + " ms",
          "under 1 ms", median < 1000.0}});
    return met ? 0 : 1;
}
