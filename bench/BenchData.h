#pragma once

// The Strain.mdb files the table store's benchmarks share: the arguments that
// choose them and the files themselves, made with the generator in the
// temporary folder (vantrel-bench/) and kept there for the next run.

#include "SampleRows.h"
#include "data/OpenStore.h"
#include "data/StrainDatabaseFile.h"

#include <chrono>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

namespace vantrel::bench {

struct DataArguments {
    std::uint64_t rows = 1'000'000;
    std::optional<std::filesystem::path> file;
};

// Takes --rows N or --file PATH at argv[i] (moving i past its value); false
// for any other argument.
inline bool takeDataArgument(int argc, char** argv, int& i, DataArguments& into) {
    const std::string argument = argv[i];
    if (argument == "--rows" && i + 1 < argc)
        into.rows = std::stoull(argv[++i]);
    else if (argument == "--file" && i + 1 < argc)
        into.file = argv[++i];
    else
        return false;
    return true;
}

inline std::filesystem::path benchFolder() {
    return std::filesystem::temp_directory_path() / "vantrel-bench";
}

// A file named with --file, as it is; otherwise Strain-N.mdb in the bench
// folder, generated when it is missing or does not hold N rows.
inline std::filesystem::path dataFile(const DataArguments& arguments) {
    namespace fs = std::filesystem;
    if (arguments.file)
        return *arguments.file;
    const fs::path file = benchFolder() / ("Strain-" + std::to_string(arguments.rows) + ".mdb");
    if (fs::exists(file)) {
        try {
            if (data::openStore(file.string())->countRows() ==
                static_cast<std::int64_t>(arguments.rows))
                return file;
        } catch (const std::exception&) {
        }
        std::cout << "Replacing " << file << ": not the expected " << arguments.rows << " rows\n";
        fs::remove(file);
    }
    fs::create_directories(file.parent_path());
    std::cout << "Generating " << arguments.rows << " rows into " << file << " ..." << std::flush;
    const auto start = std::chrono::steady_clock::now();
    tools::generateStrainDatabase(file, arguments.rows);
    std::cout << " "
              << std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count()
              << " s\n";
    return file;
}

// An empty Strain.mdb beside the generated ones.
inline std::filesystem::path emptyFile() {
    const std::filesystem::path empty = benchFolder() / "Empty.mdb";
    if (!std::filesystem::exists(empty)) {
        std::filesystem::create_directories(empty.parent_path());
        data::createStrainDatabase(empty);
    }
    return empty;
}

} // namespace vantrel::bench
