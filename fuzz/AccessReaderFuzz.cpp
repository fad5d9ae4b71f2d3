// The Access reader over damaged files: mutated copies of the Access
// fixtures, read table by table and row by row as a conversion reads them.
// Every damage must end in an AccessError (or in values read), never in a
// read outside the page, a crash or a hang.
// Input: one byte choosing the fixture (by name: DateTestDatabase.mdb first), then patches of four
// bytes each: a three-byte offset into the file (little-endian, taken modulo its size) and the byte
// to put there. The file itself lives in memory (memfd), so that libmdb opens it by name without a
// disk.
#include "access/AccessError.h"
#include "access/AccessFile.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

std::vector<std::string> loadFixtures() {
    // By name, each once, so that a saved input means the same file wherever it runs.
    std::map<std::string, std::string> byName;
    const char* folders[] = {std::getenv("VANTREL_ACCESS_FIXTURES"), VANTREL_ACCESS_FIXTURES,
                             VANTREL_SHARED_ACCESS_FIXTURES};
    for (const char* folder : folders) {
        std::error_code error;
        if (folder == nullptr || !std::filesystem::is_directory(folder, error))
            continue;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            if (entry.path().extension() != ".mdb")
                continue;
            std::ifstream in(entry.path(), std::ios::binary);
            byName.try_emplace(entry.path().filename().string(), std::istreambuf_iterator<char>(in),
                               std::istreambuf_iterator<char>());
        }
    }
    std::vector<std::string> fixtures;
    for (auto& [name, bytes] : byName)
        fixtures.push_back(std::move(bytes));
    if (fixtures.empty())
        std::abort(); // nothing to mutate: the fixtures were not found
    return fixtures;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::vector<std::string> fixtures = loadFixtures();
    static const int fd = memfd_create("access-fuzz.mdb", 0);
    if (size == 0 || fd < 0)
        return 0;
    std::string file = fixtures[data[0] % fixtures.size()];
    for (std::size_t i = 1; i + 4 <= size; i += 4) {
        const std::size_t offset = (std::size_t(data[i]) | std::size_t(data[i + 1]) << 8 |
                                    std::size_t(data[i + 2]) << 16) %
                                   file.size();
        file[offset] = static_cast<char>(data[i + 3]);
    }
    if (ftruncate(fd, 0) != 0 || pwrite(fd, file.data(), file.size(), 0) != ssize_t(file.size()))
        return 0;
    const std::filesystem::path path = "/proc/self/fd/" + std::to_string(fd);
    try {
        const auto access = vantrel::access::AccessFile::open(path);
        for (const std::string& name : access->tableNames()) {
            try {
                const auto table = access->openTable(name);
                vantrel::access::JetRow row;
                // The first rows of each table: every page kind is met within
                // them, and a run stays short enough to try many damages.
                for (int n = 0; n < 40 && table->next(row); ++n) {
                }
            } catch (const vantrel::access::AccessError&) {
            }
        }
    } catch (const vantrel::access::AccessError&) {
    }
    return 0;
}
