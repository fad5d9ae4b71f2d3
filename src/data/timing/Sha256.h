#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace vantrel::data::timing {

// SHA-256 (FIPS 180-4), fed in pieces: a video of any length is hashed in a
// fixed amount of memory. Written here rather than taken from Qt so that the
// store, which has no Qt, can check a file itself.
class Sha256 {
public:
    Sha256();
    void add(const void* bytes, std::size_t size);
    void add(std::string_view bytes) { add(bytes.data(), bytes.size()); }
    // The digest as 64 lower-case hex digits; the object is spent afterwards.
    std::string hex();

private:
    void block(const std::uint8_t* data);

    std::array<std::uint32_t, 8> m_state;
    std::array<std::uint8_t, 64> m_buffer{};
    std::size_t m_buffered = 0;
    std::uint64_t m_length = 0;
};

// Told how many bytes of how many are hashed; returns false to stop.
using HashProgress = std::function<bool(std::uint64_t done, std::uint64_t total)>;

// The SHA-256 of a whole file, read in blocks of 1 MiB. Nothing when the file
// cannot be read (error says why) or when progress stopped it (error empty).
std::optional<std::string> sha256OfFile(const std::filesystem::path& file, std::error_code& error,
                                        const HashProgress& progress = {});

} // namespace vantrel::data::timing
