#include "picture/PictureLoad.h"

#include <gtest/gtest.h>

#include <set>

#include "GifBytes.h"

using namespace tolvane::test;

namespace {

// Pictures are numbered in the order they were decoded; frames whose
// position (counted from 0) is in `rejected` fail to decode.
struct FakeDecoder {
    explicit FakeDecoder(std::set<int> rejectedFrames = {}, bool rejectAll = false)
        : rejected(std::move(rejectedFrames)), rejectWhole(rejectAll)
    {
    }
    std::set<int> rejected;
    bool rejectWhole;
    int decoded = 0;
    std::size_t wholeSize = 0;
    std::vector<std::size_t> frameSizes;

    std::optional<int> Decode(std::span<const std::uint8_t> bytes)
    {
        wholeSize = bytes.size();
        return rejectWhole ? std::nullopt : std::optional(decoded++);
    }
    std::optional<int> DecodeFrame(const tolvane::FrameGif& cut, const tolvane::GifScreen&)
    {
        const int position = static_cast<int>(frameSizes.size());
        frameSizes.push_back(cut.bytes.size());
        return rejected.count(position) ? std::nullopt : std::optional(decoded++);
    }
    static std::pair<std::int32_t, std::int32_t> SizeOf(int) { return {96, 48}; }
};

const Bytes kAnimated = Cat({Header(10, 8), Control(4, 1), Image(0, 0, 10, 8), Control(4, 1),
    Image(1, 1, 2, 2), Control(4, 1), Image(2, 2, 3, 3), Trailer()});

TEST(PictureLoad, AnimatedGifKeepsTheFramesTheDecoderAccepts)
{
    FakeDecoder decoder({1});
    const auto loaded = tolvane::LoadPicture<int>(kAnimated, decoder);
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(loaded->isGif);
    EXPECT_FALSE(loaded->still);
    EXPECT_EQ(loaded->width, 10);
    EXPECT_EQ(loaded->height, 8);
    ASSERT_EQ(loaded->frames.size(), 2u);
    EXPECT_EQ(loaded->frames[0].frame.width, 10u);
    EXPECT_EQ(loaded->frames[1].frame.left, 2u);
    EXPECT_EQ(loaded->frames[1].picture, 1);
    EXPECT_EQ(decoder.frameSizes, (std::vector<std::size_t> {19 + 26 + 1, 19 + 26 + 1, 19 + 26 + 1}));
}

TEST(PictureLoad, StillPicturesGoToTheDecoderWhole)
{
    const Bytes oneFrame = Cat({Header(10, 8), Application(), Control(4, 1), Image(0, 0, 10, 8), Trailer()});
    FakeDecoder gifDecoder;
    const auto gif = tolvane::LoadPicture<int>(oneFrame, gifDecoder);
    ASSERT_TRUE(gif);
    EXPECT_TRUE(gif->still);
    EXPECT_TRUE(gif->frames.empty());
    EXPECT_EQ(gifDecoder.wholeSize, oneFrame.size());
    EXPECT_TRUE(gifDecoder.frameSizes.empty());
    EXPECT_EQ(gif->width, 10);  // the logical screen, not the decoder's size

    const Bytes bitmap = {'B', 'M', 1, 2, 3, 4};
    FakeDecoder otherDecoder;
    const auto other = tolvane::LoadPicture<int>(bitmap, otherDecoder);
    ASSERT_TRUE(other);
    EXPECT_FALSE(other->isGif);
    EXPECT_EQ(other->width, 96);
    EXPECT_EQ(other->height, 48);
    EXPECT_EQ(otherDecoder.wholeSize, bitmap.size());
}

TEST(PictureLoad, FailsWhenNothingCanBeShown)
{
    struct Case {
        const char* name;
        Bytes data;
        FakeDecoder decoder;
    };
    Case cases[] = {
        {"no data", {}, FakeDecoder()},
        {"a GIF without frames", Cat({Header(), Trailer()}), FakeDecoder()},
        {"every frame rejected", kAnimated, FakeDecoder({0, 1, 2})},
        {"a still GIF rejected", Cat({Header(), Image(0, 0, 1, 1), Trailer()}), FakeDecoder({}, true)},
        {"another format rejected", {'n', 'o', 'p', 'e'}, FakeDecoder({}, true)},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(tolvane::LoadPicture<int>(c.data, c.decoder));
    }
}

}  // namespace
