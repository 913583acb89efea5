#include "picture/GifWalker.h"

namespace tolvane {

namespace {

constexpr std::uint8_t kExtensionIntroducer = 0x21;
constexpr std::uint8_t kImageSeparator = 0x2C;
constexpr std::uint8_t kTrailer = 0x3B;
constexpr std::uint64_t kScreenEnd = 13;  // header and logical screen descriptor

// Bytes of a colour table announced by a packed field, 0 when its flag is clear.
std::uint64_t ColourTableSize(std::uint8_t packed)
{
    if ((packed & 0x80) == 0) {
        return 0;
    }
    return 3ull << ((packed & 7) + 1);
}

}  // namespace

bool IsGif(std::span<const std::uint8_t> data)
{
    return data.size() >= 3 && data[0] == 'G' && data[1] == 'I' && data[2] == 'F';
}

std::optional<GifScreen> ReadGifScreen(std::span<const std::uint8_t> data)
{
    if (!IsGif(data) || data.size() < kScreenEnd) {
        return std::nullopt;
    }
    GifScreen screen;
    screen.width = data[6] | (data[7] << 8);
    screen.height = data[8] | (data[9] << 8);
    screen.globalColourTableSize = ColourTableSize(data[10]);
    return screen;
}

GifWalker::GifWalker(std::span<const std::uint8_t> data) : m_data(data)
{
    if (const auto screen = ReadGifScreen(data)) {
        m_screen = *screen;
        m_valid = m_screen.FirstBlockOffset() <= data.size();
    }
    Rewind();
}

void GifWalker::Rewind()
{
    m_cursor = m_valid ? m_screen.FirstBlockOffset() : 0;
}

std::optional<std::uint8_t> GifWalker::ByteAt(std::uint64_t offset) const
{
    if (offset >= m_data.size()) {
        return std::nullopt;
    }
    return m_data[offset];
}

std::uint32_t GifWalker::Word16At(std::uint64_t offset) const
{
    const auto low = ByteAt(offset);
    const auto high = ByteAt(offset + 1);
    return low && high ? std::uint32_t {*low} | (std::uint32_t {*high} << 8) : 0;
}

GifBlockKind GifWalker::KindAt(std::uint64_t offset) const
{
    const auto first = ByteAt(offset);
    if (!m_valid || !first) {
        return GifBlockKind::Unknown;
    }
    switch (*first) {
    case kImageSeparator:
        return GifBlockKind::Image;
    case kTrailer:
        return GifBlockKind::Trailer;
    case kExtensionIntroducer:
        break;
    default:
        return GifBlockKind::Unknown;
    }
    switch (ByteAt(offset + 1).value_or(0)) {
    case 0xFF:
        return GifBlockKind::ApplicationExtension;
    case 0xFE:
        return GifBlockKind::CommentExtension;
    case 0xF9:
        return GifBlockKind::GraphicControlExtension;
    case 0x01:
        return GifBlockKind::PlainTextExtension;
    default:
        return GifBlockKind::Unknown;
    }
}

std::int64_t GifWalker::SubBlockRunSize(std::uint64_t offset) const
{
    // Offsets stay below the data size plus 256, so 64-bit sums cannot wrap.
    std::uint64_t position = offset;
    while (const auto blockSize = ByteAt(position)) {
        if (*blockSize == 0) {
            return static_cast<std::int64_t>(position + 1 - offset);
        }
        position += 1 + std::uint64_t {*blockSize};
    }
    return -1;
}

std::int64_t GifWalker::SizeAt(std::uint64_t offset) const
{
    // The fixed parts are the standard's sizes; the size bytes stored in the
    // blocks are not trusted.
    const auto withRun = [&](std::uint64_t fixed) -> std::int64_t {
        const std::int64_t run = SubBlockRunSize(offset + fixed);
        return run < 0 ? -1 : static_cast<std::int64_t>(fixed) + run;
    };
    switch (KindAt(offset)) {
    case GifBlockKind::ApplicationExtension:
        return withRun(14);
    case GifBlockKind::CommentExtension:
        return withRun(2);
    case GifBlockKind::GraphicControlExtension:
        return 8;
    case GifBlockKind::PlainTextExtension:
        return withRun(15);
    case GifBlockKind::Image: {
        const auto packed = ByteAt(offset + 9);
        return packed ? withRun(11 + ColourTableSize(*packed)) : -1;
    }
    case GifBlockKind::Trailer:
        return 1;
    case GifBlockKind::Unknown:
        break;
    }
    return -1;
}

GifBlockKind GifWalker::BlockKindAt() const
{
    return KindAt(m_cursor);
}

std::int64_t GifWalker::BlockSizeAt() const
{
    return SizeAt(m_cursor);
}

bool GifWalker::StepOverBlock()
{
    if (!m_valid) {
        return false;
    }
    const std::int64_t size = BlockSizeAt();
    if (size < 1 || m_cursor + static_cast<std::uint64_t>(size) > m_data.size()) {
        return false;
    }
    m_cursor += static_cast<std::uint64_t>(size);
    return true;
}

// Application and comment extensions ahead of a frame belong to no frame.
bool GifWalker::SkipUnownedExtensions()
{
    for (;;) {
        const GifBlockKind kind = BlockKindAt();
        if (kind != GifBlockKind::ApplicationExtension && kind != GifBlockKind::CommentExtension) {
            return true;
        }
        if (!StepOverBlock()) {
            return false;
        }
    }
}

bool GifWalker::StepOverFrame()
{
    if (!m_valid || !SkipUnownedExtensions()) {
        return false;
    }
    const GifBlockKind kind = BlockKindAt();
    if (kind == GifBlockKind::Unknown || kind == GifBlockKind::Trailer || BlockSizeAt() < 1) {
        return false;
    }
    if (kind == GifBlockKind::Image || kind == GifBlockKind::PlainTextExtension) {
        return StepOverBlock();
    }
    if (!StepOverBlock()) {
        return false;
    }
    for (;;) {
        switch (BlockKindAt()) {
        case GifBlockKind::Image:
        case GifBlockKind::PlainTextExtension:
            return StepOverBlock();
        case GifBlockKind::Trailer:
        case GifBlockKind::Unknown:
            return false;
        default:
            if (!StepOverBlock()) {
                return false;
            }
        }
    }
}

std::optional<FrameGif> GifWalker::CutNextFrame()
{
    if (!m_valid || !SkipUnownedExtensions()) {
        return std::nullopt;
    }
    GifBlockKind kind = BlockKindAt();
    if (kind == GifBlockKind::Unknown || kind == GifBlockKind::Trailer) {
        return std::nullopt;
    }
    // The frame's run is every block from here through its graphic, each
    // stepped over once, so it ends where the cursor ends.
    const std::uint64_t runStart = m_cursor;
    GifFrame frame;
    if (kind == GifBlockKind::GraphicControlExtension) {
        frame.delay = Word16At(m_cursor + 4);
        frame.disposal = (ByteAt(m_cursor + 3).value_or(0) >> 2) & 7;
        if (!StepOverBlock()) {
            return std::nullopt;
        }
        // Extensions between the control and its graphic go with the frame.
        for (kind = BlockKindAt(); kind != GifBlockKind::Image && kind != GifBlockKind::PlainTextExtension;
             kind = BlockKindAt()) {
            if (kind == GifBlockKind::Unknown || kind == GifBlockKind::Trailer || !StepOverBlock()) {
                return std::nullopt;
            }
        }
    }

    // A plain text graphic has no image geometry; it keeps zeros.
    if (kind == GifBlockKind::Image) {
        frame.left = Word16At(m_cursor + 1);
        frame.top = Word16At(m_cursor + 3);
        frame.width = Word16At(m_cursor + 5);
        frame.height = Word16At(m_cursor + 7);
    }
    if (!StepOverBlock()) {
        return std::nullopt;
    }

    const std::uint64_t headerSize = m_screen.FirstBlockOffset();
    FrameGif cut;
    cut.frame = frame;
    const auto run = m_data.subspan(runStart, m_cursor - runStart);
    cut.bytes.reserve(headerSize + run.size() + 1);
    cut.bytes.assign(m_data.begin(), m_data.begin() + static_cast<std::ptrdiff_t>(headerSize));
    cut.bytes.insert(cut.bytes.end(), run.begin(), run.end());
    cut.bytes.push_back(kTrailer);
    return cut;
}

std::uint32_t CountGifFrames(std::span<const std::uint8_t> data)
{
    GifWalker walker(data);
    std::uint32_t count = 0;
    while (walker.StepOverFrame()) {
        ++count;
    }
    return count;
}

}  // namespace tolvane
