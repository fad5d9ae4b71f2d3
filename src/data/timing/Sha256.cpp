/*
 * Computes SHA-256 digests, either over bytes handed in piece by piece or over a whole regular
 * file. add() cuts the input into 64-byte blocks, block() mixes each one into m_state, and hex()
 * pads what is left and prints the state. Bytes that do not fill a block wait in m_buffer, so the
 * split of the input into calls does not change the digest. sha256OfFile drives one such object
 * over an open descriptor, which it closes on each way out after a successful open.
 */
#include "data/timing/Sha256.h"

#include <fcntl.h>
#include <sys/stat.h>
#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include <bit>
#include <cerrno>
#include <vector>

namespace vantrel::data::timing {

namespace {

// Entry i belongs to round i of block(), so the order matters as much as the values.
constexpr std::array<std::uint32_t, 64> kRounds{
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

// A multiple of 64: when reads come back full, add() hashes straight from the read buffer and
// copies nothing into m_buffer.
constexpr std::size_t kReadBlock = 1u << 20;

} // namespace

Sha256::Sha256()
    : m_state{0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
              0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19} {
}

// Needs 64 readable bytes at data. Neither m_buffered nor m_length is touched here; add() keeps
// both.
void Sha256::block(const std::uint8_t* data) {
    std::array<std::uint32_t, 64> w{};
    // Words are big-endian whatever the machine: bytes 61 62 63 80 (hex) become 0x61626380.
    for (int i = 0; i < 16; ++i)
        w[i] = std::uint32_t(data[4 * i]) << 24 | std::uint32_t(data[4 * i + 1]) << 16 |
               std::uint32_t(data[4 * i + 2]) << 8 | std::uint32_t(data[4 * i + 3]);
    for (int i = 16; i < 64; ++i) {
        const std::uint32_t s0 =
            std::rotr(w[i - 15], 7) ^ std::rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
        const std::uint32_t s1 =
            std::rotr(w[i - 2], 17) ^ std::rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
        w[i] = w[i - 16] + s0 + w[i - 7] + s1;
    }
    // Copies, not references: m_state must keep its old values until they are added to the result
    // below.
    auto [a, b, c, d, e, f, g, h] = m_state;
    for (int i = 0; i < 64; ++i) {
        const std::uint32_t s1 = std::rotr(e, 6) ^ std::rotr(e, 11) ^ std::rotr(e, 25);
        const std::uint32_t choice = (e & f) ^ (~e & g);
        const std::uint32_t t1 = h + s1 + choice + kRounds[i] + w[i];
        const std::uint32_t s0 = std::rotr(a, 2) ^ std::rotr(a, 13) ^ std::rotr(a, 22);
        const std::uint32_t majority = (a & b) ^ (a & c) ^ (b & c);
        const std::uint32_t t2 = s0 + majority;
        // Shifted from h down to a, so that each variable takes its neighbour's value from before
        // this round.
        h = g;
        g = f;
        f = e;
        e = d + t1;
        d = c;
        c = b;
        b = a;
        a = t1 + t2;
    }
    const std::array<std::uint32_t, 8> add{a, b, c, d, e, f, g, h};
    for (int i = 0; i < 8; ++i)
        m_state[i] += add[i];
}

void Sha256::add(const void* bytes, std::size_t size) {
    const auto* data = static_cast<const std::uint8_t*>(bytes);
    m_length += size;
    while (size > 0) {
        // With nothing waiting, whole blocks skip the buffer. Otherwise the buffer is filled
        // first: with 60 bytes waiting and 10 new ones, 4 complete the block and 6 start the next.
        if (m_buffered == 0 && size >= 64) {
            block(data);
            data += 64;
            size -= 64;
            continue;
        }
        const std::size_t take = std::min(size, 64 - m_buffered);
        std::copy(data, data + take, m_buffer.begin() + static_cast<std::ptrdiff_t>(m_buffered));
        m_buffered += take;
        data += take;
        size -= take;
        if (m_buffered == 64) {
            block(m_buffer.data());
            m_buffered = 0;
        }
    }
}

std::string Sha256::hex() {
    // Taken before the padding, because add() counts the padding bytes in m_length too.
    const std::uint64_t bits = m_length * 8;
    const std::uint8_t one = 0x80;
    add(&one, 1);
    const std::uint8_t zero = 0;
    // Leaves 8 bytes of the block for the length. After 55 message bytes the 0x80 already reaches
    // 56; after 56 it lands at 57, and 63 zeros run through a further block.
    while (m_buffered != 56)
        add(&zero, 1);
    std::array<std::uint8_t, 8> length{};
    for (int i = 0; i < 8; ++i)
        length[i] = static_cast<std::uint8_t>(bits >> (56 - 8 * i));
    // These 8 bytes fill the buffer to 64, which makes add() process the last block.
    add(length.data(), length.size());
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    for (const std::uint32_t word : m_state)
        for (int shift = 28; shift >= 0; shift -= 4)
            out += kDigits[(word >> shift) & 0xF];
    return out;
}

std::optional<std::string> sha256OfFile(const std::filesystem::path& file, std::error_code& error,
                                        const HashProgress& progress) {
    error.clear();
#ifdef _WIN32
    // Binary, by its UTF-16 name, and with a size that may pass 2 GB.
    const int fd = ::_wopen(file.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
    struct _stat64 info {};
    const auto statusOf = [](int open, struct _stat64& status) {
        return ::_fstat64(open, &status);
    };
#else
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat info {};
    const auto statusOf = [](int open, struct stat& status) { return ::fstat(open, &status); };
#endif
    if (fd < 0) {
        error = std::error_code(errno, std::generic_category());
        return std::nullopt;
    }
    if (statusOf(fd, info) != 0 || !S_ISREG(info.st_mode)) {
        // A pipe or a device never ends; a folder has no bytes to hash.
        error = std::make_error_code(S_ISDIR(info.st_mode) ? std::errc::is_a_directory
                                                           : std::errc::invalid_argument);
        ::close(fd);
        return std::nullopt;
    }
    const auto total = static_cast<std::uint64_t>(info.st_size);
    Sha256 hash;
    std::vector<char> buffer(kReadBlock);
    std::uint64_t done = 0;
    for (;;) {
        const ssize_t got = ::read(fd, buffer.data(), buffer.size());
        if (got < 0) {
            if (errno == EINTR)
                continue;
            // errno is read before close, which may overwrite it.
            error = std::error_code(errno, std::generic_category());
            ::close(fd);
            return std::nullopt;
        }
        if (got == 0)
            break;
        hash.add(buffer.data(), static_cast<std::size_t>(got));
        done += static_cast<std::uint64_t>(got);
        // A file that grows while it is read never reports more than its total: 120 bytes done of
        // an initial 100 are given as 120 of 120. An empty file makes no call at all.
        if (progress && !progress(done, std::max(done, total))) {
            ::close(fd);
            return std::nullopt;
        }
    }
    ::close(fd);
    return hash.hex();
}

} // namespace vantrel::data::timing
