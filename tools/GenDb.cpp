// vantrel-gen-db <path> [N]: writes a new Strain.mdb of N realistic
// analyses (default 1,000,000), for trying the program and for the
// benchmarks. Never overwrites an existing file.

#include "SampleRows.h"

#include <charconv>
#include <chrono>
#include <cstring>
#include <exception>
#include <iostream>

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::cerr << "usage: vantrel-gen-db <path of Strain.mdb> [number of rows, default "
                     "1000000]\n";
        return 2;
    }
    std::uint64_t rows = 1'000'000;
    if (argc == 3) {
        const char* text = argv[2];
        const auto [end, error] = std::from_chars(text, text + std::strlen(text), rows);
        if (error != std::errc() || *end != '\0') {
            std::cerr << "vantrel-gen-db: \"" << text << "\" is not a number of rows\n";
            return 2;
        }
    }
    try {
        const auto start = std::chrono::steady_clock::now();
        vantrel::tools::generateStrainDatabase(argv[1], rows);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        std::cout << "Wrote " << rows << " rows to " << argv[1] << " in " << took.count() << " s\n";
        return 0;
    } catch (const std::exception& error) {
        std::cerr << "vantrel-gen-db: " << error.what() << "\n";
        return 1;
    }
}
