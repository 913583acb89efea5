#pragma once

#include <functional>
#include <mutex>
#include <vector>

#include <QImage>

#include "picture/FrameAnimation.h"

class QPainter;

namespace tolvane {

// The off-screen picture of CPictureEx. The animation thread draws into it
// while the GUI thread paints from it, so every access holds one lock; the
// frame pictures themselves change only while no animation runs.
class PictureCanvas final : public FrameCanvas {
public:
    explicit PictureCanvas(std::function<void()> requestRepaint);

    // A canvas of the given size filled with `fill`; false when it cannot be made.
    bool Create(int width, int height, const QColor& fill);
    void SetFramePictures(std::vector<QImage> pictures);
    // Drops the canvas, the saved area and the frame pictures.
    void Release();

    bool DrawPicture(const QImage& picture, const QRect& target);
    // Copies the canvas onto `painter` at (0, 0), scaled to `size` when it is
    // not empty, unscaled otherwise. Nothing without a canvas.
    void PaintOnto(QPainter& painter, const QSize& size) const;
    QImage Snapshot() const;

    bool DrawFrame(std::size_t index, const PictureRect& rect) override;
    void Fill(const PictureRect& rect, Rgb colour) override;
    void SaveArea(const PictureRect& rect) override;
    void RestoreArea(const PictureRect& rect) override;
    void RequestRepaint() override;

private:
    bool DrawLocked(const QImage& picture, const QRect& target);

    mutable std::mutex m_mutex;
    QImage m_image;
    QImage m_saved;
    std::vector<QImage> m_pictures;
    std::function<void()> m_requestRepaint;
};

}  // namespace tolvane
