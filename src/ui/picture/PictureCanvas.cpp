#include "ui/picture/PictureCanvas.h"

#include <utility>

#include <QPainter>

namespace tolvane {

namespace {

QRect ToQRect(const PictureRect& rect)
{
    return {rect.left, rect.top, static_cast<int>(rect.Width()), static_cast<int>(rect.Height())};
}

}  // namespace

PictureCanvas::PictureCanvas(std::function<void()> requestRepaint)
    : m_requestRepaint(std::move(requestRepaint))
{
}

bool PictureCanvas::Create(int width, int height, const QColor& fill)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) {
        return false;
    }
    image.fill(fill);
    const std::lock_guard lock(m_mutex);
    m_image = std::move(image);
    m_saved = QImage();
    return true;
}

void PictureCanvas::SetFramePictures(std::vector<QImage> pictures)
{
    const std::lock_guard lock(m_mutex);
    m_pictures = std::move(pictures);
}

void PictureCanvas::Release()
{
    const std::lock_guard lock(m_mutex);
    m_image = QImage();
    m_saved = QImage();
    m_pictures.clear();
}

bool PictureCanvas::DrawLocked(const QImage& picture, const QRect& target)
{
    if (m_image.isNull() || picture.isNull() || target.isEmpty()) {
        return false;
    }
    // Source-over, so that a frame's transparent pixels keep what lies beneath.
    QPainter painter(&m_image);
    painter.drawImage(target, picture);
    return true;
}

bool PictureCanvas::DrawPicture(const QImage& picture, const QRect& target)
{
    const std::lock_guard lock(m_mutex);
    return DrawLocked(picture, target);
}

void PictureCanvas::PaintOnto(QPainter& painter, const QSize& size) const
{
    const std::lock_guard lock(m_mutex);
    if (m_image.isNull()) {
        return;
    }
    if (size.isEmpty()) {
        painter.drawImage(QPoint(0, 0), m_image);
    } else {
        painter.drawImage(QRect(QPoint(0, 0), size), m_image);
    }
}

QImage PictureCanvas::Snapshot() const
{
    const std::lock_guard lock(m_mutex);
    return m_image.copy();
}

bool PictureCanvas::DrawFrame(std::size_t index, const PictureRect& rect)
{
    const std::lock_guard lock(m_mutex);
    return index < m_pictures.size() && DrawLocked(m_pictures[index], ToQRect(rect));
}

void PictureCanvas::Fill(const PictureRect& rect, Rgb colour)
{
    const std::lock_guard lock(m_mutex);
    if (m_image.isNull()) {
        return;
    }
    QPainter painter(&m_image);
    painter.fillRect(ToQRect(rect), QColor(colour.red, colour.green, colour.blue));
}

void PictureCanvas::SaveArea(const PictureRect& rect)
{
    const std::lock_guard lock(m_mutex);
    // A null copy (an empty area or no canvas) just means nothing to restore.
    m_saved = m_image.isNull() ? QImage() : m_image.copy(ToQRect(rect));
}

void PictureCanvas::RestoreArea(const PictureRect& rect)
{
    const std::lock_guard lock(m_mutex);
    if (m_saved.isNull() || m_image.isNull()) {
        return;
    }
    QPainter painter(&m_image);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(ToQRect(rect).topLeft(), m_saved);
    painter.end();
    m_saved = QImage();
}

void PictureCanvas::RequestRepaint()
{
    m_requestRepaint();
}

}  // namespace tolvane
