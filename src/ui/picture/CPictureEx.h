#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include <QColor>
#include <QImage>
#include <QTimer>
#include <QWidget>

#include "picture/FrameAnimation.h"
#include "picture/GifWalker.h"
#include "picture/StopEvent.h"
#include "ui/picture/PictureCanvas.h"

namespace tolvane {

// Shows a still picture or plays an animated GIF. The picture is kept in an
// off-screen canvas of its own size; an animated GIF is drawn into it frame
// by frame by a thread of its own, and painting copies the canvas.
class CPictureEx : public QWidget {
public:
    explicit CPictureEx(QWidget* parent = nullptr);
    ~CPictureEx() override;
    CPictureEx(const CPictureEx&) = delete;
    CPictureEx& operator=(const CPictureEx&) = delete;

    // Loads one of the program's resources (see ProgramResources.h).
    bool LoadFromResource(int id, const char* type);
    // Releases what was shown and loads the bytes; true when a picture is
    // ready to show. The bytes are not kept.
    bool LoadFromMemory(const void* bytes, std::size_t size);

    // Draws a still picture (true when drawn) or starts the animation of an
    // animated GIF (false). Nothing before a successful load.
    bool ShowPicture();
    // Stops the animation and waits for its thread; the frame showing stays.
    void HaltAnimation();
    void ReleasePicture();

    // Set by the owner: when its width is positive the canvas is painted
    // scaled to its width and height at the widget's top-left corner.
    // Loading empties it.
    PictureRect m_paintRect;

    QSize PictureSize() const { return {m_width, m_height}; }
    const std::vector<GifFrame>& Frames() const { return m_animation.Frames(); }
    bool IsAnimating() const { return m_animation.IsRunning(); }
    std::uint32_t CurrentFrame() const { return m_animation.CurrentFrame(); }
    QColor Background() const { return m_background; }
    // A copy of the canvas as it is now (null before a load).
    QImage CanvasSnapshot() const { return m_canvas.Snapshot(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool PrepareCanvas(int width, int height);
    void RepaintIfDrawn();

    // Declared before the animation, which uses both until it is destroyed.
    PictureCanvas m_canvas;
    StopEvent m_stopEvent;
    FrameAnimation m_animation;

    std::optional<QImage> m_still;
    bool m_isGif = false;
    bool m_ready = false;
    int m_width = 0;
    int m_height = 0;
    QColor m_background = Qt::white;
    // Raised by the animation thread after each frame; the GUI thread's
    // timer turns it into a repaint.
    std::atomic<bool> m_frameDrawn {false};
    QTimer m_repaintTimer;
};

}  // namespace tolvane
