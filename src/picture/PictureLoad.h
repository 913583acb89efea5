#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <tuple>
#include <utility>
#include <vector>

#include "picture/GifWalker.h"

namespace tolvane {

template <class Picture> struct LoadedFrame {
    GifFrame frame;
    Picture picture;
};

// A picture ready to show: either a still picture or the frames of an
// animated GIF in file order.
template <class Picture> struct LoadedPicture {
    bool isGif = false;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::optional<Picture> still;
    std::vector<LoadedFrame<Picture>> frames;
};

// Turns picture bytes into a still picture or a frame list. A GIF of one
// frame, and anything that is not a GIF, goes to the decoder whole; an
// animated GIF goes frame GIF by frame GIF, and frames the decoder rejects
// are left out. The decoder provides:
//   std::optional<Picture> Decode(std::span<const std::uint8_t>)
//   std::optional<Picture> DecodeFrame(const FrameGif&, const GifScreen&)
//   std::pair<std::int32_t, std::int32_t> SizeOf(const Picture&)   // pixels
// Nothing comes back when no picture could be made.
template <class Picture, class Decoder>
std::optional<LoadedPicture<Picture>> LoadPicture(std::span<const std::uint8_t> data, Decoder& decoder)
{
    LoadedPicture<Picture> loaded;
    if (data.empty()) {
        return std::nullopt;
    }
    if (!IsGif(data)) {
        loaded.still = decoder.Decode(data);
        if (!loaded.still) {
            return std::nullopt;
        }
        std::tie(loaded.width, loaded.height) = decoder.SizeOf(*loaded.still);
        return loaded;
    }

    GifWalker walker(data);
    loaded.isGif = true;
    loaded.width = static_cast<std::int32_t>(walker.Screen().width);
    loaded.height = static_cast<std::int32_t>(walker.Screen().height);
    std::uint32_t count = 0;
    while (walker.StepOverFrame()) {
        ++count;
    }
    if (count == 0) {
        return std::nullopt;
    }
    if (count == 1) {
        loaded.still = decoder.Decode(data);
        return loaded.still ? std::optional(std::move(loaded)) : std::nullopt;
    }

    walker.Rewind();
    while (auto cut = walker.CutNextFrame()) {
        // Each frame GIF lives only until the decoder has made its picture.
        if (auto picture = decoder.DecodeFrame(*cut, walker.Screen())) {
            loaded.frames.push_back({cut->frame, std::move(*picture)});
        }
    }
    if (loaded.frames.empty()) {
        return std::nullopt;
    }
    return loaded;
}

}  // namespace tolvane
