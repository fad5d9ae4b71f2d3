#include "ScoreJobs.h"

#include "CsvRecords.h"
#include "data/OutputFile.h"
#include "data/Text.h"
#include "model/rsi/Inputs.h"
#include "model/rsi/RoundTrip.h"
#include "model/rsi/Scores.h"

#ifdef _WIN32
#include "data/WindowsFiles.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <new>
#include <optional>
#include <ostream>
#include <string>
#include <system_error>
#include <unordered_map>
#include <vector>

namespace vantrel::app {

namespace {

using model::rsi::Field;
using model::rsi::Refusal;

enum Column {
    Job,
    TaskName,
    TaskHours,
    SubtaskName,
    Intensity,
    BorgCR10,
    Efforts,
    Seconds,
    PostureName,
    PostureDegrees,
    JobId,  // optional: with it, the rows of one job_id are one job
    TaskId, // optional: with it, the rows of one task_id in a job are one task
    kColumns
};

constexpr std::array<const char*, kColumns> kColumnNames{"job",
                                                         "task",
                                                         "task_hours",
                                                         "subtask",
                                                         "intensity",
                                                         "borg_cr10",
                                                         "efforts_per_minute",
                                                         "seconds_per_exertion",
                                                         "posture",
                                                         "posture_degrees",
                                                         "job_id",
                                                         "task_id"};

// The order must match the list of values written after each row at the end of scoreJobsCommand,
// or scores would stand under the wrong names.
constexpr std::array<const char*, 8> kScoreNames{"IM", "EM",  "DM",   "PM",
                                                 "HM", "RSI", "COSI", "CUSI"};

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

std::string lowered(std::string_view text) {
    std::string result(trimmed(text));
    for (char& c : result)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return result;
}

std::string inQuotes(const std::string& text) {
    return "\"" + text + "\"";
}

std::string pathText(const std::filesystem::path& path) {
    return data::shownPath(path);
}

// Where each wanted column stands in the file; the problems of the header.
struct Header {
    std::array<std::optional<std::size_t>, kColumns> at;
    // Scores already there (a file this command or --export-csv wrote):
    // left out of OUT, which has its own.
    std::vector<bool> scores;
    std::vector<std::string> problems;
};

Header readHeader(const std::vector<std::string>& names) {
    Header header;
    header.scores.resize(names.size());
    std::map<std::string, std::size_t> seen;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string name = lowered(names[i]);
        if (!seen.emplace(name, i).second)
            header.problems.push_back("the column " + inQuotes(names[i]) + " is named twice");
        for (const char* score : kScoreNames)
            if (name == lowered(score))
                header.scores[i] = true;
        for (std::size_t c = 0; c < kColumns; ++c)
            if (name == kColumnNames[c] && !header.at[c])
                header.at[c] = i;
    }
    if (header.at[Intensity] && header.at[BorgCR10])
        header.problems.push_back("there are columns intensity and borg_cr10; keep one of them");
    std::string missing;
    for (std::size_t c = 0; c < kColumns; ++c) {
        if (c == Intensity || c == BorgCR10 || c == JobId || c == TaskId || header.at[c])
            continue;
        missing += (missing.empty() ? "" : ", ") + std::string(kColumnNames[c]);
    }
    if (!header.at[Intensity] && !header.at[BorgCR10])
        missing += (missing.empty() ? "" : ", ") + std::string("intensity (or borg_cr10)");
    if (!missing.empty())
        header.problems.push_back("the header row lacks the column" +
                                  std::string(missing.find(',') == std::string::npos ? " " : "s ") +
                                  missing);
    return header;
}

// A number the program worked out, with the session's decimal mark.
std::string sessionNumber(std::string text, char decimal) {
    if (decimal != '.')
        std::replace(text.begin(), text.end(), '.', decimal);
    return text;
}

class Problems {
public:
    Problems(std::ostream& err, std::string file) : m_err(err), m_file(std::move(file)) {}

    // The file's decimal mark, and the session's for the figures worked out.
    void setDecimals(char file, char session) {
        m_fileDecimal = file;
        m_sessionDecimal = session;
    }
    char sessionDecimal() const { return m_sessionDecimal; }

    void at(std::size_t line, const std::string& what) {
        m_err << "vantrel: " << m_file << ", line " << line << ": " << what << "\n";
        ++m_count;
    }
    void refused(std::size_t line, const char* column, Refusal refusal) {
        using model::rsi::Problem;
        // Sums and products are the program's own figures; a text typed stays as typed.
        if (refusal.problem == Problem::ExertionOverMinute ||
            refusal.problem == Problem::TaskExertionOverMinute ||
            refusal.problem == Problem::JobOverDay)
            refusal.text = sessionNumber(refusal.text, m_sessionDecimal);
        std::string said = model::rsi::describe(refusal);
        if (m_fileDecimal != '.' && refusal.problem == Problem::NotANumber) {
            const std::string point = "with \".\" as the decimal point";
            if (const std::size_t at = said.find(point); at != std::string::npos)
                said.replace(at, point.size(), "with \",\" or \".\" as the decimal point");
        }
        at(line, std::string(column) + ": " + said);
    }
    std::size_t count() const { return m_count; }

private:
    std::ostream& m_err;
    std::string m_file;
    std::size_t m_count = 0;
    char m_fileDecimal = '.';
    char m_sessionDecimal = '.';
};

std::string linesOf(const std::vector<std::size_t>& lines) {
    std::string text = lines.size() == 1 ? "line " : "lines ";
    for (std::size_t i = 0; i < lines.size(); ++i)
        text += (i == 0 ? "" : ", ") + std::to_string(lines[i]);
    return text;
}

// No line of a jobs file comes near this; a longer one is no such file
// (/dev/zero through a pipe, a binary file) and is not read on.
constexpr std::size_t kLongestLine = std::size_t(1) << 20;
constexpr std::size_t kFlushAt = std::size_t(1) << 20;

// IN cannot be used: what() says why, line() where (0: the file as a whole).
class InputProblem : public std::runtime_error {
public:
    InputProblem(std::size_t line, const std::string& what)
        : std::runtime_error(what), m_line(line) {}
    std::size_t line() const { return m_line; }

private:
    std::size_t m_line;
};

[[noreturn]] void unreadable(int error) {
    throw InputProblem(0, "could not be read: " + std::generic_category().message(error));
}

#ifdef _WIN32
constexpr int kStandardInput = 0;

HANDLE handleOf(int fd) {
    return reinterpret_cast<HANDLE>(_get_osfhandle(fd));
}

// pread: the file's position is left alone, so that passes never disturb each other.
long long readAt(int fd, char* buffer, std::size_t size, std::size_t offset) {
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(offset);
    at.OffsetHigh = static_cast<DWORD>(static_cast<std::uint64_t>(offset) >> 32);
    DWORD got = 0;
    if (ReadFile(handleOf(fd), buffer, static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30)),
                 &got, &at))
        return got;
    const DWORD error = GetLastError();
    if (error == ERROR_HANDLE_EOF)
        return 0;
    errno = data::windows::errnoOf(error);
    return -1;
}
#else
long long readAt(int fd, char* buffer, std::size_t size, std::size_t offset) {
    return ::pread(fd, buffer, size, off_t(offset));
}

// What a name that is no regular file or pipe stands for.
std::string notAFile(mode_t mode) {
    if (S_ISDIR(mode))
        return "is a folder, not a file";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "is a device, not a file or a named pipe";
    if (S_ISSOCK(mode))
        return "is a socket, not a file or a named pipe";
    return "is not a file or a named pipe";
}
#endif

class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_fd; }
    void reset(int fd) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }

private:
    int m_fd;
};

// Counts the lines of what is read and refuses one longer than kLongestLine
// as soon as it is seen.
class LineLimit {
public:
    void check(const char* at, const char* end) {
        while (at < end) {
            const auto* newline =
                static_cast<const char*>(std::memchr(at, '\n', std::size_t(end - at)));
            m_length += std::size_t((newline ? newline : end) - at);
            if (m_length > kLongestLine)
                throw InputProblem(m_line, "the line is longer than " +
                                               std::to_string(kLongestLine) +
                                               " bytes (1 MiB), which no row of jobs is");
            if (!newline)
                return;
            ++m_line;
            m_length = 0;
            at = newline + 1;
        }
    }

private:
    std::size_t m_line = 1;
    std::size_t m_length = 0;
};

constexpr std::size_t kBlock = std::size_t(1) << 16;

// A pipe to its end, held in blocks: it can be read only once, and a text
// grown in one piece would at times take twice its size.
std::vector<std::string> readPipe(int fd) {
    constexpr std::size_t kHeldBlock = std::size_t(1) << 20;
    std::vector<std::string> blocks;
    LineLimit limit;
    for (;;) {
        if (blocks.empty() || blocks.back().size() == kHeldBlock) {
            blocks.emplace_back();
            blocks.back().reserve(kHeldBlock);
        }
        std::string& block = blocks.back();
        const std::size_t at = block.size();
        block.resize(kHeldBlock);
        const long long n = ::read(fd, block.data() + at, kHeldBlock - at);
        block.resize(at + std::size_t(std::max<long long>(n, 0)));
        if (n < 0) {
            if (errno == EINTR)
                continue;
#ifndef _WIN32
            if (errno == EAGAIN || errno == EWOULDBLOCK) {
                pollfd wait{fd, POLLIN, 0};
                ::poll(&wait, 1, -1);
                continue;
            }
#endif
            unreadable(errno);
        }
        if (n == 0)
            return blocks;
        limit.check(block.data() + at, block.data() + at + n);
    }
}

// IN, open. Only a regular file or a pipe is read: a named pipe, or
// standard input for "-" when it is a pipe or a file. Anything else (a
// folder, /dev/zero, a terminal) is refused before a byte is read. A file
// is read anew for each pass, so that only the rows' numbers are held; a
// pipe is held whole.
class Input {
public:
#ifdef _WIN32
    // Windows has no named pipes in the file system: IN is a file, or
    // standard input when it is a file or a pipe.
    Input(const std::filesystem::path& file, bool standardInput) {
        int fd = kStandardInput;
        if (!standardInput) {
            if (data::windows::lookAtName(file, true).node == data::NodeKind::Folder)
                throw InputProblem(0, "is a folder, not a file");
            m_fd.reset(::_wopen(file.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT));
            if (m_fd.get() < 0)
                unreadable(errno);
            fd = m_fd.get();
        } else {
            _setmode(kStandardInput, _O_BINARY);
        }
        switch (GetFileType(handleOf(fd))) {
        case FILE_TYPE_DISK:
            if (standardInput)
                m_fd.reset(::_dup(kStandardInput));
            if (m_fd.get() < 0)
                unreadable(errno);
            return;
        case FILE_TYPE_PIPE:
            m_held = readPipe(fd);
            m_fd.reset(-1);
            return;
        case FILE_TYPE_CHAR:
            throw InputProblem(0, "is a device, not a file or a named pipe");
        default:
            throw InputProblem(0, "is not a file or a named pipe");
        }
    }
#else
    Input(const std::filesystem::path& file, bool standardInput) {
        int fd = STDIN_FILENO;
        if (!standardInput) {
            // Not waiting at open: a device or a pipe is looked at first.
            m_fd.reset(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
            if (m_fd.get() < 0)
                unreadable(errno);
            fd = m_fd.get();
        }
        struct stat status {};
        if (::fstat(fd, &status) != 0)
            unreadable(errno);
        if (!S_ISREG(status.st_mode) && !S_ISFIFO(status.st_mode))
            throw InputProblem(0, notAFile(status.st_mode));
        if (S_ISREG(status.st_mode)) {
            if (standardInput)
                m_fd.reset(::fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 0));
            if (m_fd.get() < 0)
                unreadable(errno);
            return;
        }
        if (!standardInput) {
            // Opened without waiting, a pipe that no writer has opened yet
            // reads as empty; the user named it, so wait for its writer.
            Descriptor waiting(::open(file.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC));
            if (waiting.get() < 0)
                unreadable(errno);
            struct stat again {};
            if (::fstat(waiting.get(), &again) != 0)
                unreadable(errno);
            if (again.st_dev != status.st_dev || again.st_ino != status.st_ino)
                throw InputProblem(0, "was replaced while being opened");
            m_held = readPipe(waiting.get());
        } else {
            m_held = readPipe(STDIN_FILENO);
        }
        m_fd.reset(-1);
    }
#endif

    // The text from its start. Throws InputProblem.
    CsvRecordReader reader() {
        if (m_fd.get() < 0)
            return CsvRecordReader([this, next = std::size_t(0)](std::string& buffer) mutable {
                if (next == m_held.size())
                    return false;
                buffer += m_held[next++];
                return true;
            });
        ++m_passes;
        m_offset = 0;
        m_hash = 0;
        m_limit = LineLimit();
        return CsvRecordReader([this](std::string& buffer) { return more(buffer); });
    }

    // Whether each pass read the same bytes: a file may change meanwhile.
    bool unchanged() const {
        return m_fd.get() < 0 || m_sameBytes;
    }

private:
    // At least as much again as the record read so far holds, so that a
    // long one is not read over and over.
    bool more(std::string& buffer) {
        const std::size_t blocks = std::max<std::size_t>(1, buffer.size() / kBlock);
        bool any = false;
        for (std::size_t b = 0; b < blocks; ++b) {
            std::size_t want = kBlock;
            if (m_passes > 1)
                want = std::min(want, m_size - m_offset);
            if (want == 0)
                break;
            const std::size_t at = buffer.size();
            buffer.resize(at + want);
            std::size_t got = 0;
            while (got < want) {
                const long long n =
                    readAt(m_fd.get(), buffer.data() + at + got, want - got, m_offset + got);
                if (n < 0 && errno == EINTR)
                    continue;
                if (n < 0)
                    unreadable(errno);
                if (n == 0)
                    break;
                got += std::size_t(n);
            }
            buffer.resize(at + got);
            if (got == 0)
                break;
            any = true;
            m_limit.check(buffer.data() + at, buffer.data() + at + got);
            // Whole blocks at the same offsets each pass, so that their hashes compare.
            m_hash = m_hash * 1099511628211u +
                     std::hash<std::string_view>{}(std::string_view(buffer).substr(at, got));
            m_offset += got;
            if (got < want)
                break;
        }
        if (!any) {
            if (m_passes == 1) {
                m_size = m_offset;
                m_firstHash = m_hash;
            } else {
                m_sameBytes = m_offset == m_size && m_hash == m_firstHash;
            }
        }
        return any;
    }

    Descriptor m_fd{-1};
    std::vector<std::string> m_held; // a pipe's bytes
    int m_passes = 0;
    std::size_t m_offset = 0;
    std::size_t m_size = 0; // as the first pass read it
    std::size_t m_hash = 0;
    std::size_t m_firstHash = 0;
    bool m_sameBytes = false;
    LineLimit m_limit;
};

// The rows of one task, and what its sub-tasks share.
struct TaskGroup {
    std::string name;
    std::string id; // its task_id, when the file has that column
    std::uint32_t job = 0;
    std::optional<double> hours; // from the first row that gives them readably
    std::size_t hoursLine = 0;
    std::size_t firstLine = 0;
    // Its data rows in the order entered, linked through rowNext: one
    // allocation per task would cost more than the task.
    std::uint32_t firstRow = UINT32_MAX;
    std::uint32_t lastRow = UINT32_MAX;
    std::uint32_t nextTask = UINT32_MAX; // of its job
    double cosi = 0;
};

struct JobGroup {
    std::string name;
    std::string id; // its job_id, when the file has that column
    std::size_t firstLine = 0;
    // Its tasks in the order first seen, linked through TaskGroup::nextTask.
    std::uint32_t firstTask = UINT32_MAX;
    std::uint32_t lastTask = UINT32_MAX;
    double cusi = 0;
};

constexpr std::uint32_t kNoTask = UINT32_MAX;

std::string jobWhere(const JobGroup& job) {
    return job.id.empty() ? data::fillIn("job \"%1\"", {job.name})
                          : data::fillIn("job \"%1\" (job_id %2)", {job.name, job.id});
}

std::string taskWhere(const TaskGroup& task) {
    return task.id.empty() ? data::fillIn("task \"%1\"", {task.name})
                           : data::fillIn("task \"%1\" (task_id %2)", {task.name, task.id});
}

// Written as a file without a name and linked in when complete, so that
// OUT.csv is never seen half written and nobody's OUT.csv.part is touched.
class Output {
public:
    explicit Output(const std::filesystem::path& file) : m_file(file) {}
    void write(std::string& bytes) {
        m_file.write(bytes);
        bytes.clear();
    }
    void publish() { m_file.publish(data::OutputFile::Existing::Replace); }

private:
    data::OutputFile m_file;
};

// A number of a file whose decimal mark is a comma, with a point for the
// strict reading; a point is read as one as well.
std::string_view withPoint(std::string_view text, bool decimalComma, std::string& buffer) {
    if (!decimalComma || text.find(',') == std::string_view::npos)
        return text;
    buffer.assign(text);
    std::replace(buffer.begin(), buffer.end(), ',', '.');
    return buffer;
}

// A row that names a job without tasks or a task without sub-tasks, as
// --export-csv writes them: every field of a sub-task empty.
bool namesNoSubtask(const CsvRecord& row, const Header& header) {
    for (const Column c :
         {SubtaskName, Intensity, BorgCR10, Efforts, Seconds, PostureName, PostureDegrees})
        if (header.at[c] && !trimmed(row.fields[*header.at[c]]).empty())
            return false;
    return true;
}

} // namespace

int scoreJobsCommand(const std::filesystem::path& inFile, const std::filesystem::path& outFile,
                     std::ostream& out, std::ostream& err, data::CsvTexts texts,
                     char sessionDecimal) {
    const bool standardInput = inFile == "-";
    const std::string inName = standardInput ? std::string("standard input") : pathText(inFile);
    const std::string outName = pathText(outFile);
    constexpr const char* kNothingWritten = "No file was written.";

    const auto inputProblem = [&](const InputProblem& problem) {
        err << "vantrel: " << inName
            << (problem.line() ? ", line " + std::to_string(problem.line()) : std::string()) << ": "
            << problem.what() << ". " << kNothingWritten << "\n";
        return 1;
    };
    std::optional<Input> input;
    try {
        input.emplace(inFile, standardInput);
    } catch (const InputProblem& problem) {
        return inputProblem(problem);
    } catch (const std::bad_alloc&) {
        err << "vantrel: " << inName << ": too large to hold in memory. " << kNothingWritten
            << "\n";
        return 1;
    }
    const auto syntaxError = [&](const CsvSyntaxError& error) {
        err << "vantrel: " << inName << ", line " << error.line() << ": " << error.what() << ". "
            << kNothingWritten << "\n";
        return 1;
    };
    Problems problems(err, inName);
    const auto giveUp = [&] {
        err << "vantrel: " << problems.count() << (problems.count() == 1 ? " problem" : " problems")
            << " in " << inName << ". " << kNothingWritten << "\n";
        return 1;
    };

    // The records are read twice, to check and score them and then to
    // write them, so that only their numbers are held. In pieces (deques),
    // so that growing never holds a copy.
    CsvRecord headerRecord;
    CsvRecord row;
    std::deque<JobGroup> jobs;
    std::deque<TaskGroup> tasks;
    std::deque<model::rsi::Subtask> inputs; // per data row
    std::deque<std::uint32_t> rowTask;      // per data row; kNoTask when not placed
    std::deque<std::size_t> rowLine;        // per data row
    std::vector<bool> rowRefused;           // per data row
    std::deque<std::uint32_t> rowNext;      // per data row: the next of its task
    // Per data row: one line without quotes or a text to guard, written as it was read.
    std::vector<bool> rowAsRead;
    char separator = ',';
    std::vector<bool> leftOut; // per column of IN: a score of its own, replaced
    try {
        CsvRecordReader reader = input->reader();
        separator = reader.chooseSeparator();
        const bool decimalComma = separator == ';';
        problems.setDecimals(decimalComma ? ',' : '.', sessionDecimal);
        std::string pointed;
        if (!reader.next(headerRecord)) {
            problems.at(1, "the file is empty; its first row must name the columns");
            return giveUp();
        }
        const Header header = readHeader(headerRecord.fields);
        for (const std::string& problem : header.problems)
            problems.at(headerRecord.line, problem);
        if (problems.count() > 0)
            return giveUp();
        leftOut = header.scores;
        const bool replacesScores = std::ranges::any_of(leftOut, [](bool b) { return b; });
        const auto field = [&](const CsvRecord& record, Column c) -> const std::string& {
            return record.fields[*header.at[c]];
        };
        const bool borg = header.at[BorgCR10].has_value();
        const bool byJobId = header.at[JobId].has_value();
        const bool byTaskId = header.at[TaskId].has_value();
        std::unordered_map<std::string, std::uint32_t> jobIndex;
        // The job's number, a line break and the task's key.
        std::unordered_map<std::string, std::uint32_t> taskIndex;
        std::string key;
        std::uint32_t lastJob = kNoTask;
        std::uint32_t lastTask = kNoTask;
        std::string lastJobKey;
        std::string lastTaskKey;
        while (reader.next(row)) {
            const auto r = static_cast<std::uint32_t>(inputs.size());
            inputs.emplace_back();
            rowTask.push_back(kNoTask);
            rowLine.push_back(row.line);
            rowRefused.push_back(true);
            rowNext.push_back(kNoTask);
            rowAsRead.push_back(!row.quoted && !replacesScores &&
                                (texts == data::CsvTexts::Exact ||
                                 std::ranges::none_of(row.fields, [](const std::string& f) {
                                     return data::wouldRunAsFormula(f);
                                 })));
            if (row.fields.size() != headerRecord.fields.size()) {
                problems.at(row.line, std::to_string(row.fields.size()) +
                                          (row.fields.size() == 1 ? " field" : " fields") +
                                          " where the header row has " +
                                          std::to_string(headerRecord.fields.size()));
                continue;
            }
            // Copied through without scores.
            if (namesNoSubtask(row, header)) {
                rowRefused.back() = false;
                continue;
            }
            bool ok = true;
            // Read with a point, told as typed.
            const auto read = [&](Field kind, const std::string& text) {
                model::rsi::NumberReading reading =
                    model::rsi::readNumber(kind, withPoint(text, decimalComma, pointed));
                if (reading.refusal && !reading.refusal->text.empty())
                    reading.refusal->text = std::string(trimmed(text));
                return reading;
            };
            const auto number = [&](Column c, Field kind) {
                const model::rsi::NumberReading reading = read(kind, field(row, c));
                if (!reading.ok()) {
                    problems.refused(row.line, kColumnNames[c], *reading.refusal);
                    ok = false;
                }
                return reading.value;
            };
            model::rsi::Subtask& subtask = inputs.back();
            const model::rsi::NumberReading hours = read(Field::HoursPerDay, field(row, TaskHours));
            if (!hours.ok()) {
                problems.refused(row.line, kColumnNames[TaskHours], *hours.refusal);
                ok = false;
            }
            subtask.intensity =
                borg ? model::rsi::intensityFromBorg(number(BorgCR10, Field::BorgCR10))
                     : number(Intensity, Field::Intensity);
            subtask.effortsPerMinute = number(Efforts, Field::EffortsPerMinute);
            subtask.secondsPerExertion = number(Seconds, Field::SecondsPerExertion);
            const model::rsi::PostureReading posture =
                model::rsi::readPosture(field(row, PostureName));
            if (!posture.ok()) {
                problems.refused(row.line, kColumnNames[PostureName], *posture.refusal);
                ok = false;
            }
            subtask.posture = posture.value;
            subtask.postureDegrees = number(PostureDegrees, Field::PostureDegrees);
            if (ok) {
                if (const auto refusal = model::rsi::checkSubtask(subtask)) {
                    problems.refused(row.line, "efforts_per_minute × seconds_per_exertion",
                                     *refusal);
                    ok = false;
                }
            }

            // Which job and task the row belongs to: by its ids where the
            // file has them, else by its names.
            const std::string& jobName = field(row, Job);
            const std::string& taskName = field(row, TaskName);
            const std::string_view jobId = byJobId ? trimmed(field(row, JobId)) : "";
            const std::string_view taskId = byTaskId ? trimmed(field(row, TaskId)) : "";
            if (byJobId && jobId.empty()) {
                problems.at(row.line,
                            "job_id is empty; with a job_id column each row names its job by it");
                continue;
            }
            if (byTaskId && taskId.empty()) {
                problems.at(row.line, "task_id is empty; with a task_id column each row names "
                                      "its task by it");
                continue;
            }
            // Rows of one task mostly come one after another: the last job
            // and task are looked at before the indexes.
            const std::string_view jobKey = byJobId ? jobId : std::string_view(jobName);
            if (lastJob == kNoTask || jobKey != lastJobKey) {
                const auto [jobAt, newJob] = jobIndex.try_emplace(
                    std::string(jobKey), static_cast<std::uint32_t>(jobs.size()));
                if (newJob)
                    jobs.push_back({jobName, std::string(jobId), row.line});
                lastJob = jobAt->second;
                lastJobKey = jobKey;
                lastTask = kNoTask;
            }
            const std::uint32_t j = lastJob;
            if (jobs[j].name != jobName) {
                problems.at(row.line,
                            data::fillIn("job \"%1\" differs from \"%2\" on line %3 for job_id "
                                         "%4; the rows of a job share its name",
                                         {jobName, jobs[j].name, std::to_string(jobs[j].firstLine),
                                          jobs[j].id}));
                continue;
            }
            const std::string_view taskKey = byTaskId ? taskId : std::string_view(taskName);
            if (lastTask == kNoTask || taskKey != lastTaskKey) {
                key = std::to_string(j);
                key += '\n';
                key += taskKey;
                const auto [taskAt, newTask] =
                    taskIndex.try_emplace(key, static_cast<std::uint32_t>(tasks.size()));
                if (newTask) {
                    tasks.push_back({taskName, std::string(taskId), j, {}, 0, row.line});
                    JobGroup& job = jobs[j];
                    (job.firstTask == kNoTask ? job.firstTask : tasks[job.lastTask].nextTask) =
                        taskAt->second;
                    job.lastTask = taskAt->second;
                }
                lastTask = taskAt->second;
                lastTaskKey = taskKey;
            }
            TaskGroup& task = tasks[lastTask];
            if (task.name != taskName) {
                problems.at(
                    row.line,
                    data::fillIn("task \"%1\" differs from \"%2\" on line %3 for task_id "
                                 "%4; the rows of a task share its name",
                                 {taskName, task.name, std::to_string(task.firstLine), task.id}));
                continue;
            }
            if (hours.ok() && !task.hours) {
                task.hours = hours.value;
                task.hoursLine = row.line;
            } else if (hours.ok() && hours.value != *task.hours) {
                problems.at(
                    row.line,
                    data::fillIn(
                        "task_hours %1 differs from %2 on line %3 for %4, %5; "
                        "the sub-tasks of a task share its hours",
                        {field(row, TaskHours),
                         sessionNumber(model::rsi::roundTripText(*task.hours), sessionDecimal),
                         std::to_string(task.hoursLine), jobWhere(jobs[j]), taskWhere(task)}));
                ok = false;
            }
            rowTask[r] = lastTask;
            (task.firstRow == kNoTask ? task.firstRow : rowNext[task.lastRow]) = r;
            task.lastRow = r;
            rowRefused[r] = !ok;
        }
    } catch (const CsvSyntaxError& error) {
        return syntaxError(error);
    } catch (const InputProblem& problem) {
        return inputProblem(problem);
    }

    // The checks that need a whole task or job, for the jobs whose rows all read.
    std::vector<model::rsi::Task> jobTasks;
    std::vector<std::uint32_t> taskIds;             // of the job, in order
    std::vector<std::vector<std::uint32_t>> rowIds; // of each of its tasks, in order
    for (JobGroup& job : jobs) {
        taskIds.clear();
        for (std::uint32_t t = job.firstTask; t != kNoTask; t = tasks[t].nextTask)
            taskIds.push_back(t);
        jobTasks.resize(taskIds.size());
        if (rowIds.size() < taskIds.size())
            rowIds.resize(taskIds.size());
        bool complete = true;
        for (std::size_t t = 0; t < taskIds.size(); ++t) {
            const TaskGroup& task = tasks[taskIds[t]];
            jobTasks[t].hoursPerDay = task.hours.value_or(0);
            jobTasks[t].subtasks.clear();
            rowIds[t].clear();
            for (std::uint32_t r = task.firstRow; r != kNoTask; r = rowNext[r]) {
                complete = complete && !rowRefused[r];
                jobTasks[t].subtasks.push_back(inputs[r]);
                rowIds[t].push_back(r);
            }
        }
        if (!complete)
            continue;
        if (const auto refusal = model::rsi::checkJob(jobTasks)) {
            std::vector<std::size_t> lines;
            std::string where = jobWhere(job);
            if (refusal->task != model::rsi::kNoIndex) {
                const std::vector<std::uint32_t>& rows = rowIds[refusal->task];
                where += ", " + taskWhere(tasks[taskIds[refusal->task]]);
                if (refusal->subtask != model::rsi::kNoIndex)
                    lines.push_back(rowLine[rows[refusal->subtask]]);
                else
                    for (const std::uint32_t r : rows)
                        lines.push_back(rowLine[r]);
            } else {
                for (std::size_t t = 0; t < taskIds.size(); ++t)
                    lines.push_back(rowLine[rowIds[t].front()]);
            }
            problems.refused(lines.front(), (where + " (" + linesOf(lines) + ")").c_str(),
                             *refusal);
            continue;
        }
        const model::rsi::JobScore score = model::rsi::scoreJob(jobTasks);
        job.cusi = score.cusi;
        for (std::size_t t = 0; t < taskIds.size(); ++t)
            tasks[taskIds[t]].cosi = score.tasks[t].cosi;
    }
    if (problems.count() > 0)
        return giveUp();

    // Scores never land on a database.
    if (const std::string problem = data::databaseTargetProblem(outFile, {}); !problem.empty()) {
        err << "vantrel: " << problem << " " << kNothingWritten << "\n";
        return 1;
    }
    try {
        Output output(outFile);
        // A byte-order mark, as the program's other CSV files have, so that a
        // spreadsheet reads the names in UTF-8.
        std::string text = "\xEF\xBB\xBF";
        // IN's columns, its own scores apart, with IN's separator.
        const auto appendFields = [&](const std::vector<std::string>& fields) {
            bool first = true;
            for (std::size_t i = 0; i < fields.size(); ++i) {
                if (leftOut[i])
                    continue;
                if (!first)
                    text += separator;
                first = false;
                appendCsvField(text, fields[i], texts, separator);
            }
        };
        appendFields(headerRecord.fields);
        for (const char* name : kScoreNames)
            text += separator + std::string(name);
        text += "\r\n";
        CsvRecordReader again = input->reader();
        again.setSeparator(separator);
        again.next(row);
        std::string_view line;
        for (std::size_t r = 0; r < rowTask.size(); ++r) {
            // A file changed since it was checked reads otherwise: told
            // below, and nothing is published.
            if (rowAsRead[r]) {
                if (!again.nextLine(line))
                    break;
                text += line;
            } else {
                if (!again.next(row))
                    break;
                if (row.fields.size() != headerRecord.fields.size())
                    continue;
                appendFields(row.fields);
            }
            if (rowTask[r] == kNoTask) {
                // A job without tasks or a task without sub-tasks: nothing to score.
                text.append(kScoreNames.size(), separator);
                text += "\r\n";
                continue;
            }
            const TaskGroup& task = tasks[rowTask[r]];
            const model::rsi::SubtaskScore s = model::rsi::scoreSubtask(inputs[r], *task.hours);
            for (const double value :
                 {s.im, s.em, s.dm, s.pm, s.hm, s.rsi, task.cosi, jobs[task.job].cusi}) {
                // roundTripText's digits, without a string of their own per figure.
                char digits[32];
                const auto written = std::to_chars(digits, digits + sizeof digits, value);
                if (separator == ';')
                    std::replace(digits, written.ptr, '.', ',');
                text += separator;
                text.append(digits, written.ptr);
            }
            text += "\r\n";
            if (text.size() >= kFlushAt)
                output.write(text);
        }
        // To the end, so that the whole of a file is compared with the first pass.
        while (again.nextLine(line)) {
        }
        output.write(text);
        if (!input->unchanged()) {
            err << "vantrel: " << inName << ": changed while it was read; score it again. "
                << kNothingWritten << "\n";
            return 1;
        }
        output.publish();
    } catch (const InputProblem& problem) {
        return inputProblem(problem);
    } catch (const std::system_error& error) {
        err << "vantrel: " << outName << ": could not be written: " << error.code().message()
            << ". " << kNothingWritten << "\n";
        return 1;
    } catch (const CsvSyntaxError& error) {
        return syntaxError(error);
    }
    const auto rows = static_cast<std::size_t>(
        std::ranges::count_if(rowTask, [](std::uint32_t t) { return t != kNoTask; }));
    out << rows << (rows == 1 ? " sub-task" : " sub-tasks") << " of " << tasks.size()
        << (tasks.size() == 1 ? " task" : " tasks") << " in " << jobs.size()
        << (jobs.size() == 1 ? " job" : " jobs") << " scored into " << inQuotes(outName) << ".\n";
    return 0;
}

} // namespace vantrel::app
