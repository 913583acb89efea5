#include "picture/GifWalker.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "GifBytes.h"
#include "file/FileIo.h"

using namespace tolvane::test;
using tolvane::CountGifFrames;
using tolvane::GifBlockKind;
using tolvane::GifFrame;
using tolvane::GifWalker;

namespace {

// Walks from the first block after the colour table.
GifWalker At(const Bytes& gif)
{
    return GifWalker(gif);
}

std::vector<tolvane::FrameGif> CutAll(const Bytes& gif)
{
    GifWalker walker(gif);
    std::vector<tolvane::FrameGif> frames;
    while (auto frame = walker.CutNextFrame()) {
        frames.push_back(std::move(*frame));
    }
    return frames;
}

GifFrame Frame(std::uint32_t left, std::uint32_t top, std::uint32_t width, std::uint32_t height,
    std::uint32_t delay, std::uint32_t disposal)
{
    return {width, height, left, top, delay, disposal};
}

struct KindCase {
    const char* name;
    Bytes block;
    GifBlockKind kind;
    std::int64_t size;
};

TEST(GifWalker, ClassifiesAndMeasuresTheBlockAtTheCursor)
{
    const KindCase cases[] = {
        {"application", Application(), GifBlockKind::ApplicationExtension, 19},
        {"comment", Comment("abc"), GifBlockKind::CommentExtension, 7},
        {"empty comment", {0x21, 0xFE, 0x00}, GifBlockKind::CommentExtension, 3},
        {"graphic control", Control(4, 1), GifBlockKind::GraphicControlExtension, 8},
        {"plain text", PlainText(), GifBlockKind::PlainTextExtension, 19},
        {"image", Image(0, 0, 2, 2), GifBlockKind::Image, 18},
        {"image with local table", Image(0, 0, 2, 2, true), GifBlockKind::Image, 30},
        {"trailer", Trailer(), GifBlockKind::Trailer, 1},
        {"unknown label", {0x21, 0x02, 0x00}, GifBlockKind::Unknown, -1},
        {"unknown byte", {0x00}, GifBlockKind::Unknown, -1},
        {"introducer at the end", {0x21}, GifBlockKind::Unknown, -1},
        {"run past the end", {0x21, 0xFE, 0x05, 'a'}, GifBlockKind::CommentExtension, -1},
        {"image cut in its descriptor", {0x2C, 0, 0, 0, 0}, GifBlockKind::Image, -1},
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes gif = Cat({Header(), c.block});
        const GifWalker walker = At(gif);
        EXPECT_EQ(walker.BlockKindAt(), c.kind);
        EXPECT_EQ(walker.BlockSizeAt(), c.size);
    }
}

TEST(GifWalker, SubBlockRunStopsAtTheEndOfTheData)
{
    const Bytes gif = Cat({Header(), {0x00, 0x02, 'a', 'b', 0x00, 0x03, 'x'}});
    const GifWalker walker(gif);
    EXPECT_EQ(walker.SubBlockRunSize(19), 1);
    EXPECT_EQ(walker.SubBlockRunSize(20), 4);
    EXPECT_EQ(walker.SubBlockRunSize(24), -1);  // announces 3 bytes, has 1
    EXPECT_EQ(walker.SubBlockRunSize(1000), -1);
}

TEST(GifWalker, StepOverBlockKeepsTheCursorOnAFault)
{
    const Bytes gif = Cat({Header(), Control(1, 1)});
    GifWalker walker(gif);
    EXPECT_TRUE(walker.StepOverBlock());
    EXPECT_EQ(walker.Cursor(), gif.size());
    EXPECT_FALSE(walker.StepOverBlock());
    EXPECT_EQ(walker.Cursor(), gif.size());

    const Bytes cutControl(gif.begin(), gif.end() - 1);
    GifWalker cut(cutControl);
    EXPECT_FALSE(cut.StepOverBlock());
    EXPECT_EQ(cut.Cursor(), 19u);
}

struct FrameCase {
    const char* name;
    Bytes header;
    std::vector<Bytes> leading;              // blocks before the first frame
    std::vector<std::vector<Bytes>> frames;  // each frame's own blocks
    std::vector<Bytes> trailing;
    std::vector<GifFrame> expected;
};

TEST(GifWalker, CutsFramesWithTheirOwnBlocksOnly)
{
    const std::uint32_t none = GifFrame::kNoDelay;
    const FrameCase cases[] = {
        {"only the trailer", Header(), {}, {}, {Trailer()}, {}},
        {"one image", Header(), {}, {{Image(0, 0, 10, 8)}}, {Trailer()}, {Frame(0, 0, 10, 8, none, 0)}},
        {"controlled frames", Header(), {},
            {{Control(4, 1), Image(0, 0, 10, 8)}, {Control(300, 2), Image(3, 2, 4, 5, true)}}, {Trailer()},
            {Frame(0, 0, 10, 8, 4, 1), Frame(3, 2, 4, 5, 300, 2)}},
        {"no global colour table", Header(10, 8, false), {},
            {{Control(5, 3), Image(1, 1, 2, 2)}, {Control(6, 0), Image(0, 0, 1, 1)}}, {Trailer()},
            {Frame(1, 1, 2, 2, 5, 3), Frame(0, 0, 1, 1, 6, 0)}},
        {"extensions between control and image", Header(), {},
            {{Control(7, 1), Comment("x"), Application(), Image(0, 0, 10, 8)},
                {Control(8, 1), Image(1, 0, 9, 8)}},
            {Trailer()}, {Frame(0, 0, 10, 8, 7, 1), Frame(1, 0, 9, 8, 8, 1)}},
        {"application and comment before the control", Header(), {Application(), Comment("made here")},
            {{Control(4, 1), Image(0, 0, 10, 8)}, {Control(4, 1), Image(2, 2, 3, 3)}}, {Trailer()},
            {Frame(0, 0, 10, 8, 4, 1), Frame(2, 2, 3, 3, 4, 1)}},
        {"a frame without control", Header(), {}, {{Control(9, 2), Image(0, 0, 10, 8)}, {Image(4, 4, 2, 2)}},
            {Trailer()}, {Frame(0, 0, 10, 8, 9, 2), Frame(4, 4, 2, 2, none, 0)}},
        {"a plain text frame has no geometry", Header(), {},
            {{Control(2, 1), PlainText()}, {Image(0, 0, 10, 8)}}, {Trailer()},
            {Frame(0, 0, 0, 0, 2, 1), Frame(0, 0, 10, 8, none, 0)}},
        {"an unknown block ends the walk", Header(), {}, {{Control(4, 1), Image(0, 0, 10, 8)}},
            {{0x99, 0x00}, Control(4, 1), Image(0, 0, 10, 8), Trailer()}, {Frame(0, 0, 10, 8, 4, 1)}},
        {"a control without image ends the walk", Header(), {}, {{Image(0, 0, 10, 8)}},
            {Control(4, 1), Trailer()}, {Frame(0, 0, 10, 8, none, 0)}},
    };
    for (const FrameCase& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes gif = c.header;
        std::vector<Bytes> runs;
        for (const Bytes& block : c.leading) {
            gif = Cat({gif, block});
        }
        for (const auto& blocks : c.frames) {
            Bytes run;
            for (const Bytes& block : blocks) {
                run = Cat({run, block});
            }
            runs.push_back(run);
            gif = Cat({gif, run});
        }
        for (const Bytes& block : c.trailing) {
            gif = Cat({gif, block});
        }

        EXPECT_EQ(CountGifFrames(gif), c.expected.size());
        const auto cut = CutAll(gif);
        ASSERT_EQ(cut.size(), c.expected.size());
        for (std::size_t i = 0; i < cut.size(); ++i) {
            EXPECT_EQ(cut[i].frame, c.expected[i]) << "frame " << i;
            EXPECT_EQ(cut[i].bytes, Cat({c.header, runs[i], Trailer()})) << "frame " << i;
        }
    }
}

TEST(GifWalker, TruncatedDataKeepsTheFramesBeforeTheCut)
{
    const Bytes header = Header();
    const std::vector<Bytes> frames = {
        Cat({Control(4, 1), Image(0, 0, 10, 8, true)}),
        Cat({Control(4, 1), Comment("between"), Image(1, 1, 5, 5)}),
        PlainText(),
    };
    Bytes gif = Cat({header, Application()});
    std::vector<std::size_t> frameEnds;
    for (const Bytes& frame : frames) {
        gif = Cat({gif, frame});
        frameEnds.push_back(gif.size());
    }
    gif = Cat({gif, Trailer()});
    const auto whole = CutAll(gif);
    ASSERT_EQ(whole.size(), frames.size());

    // Every length, from nothing to one byte short of the whole.
    for (std::size_t length = 0; length < gif.size(); ++length) {
        SCOPED_TRACE("length " + std::to_string(length));
        const Bytes cut(gif.begin(), gif.begin() + static_cast<std::ptrdiff_t>(length));
        std::size_t complete = 0;
        while (complete < frameEnds.size() && frameEnds[complete] <= length) {
            ++complete;
        }
        EXPECT_EQ(CountGifFrames(cut), complete);
        const auto found = CutAll(cut);
        ASSERT_EQ(found.size(), complete);
        for (std::size_t i = 0; i < complete; ++i) {
            EXPECT_EQ(found[i].bytes, whole[i].bytes);
        }
    }
}

TEST(GifWalker, RejectsDataThatIsNoGif)
{
    const Bytes cases[] = {{}, {'G', 'I'}, {'G', 'I', 'F', '8', '9', 'a', 1, 0},
        {0x89, 'P', 'N', 'G', 0, 0, 0, 0},
        // announces a 256-entry table that is not there
        {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0xF7, 0, 0, 0x3B}};
    for (const Bytes& data : cases) {
        GifWalker walker(data);
        EXPECT_FALSE(walker.IsValid());
        EXPECT_FALSE(walker.StepOverFrame());
        EXPECT_FALSE(walker.CutNextFrame());
    }
}

TEST(GifWalker, BannerHasFortyEightControlledFrames)
{
    const auto file = tolvane::ReadFileBytes(TOLVANE_ASSETS "/picture/banner.gif");
    ASSERT_TRUE(file);
    const Bytes banner(file->begin(), file->end());
    GifWalker walker(banner);
    ASSERT_TRUE(walker.IsValid());
    EXPECT_EQ(walker.Screen().width, 420u);
    EXPECT_EQ(walker.Screen().height, 420u);
    EXPECT_EQ(walker.Screen().globalColourTableSize, 768u);

    // One looping extension, then the first frame's control.
    EXPECT_EQ(walker.BlockKindAt(), GifBlockKind::ApplicationExtension);
    ASSERT_TRUE(walker.StepOverBlock());
    EXPECT_EQ(walker.BlockKindAt(), GifBlockKind::GraphicControlExtension);

    EXPECT_EQ(CountGifFrames(banner), 48u);
    const auto frames = CutAll(banner);
    ASSERT_EQ(frames.size(), 48u);
    EXPECT_EQ(frames[0].frame, Frame(0, 0, 420, 420, 4, 1));
    for (std::size_t i = 0; i < frames.size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i));
        const GifFrame& f = frames[i].frame;
        EXPECT_EQ(f.delay, 4u);
        EXPECT_EQ(f.disposal, 1u);
        EXPECT_LE(f.left + f.width, 420u);
        EXPECT_LE(f.top + f.height, 420u);
        if (i > 0) {
            EXPECT_LT(std::uint64_t {f.width} * f.height, 420u * 420u);
        }
        // Control block first, with its transparent-colour flag set; then the image.
        const Bytes& gif = frames[i].bytes;
        const std::size_t run = 13 + 768;
        ASSERT_GT(gif.size(), run + 8);
        EXPECT_EQ(gif[run], 0x21);
        EXPECT_EQ(gif[run + 1], 0xF9);
        EXPECT_EQ(gif[run + 3] & 1, 1);
        EXPECT_EQ(gif[run + 8], 0x2C);
    }
}

}  // namespace
