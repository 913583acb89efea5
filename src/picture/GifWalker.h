#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace tolvane {

// The kind of block that starts at a position of a GIF stream.
enum class GifBlockKind : int {
    Unknown = 0,
    ApplicationExtension = 1,
    CommentExtension = 2,
    GraphicControlExtension = 3,
    PlainTextExtension = 4,
    Image = 5,
    Trailer = 6,
};

// Display data of one frame of an animated GIF. Without a graphic control
// extension the delay is all ones (rest on the frame) and the disposal 0.
struct GifFrame {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t left = 0;
    std::uint32_t top = 0;
    std::uint32_t delay = kNoDelay;
    std::uint32_t disposal = 0;

    static constexpr std::uint32_t kNoDelay = 0xFFFFFFFFu;

    friend bool operator==(const GifFrame&, const GifFrame&) = default;
};

// One frame cut out as a GIF of its own: the source's header, logical screen
// descriptor and global colour table, the frame's blocks, and a trailer.
struct FrameGif {
    std::vector<std::uint8_t> bytes;
    GifFrame frame;
};

// What the first 13 bytes of a GIF say about it.
struct GifScreen {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint64_t globalColourTableSize = 0;  // bytes; 0 when absent
    std::uint64_t FirstBlockOffset() const { return 13 + globalColourTableSize; }
};

// True when the data starts with the GIF signature.
bool IsGif(std::span<const std::uint8_t> data);

// The logical screen of a GIF, or nothing when the data is too short for it.
std::optional<GifScreen> ReadGifScreen(std::span<const std::uint8_t> data);

// Walks the block structure of a GIF held in memory without decoding pixels.
// Every read is checked against the end of the data: a block that would
// reach past it ends the walk, and what was found before it stands.
// The data must outlive the walker.
class GifWalker {
public:
    explicit GifWalker(std::span<const std::uint8_t> data);

    // False when the data is not a GIF with a complete logical screen.
    bool IsValid() const { return m_valid; }
    const GifScreen& Screen() const { return m_screen; }

    std::uint64_t Cursor() const { return m_cursor; }
    // Back to the first block after the global colour table.
    void Rewind();

    GifBlockKind BlockKindAt() const;
    // Bytes from the block's first byte through the end of its sub-block
    // chain; -1 for an unknown block or one whose chain does not end within
    // the data. A fixed-size block may still reach past the end: stepping
    // over it checks that.
    std::int64_t BlockSizeAt() const;
    // Length of the sub-block run at the offset including its zero
    // terminator; -1 when the run is not complete within the data.
    std::int64_t SubBlockRunSize(std::uint64_t offset) const;

    bool StepOverBlock();
    // Moves past the next frame; false at the end of the frames or a fault.
    bool StepOverFrame();
    // The next frame as a GIF of its own, or nothing at the end or a fault.
    std::optional<FrameGif> CutNextFrame();

private:
    GifBlockKind KindAt(std::uint64_t offset) const;
    std::int64_t SizeAt(std::uint64_t offset) const;
    std::optional<std::uint8_t> ByteAt(std::uint64_t offset) const;
    std::uint32_t Word16At(std::uint64_t offset) const;
    bool SkipUnownedExtensions();

    std::span<const std::uint8_t> m_data;
    GifScreen m_screen;
    std::uint64_t m_cursor = 0;
    bool m_valid = false;
};

// Number of frames the walker finds from the first block on.
std::uint32_t CountGifFrames(std::span<const std::uint8_t> data);

}  // namespace tolvane
