// vantrel-gen-db <path> [N]: writes a new Strain.mdb of N realistic
// analyses (default 1,000,000), for trying the program and for the
// benchmarks. Never overwrites an existing file.

#include "SampleRows.h"

#include <charconv>
#include <chrono>
#include <cstring>
#include <exception>
#include <iostream>
#include <string_view>
#include <vector>

namespace {

constexpr char kUsage[] =
    "Usage: vantrel-gen-db [--] PATH [ROWS]\n"
    "Write a new Strain.mdb at PATH holding ROWS realistic analyses (1000000 unless\n"
    "given), for trying the program and for the benchmarks. An existing file is\n"
    "never overwritten.\n\n"
    "  -h, --help  display this help and exit\n";

// Returns the exit status for a wrong command line, 2, so that main can report and leave in one
// statement; failures while writing give 1.
int usageError(std::string_view problem) {
    std::cerr << "vantrel-gen-db: " << problem
              << "\nTry 'vantrel-gen-db --help' for more information.\n";
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<const char*> operands;
    // Turned off by "--", after which a path may begin with a dash. A lone "-" counts as an
    // operand in either case.
    bool options = true;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (options && argument == "--")
            options = false;
        else if (options && (argument == "--help" || argument == "-h")) {
            std::cout << kUsage;
            return 0;
        } else if (options && argument.size() > 1 && argument.front() == '-')
            return usageError("unknown option '" + std::string(argument) + "'");
        else
            operands.push_back(argv[i]);
    }
    if (operands.empty() || operands.size() > 2)
        return usageError(operands.empty() ? "the path of the new Strain.mdb is missing"
                                           : "too many arguments");
    std::uint64_t rows = 1'000'000;
    if (operands.size() == 2) {
        const char* text = operands[1];
        // The unsigned type makes from_chars refuse a minus sign, and a value beyond 64 bits comes
        // back as an error instead of wrapping round.
        const auto [end, error] = std::from_chars(text, text + std::strlen(text), rows);
        // Parsing stops at the first character that is no digit, so the end must be the
        // terminator: "500" passes, while "500k" stops at the k and is refused. An empty text is
        // already an error.
        if (error != std::errc() || *end != '\0')
            return usageError("\"" + std::string(text) + "\" is not a number of rows");
    }
    try {
        const auto start = std::chrono::steady_clock::now();
        // An existing file is reported from here as an exception, so it ends in the handler below
        // with status 1 and no success message.
        vantrel::tools::generateStrainDatabase(operands[0], rows);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        std::cout << "Wrote " << rows << " rows to " << operands[0] << " in " << took.count()
                  << " s\n";
        return 0;
    } catch (const std::exception& error) {
        std::cerr << "vantrel-gen-db: " << error.what() << "\n";
        return 1;
    }
}
