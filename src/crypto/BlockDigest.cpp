#include "crypto/BlockDigest.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "crypto/Wipe.h"

namespace tolvane {

namespace {

// Per-step shift amounts and additive constants (floor(abs(sin(i + 1)) * 2^32)).
// clang-format off
constexpr uint32_t kShift[64] = {
    7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
    5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
    4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
    6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21,
};
// clang-format on

// clang-format off
constexpr uint32_t kAdd[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391,
};
// clang-format on

struct DigestContext {
    uint32_t state[4] = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
    uint64_t bitCount = 0;
    uint8_t buffer[64] = {};
};

uint32_t RotateLeft(uint32_t value, uint32_t bits)
{
    return (value << bits) | (value >> (32 - bits));
}

uint32_t LoadLittleEndian(const uint8_t* bytes)
{
    return uint32_t {bytes[0]} | uint32_t {bytes[1]} << 8 | uint32_t {bytes[2]} << 16 |
        uint32_t {bytes[3]} << 24;
}

// The message word that step `i` adds.
constexpr int WordOf(int i)
{
    const int step = i % 16;
    switch (i / 16) {
    case 0:
        return step;
    case 1:
        return (5 * step + 1) % 16;
    case 2:
        return (3 * step + 5) % 16;
    default:
        return (7 * step) % 16;
    }
}

// Step `i` of the 64: the words are read straight from the block, so no copy
// of the message is left behind on the stack.
template <int i> void Step(uint32_t& a, uint32_t& b, uint32_t& c, uint32_t& d, const uint8_t block[64])
{
    uint32_t mix;
    if constexpr (i < 16)
        mix = (b & c) | (~b & d);
    else if constexpr (i < 32)
        mix = (d & b) | (~d & c);
    else if constexpr (i < 48)
        mix = b ^ c ^ d;
    else
        mix = c ^ (b | ~d);
    const uint32_t sum = a + mix + kAdd[i] + LoadLittleEndian(block + 4 * WordOf(i));
    a = d;
    d = c;
    c = b;
    b = b + RotateLeft(sum, kShift[i]);
}

// All 64 steps written out, so that every index and shift is a constant.
template <size_t... kSteps>
void Steps(uint32_t& a, uint32_t& b, uint32_t& c, uint32_t& d, const uint8_t block[64],
    std::index_sequence<kSteps...>)
{
    (Step<static_cast<int>(kSteps)>(a, b, c, d, block), ...);
}

void Transform(uint32_t state[4], const uint8_t block[64])
{
    uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
    Steps(a, b, c, d, block, std::make_index_sequence<64>());
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
}

void Update(DigestContext& ctx, const uint8_t* data, size_t size)
{
    size_t used = static_cast<size_t>((ctx.bitCount / 8) % 64);
    ctx.bitCount += uint64_t {size} * 8;
    if (used > 0) {
        const size_t take = std::min(size, 64 - used);
        std::memcpy(ctx.buffer + used, data, take);
        data += take;
        size -= take;
        used += take;
        if (used < 64)
            return;
        Transform(ctx.state, ctx.buffer);
    }
    for (; size >= 64; data += 64, size -= 64)
        Transform(ctx.state, data);
    if (size > 0)
        std::memcpy(ctx.buffer, data, size);
}

}  // namespace

Digest ComputeDigest(const void* data, uint32_t size)
{
    DigestContext ctx;
    if (size > 0)
        Update(ctx, static_cast<const uint8_t*>(data), size);

    // 0x80, zeros up to 56 mod 64, then the message length in bits, low byte first.
    const uint64_t bitCount = ctx.bitCount;
    uint8_t tail[72] = {0x80};
    const size_t used = static_cast<size_t>((bitCount / 8) % 64);
    const size_t padding = (used < 56 ? 56 : 120) - used;
    for (int i = 0; i < 8; ++i)
        tail[padding + i] = static_cast<uint8_t>(bitCount >> (8 * i));
    Update(ctx, tail, padding + 8);

    Digest digest;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            digest[4 * i + j] = static_cast<uint8_t>(ctx.state[i] >> (8 * j));

    // The buffer still holds the end of the message: leave nothing of it behind.
    Wipe(&ctx, sizeof ctx);
    return digest;
}

}  // namespace tolvane
