#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>
#include <utility>

#include "picture/GifWalker.h"
#include "picture/PictureLoad.h"

namespace {

// Stands in for the picture decoder: accepts every picture, rejects every
// third frame so the loader's dropping path runs too, and checks that each
// frame GIF is put together the way the decoder expects it.
struct CheckingDecoder {
    std::span<const uint8_t> source;
    unsigned frames = 0;

    std::optional<int> Decode(std::span<const uint8_t> data) const { return static_cast<int>(data.size()); }

    std::optional<int> DecodeFrame(const tolvane::FrameGif& cut, const tolvane::GifScreen& screen)
    {
        const uint64_t header = screen.FirstBlockOffset();
        if (cut.bytes.size() < header + 2 || cut.bytes.back() != 0x3B || header > source.size() ||
            !std::equal(
                source.begin(), source.begin() + static_cast<std::ptrdiff_t>(header), cut.bytes.begin()) ||
            cut.frame.disposal > 7)
            std::abort();
        return ++frames % 3 == 0 ? std::nullopt : std::optional(1);
    }

    static std::pair<int32_t, int32_t> SizeOf(int) { return {1, 1}; }
};

}  // namespace

// Any bytes as a picture: count the frames, cut them out and load them.
// Counting and cutting walk the same structure, so they must agree.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::span<const uint8_t> bytes(data, size);
    const uint32_t counted = tolvane::CountGifFrames(bytes);

    tolvane::GifWalker walker(bytes);
    uint32_t cut = 0;
    while (walker.CutNextFrame())
        ++cut;
    if (cut != counted || walker.Cursor() > size)
        std::abort();

    CheckingDecoder decoder {bytes};
    tolvane::LoadPicture<int>(bytes, decoder);
    return 0;
}
