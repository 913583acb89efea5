#include "ui/picture/CPictureEx.h"

#include <climits>
#include <span>
#include <utility>

#include <QApplication>
#include <QFile>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>

#include "picture/PictureLoad.h"
#include "ui/picture/ProgramResources.h"

namespace tolvane {

namespace {

// Qt's image reader as the picture loader. It copies what it decodes, so
// the bytes can go right after.
struct QtPictureDecoder {
    std::optional<QImage> Decode(std::span<const std::uint8_t> bytes) const
    {
        if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
            return std::nullopt;
        }
        QImage image;
        if (!image.loadFromData(bytes.data(), static_cast<int>(bytes.size())) || image.isNull()) {
            return std::nullopt;
        }
        // Kept in the reader's format: the painter blends it as it draws, and
        // a conversion here would only add work on loading.
        return image;
    }

    std::optional<QImage> DecodeFrame(const FrameGif& cut, const GifScreen&) const
    {
        auto image = Decode(cut.bytes);
        if (!image) {
            return std::nullopt;
        }
        // The reader may place the frame on a canvas of the logical screen;
        // only the frame's own rectangle is drawn.
        const GifFrame& frame = cut.frame;
        const QRect area(static_cast<int>(frame.left), static_cast<int>(frame.top),
            static_cast<int>(frame.width), static_cast<int>(frame.height));
        if (image->size() != area.size() && image->rect().contains(area)) {
            *image = image->copy(area);
        }
        return image;
    }

    static std::pair<std::int32_t, std::int32_t> SizeOf(const QImage& image)
    {
        return {image.width(), image.height()};
    }
};

Rgb ToRgb(const QColor& colour)
{
    return {static_cast<std::uint8_t>(colour.red()), static_cast<std::uint8_t>(colour.green()),
        static_cast<std::uint8_t>(colour.blue())};
}

}  // namespace

CPictureEx::CPictureEx(QWidget* parent)
    : QWidget(parent), m_canvas([this] { m_frameDrawn = true; }), m_animation(m_canvas, m_stopEvent)
{
    // Paint copies the whole canvas, so Qt need not clear the widget first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Widgets may be touched only on the GUI thread, so the animation thread
    // just raises a flag and this timer, running while the animation plays,
    // asks for the repaint. Frames change every 50 ms or more.
    m_repaintTimer.setInterval(15);
    connect(&m_repaintTimer, &QTimer::timeout, this, &CPictureEx::RepaintIfDrawn);
}

CPictureEx::~CPictureEx()
{
    // The thread is joined here, before the canvas and frames go.
    ReleasePicture();
}

bool CPictureEx::LoadFromResource(int id, const char* type)
{
    const QString path = ProgramResourcePath(id, type);
    if (path.isEmpty()) {
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    const QByteArray bytes = file.readAll();
    return LoadFromMemory(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

bool CPictureEx::LoadFromMemory(const void* bytes, std::size_t size)
{
    ReleasePicture();
    if (bytes == nullptr || size == 0) {
        return false;
    }
    QtPictureDecoder decoder;
    auto loaded = LoadPicture<QImage>(std::span(static_cast<const std::uint8_t*>(bytes), size), decoder);
    if (!loaded) {
        return false;
    }
    m_isGif = loaded->isGif;
    m_still = std::move(loaded->still);
    std::vector<GifFrame> frames;
    std::vector<QImage> pictures;
    frames.reserve(loaded->frames.size());
    pictures.reserve(loaded->frames.size());
    for (auto& frame : loaded->frames) {
        frames.push_back(frame.frame);
        pictures.push_back(std::move(frame.picture));
    }
    m_animation.SetFrames(std::move(frames), loaded->width, loaded->height);
    m_canvas.SetFramePictures(std::move(pictures));
    return PrepareCanvas(loaded->width, loaded->height);
}

bool CPictureEx::PrepareCanvas(int width, int height)
{
    resize(width, height);
    const QColor menu = QApplication::palette("QMenu").color(QPalette::Window);
    if (!m_canvas.Create(width, height, menu)) {
        return false;
    }
    m_background = palette().color(QPalette::Button);
    m_width = width;
    m_height = height;
    m_ready = true;
    return true;
}

bool CPictureEx::ShowPicture()
{
    if (!m_ready) {
        return false;
    }
    if (m_isGif && m_animation.Frames().size() > 1) {
        if (!m_animation.IsRunning()) {
            m_animation.SetBackground(ToRgb(m_background));
            if (m_animation.Start()) {
                m_repaintTimer.start();
            }
        }
        return false;
    }
    if (!m_still || !m_canvas.DrawPicture(*m_still, QRect(0, 0, m_width, m_height))) {
        return false;
    }
    update();
    return true;
}

void CPictureEx::HaltAnimation()
{
    m_animation.Halt();
    m_repaintTimer.stop();
    RepaintIfDrawn();  // the last frame drawn before the halt
}

void CPictureEx::ReleasePicture()
{
    HaltAnimation();
    m_still.reset();
    m_animation.SetFrames({}, 0, 0);
    m_canvas.Release();
    m_isGif = false;
    m_ready = false;
    m_width = 0;
    m_height = 0;
    m_paintRect = {};
    m_background = Qt::white;
    m_animation.SetBackground({});
}

void CPictureEx::RepaintIfDrawn()
{
    if (m_frameDrawn.exchange(false)) {
        update();
    }
}

void CPictureEx::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QSize scaled = m_paintRect.Width() > 0
        ? QSize(static_cast<int>(m_paintRect.Width()), static_cast<int>(m_paintRect.Height()))
        : QSize();
    // A banner made smaller than its drawing size shows the whole picture, smaller.
    if (scaled.isValid() && (scaled.width() > width() || scaled.height() > height()))
        scaled = scaled.scaled(size(), Qt::KeepAspectRatio);
    m_canvas.PaintOnto(painter, scaled);
}

}  // namespace tolvane
