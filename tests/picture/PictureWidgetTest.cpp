#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QImage>

#include "support/Widgets.h"
#include "ui/picture/CPictureEx.h"
#include "ui/picture/ProgramResources.h"

namespace {

using tolvane::CPictureEx;

// A 4x4 GIF of two frames: all red, then a 2x2 patch at (1, 1) of blue,
// two transparent pixels and green.
// clang-format off
const unsigned char kTwoFrames[] = {
    0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x04, 0x00, 0x04, 0x00, 0xF1, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00, 0x00, 0xFF,
    0x00, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x21, 0xFF, 0x0B, 0x4E, 0x45, 0x54, 0x53, 0x43, 0x41, 0x50, 0x45, 0x32, 0x2E,
    0x30, 0x03, 0x01, 0x00, 0x00, 0x00, 0x21, 0xF9, 0x04, 0x05, 0x0A, 0x00, 0x03, 0x00, 0x2C, 0x00, 0x00, 0x00, 0x00,
    0x04, 0x00, 0x04, 0x00, 0x00, 0x02, 0x04, 0x84, 0x8F, 0x09, 0x05, 0x00, 0x21, 0xF9, 0x04, 0x05, 0x0A, 0x00, 0x03,
    0x00, 0x2C, 0x01, 0x00, 0x01, 0x00, 0x02, 0x00, 0x02, 0x00, 0x00, 0x02, 0x03, 0xCC, 0x26, 0x05, 0x00, 0x3B,
};
// clang-format on

class PictureWidget : public tolvane::test::WidgetTest {
protected:
    // Lets queued repaints run until `done` holds, for at most a few seconds.
    static bool ProcessUntil(const std::function<bool()>& done)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            QCoreApplication::processEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
};

TEST_F(PictureWidget, ProgramResourcesAreEmbedded)
{
    EXPECT_EQ(tolvane::ProgramResourcePath(139, "gif"), QStringLiteral(":/gif/139"));
    EXPECT_EQ(tolvane::ProgramResourcePath(128, "ICON"), QStringLiteral(":/icon/128"));
    EXPECT_TRUE(tolvane::ProgramResourcePath(128, nullptr).isEmpty());
    EXPECT_TRUE(QFile::exists(QStringLiteral(":/gif/139")));
    const QImage icon(QStringLiteral(":/icon/128"));
    EXPECT_EQ(icon.size(), QSize(256, 256));
}

TEST_F(PictureWidget, BannerAnimatesUntilHalted)
{
    CPictureEx picture;
    ASSERT_TRUE(picture.LoadFromResource(139, "gif"));
    EXPECT_EQ(picture.Frames().size(), 48u);
    EXPECT_EQ(picture.PictureSize(), QSize(420, 420));
    EXPECT_EQ(picture.size(), QSize(420, 420));
    EXPECT_EQ(picture.Background(), picture.palette().color(QPalette::Button));

    const QImage blank = picture.CanvasSnapshot();
    EXPECT_FALSE(picture.ShowPicture());
    EXPECT_TRUE(picture.IsAnimating());
    QImage first;
    ASSERT_TRUE(ProcessUntil([&] { return (first = picture.CanvasSnapshot()) != blank; }));
    ASSERT_TRUE(ProcessUntil([&] { return picture.CanvasSnapshot() != first; }));

    picture.HaltAnimation();
    EXPECT_FALSE(picture.IsAnimating());
    const std::uint32_t showing = picture.CurrentFrame();
    const QImage halted = picture.CanvasSnapshot();
    QCoreApplication::processEvents();
    EXPECT_EQ(picture.CanvasSnapshot(), halted);

    EXPECT_FALSE(picture.ShowPicture());
    ASSERT_TRUE(ProcessUntil([&] { return picture.CurrentFrame() != showing; }));
    EXPECT_EQ(picture.CurrentFrame(), (showing + 1) % 48);
}

TEST_F(PictureWidget, TransparentPixelsKeepTheCanvas)
{
    CPictureEx picture;
    ASSERT_TRUE(picture.LoadFromMemory(kTwoFrames, sizeof kTwoFrames));
    ASSERT_EQ(picture.Frames().size(), 2u);
    picture.ShowPicture();
    ASSERT_TRUE(ProcessUntil([&] { return picture.CurrentFrame() == 1; }));
    ASSERT_TRUE(ProcessUntil([&] { return picture.CanvasSnapshot().pixel(1, 1) == qRgb(0, 0, 255); }));
    picture.HaltAnimation();

    const QImage canvas = picture.CanvasSnapshot();
    EXPECT_EQ(canvas.pixel(2, 1), qRgb(255, 0, 0));  // transparent: frame 0 shows through
    EXPECT_EQ(canvas.pixel(1, 2), qRgb(255, 0, 0));
    EXPECT_EQ(canvas.pixel(2, 2), qRgb(0, 255, 0));
    EXPECT_EQ(canvas.pixel(0, 0), qRgb(255, 0, 0));

    // Painting stretches the canvas to the paint rectangle's size.
    picture.m_paintRect = {40, 5, 48, 13};
    picture.resize(8, 8);
    const QImage painted = picture.grab().toImage();
    EXPECT_EQ(painted.pixel(2, 2), qRgb(0, 0, 255));
    EXPECT_EQ(painted.pixel(5, 5), qRgb(0, 255, 0));
}

TEST_F(PictureWidget, StillPictureIsDrawnOnce)
{
    QImage source(3, 2, QImage::Format_RGB32);
    source.fill(qRgb(10, 200, 30));
    QByteArray png;
    QBuffer buffer(&png);
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
    ASSERT_TRUE(source.save(&buffer, "PNG"));

    CPictureEx picture;
    ASSERT_TRUE(picture.LoadFromMemory(png.constData(), static_cast<std::size_t>(png.size())));
    EXPECT_EQ(picture.PictureSize(), QSize(3, 2));
    EXPECT_TRUE(picture.ShowPicture());
    EXPECT_FALSE(picture.IsAnimating());
    EXPECT_EQ(picture.CanvasSnapshot().pixel(2, 1), qRgb(10, 200, 30));
}

TEST_F(PictureWidget, BadInputShowsNothing)
{
    const unsigned char noise[] = {'G', 'I', 'F', '8', '9', 'a', 9, 9, 9, 9, 0xF7, 0, 0, 1, 2, 3};
    const unsigned char trailerOnly[] = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0, 0x3B};
    const unsigned char garbage[] = {1, 2, 3, 4, 5};
    CPictureEx picture;
    EXPECT_FALSE(picture.LoadFromMemory(nullptr, 10));
    EXPECT_FALSE(picture.LoadFromMemory(noise, sizeof noise));
    EXPECT_FALSE(picture.LoadFromMemory(trailerOnly, sizeof trailerOnly));
    EXPECT_FALSE(picture.LoadFromMemory(garbage, sizeof garbage));
    EXPECT_FALSE(picture.LoadFromResource(999, "gif"));
    EXPECT_FALSE(picture.LoadFromResource(139, nullptr));
    EXPECT_FALSE(picture.ShowPicture());
    EXPECT_TRUE(picture.CanvasSnapshot().isNull());
    picture.grab();  // painting without a canvas draws nothing
}

TEST_F(PictureWidget, PlayingWidgetCanBeReloadedAndDestroyed)
{
    auto picture = std::make_unique<CPictureEx>();
    ASSERT_TRUE(picture->LoadFromResource(139, "gif"));
    picture->ShowPicture();
    ASSERT_TRUE(ProcessUntil([&] { return picture->CurrentFrame() > 0; }));

    // Loading again halts and releases the playing animation first.
    ASSERT_TRUE(picture->LoadFromMemory(kTwoFrames, sizeof kTwoFrames));
    EXPECT_FALSE(picture->IsAnimating());
    EXPECT_EQ(picture->CurrentFrame(), 0u);
    EXPECT_TRUE(picture->m_paintRect == tolvane::PictureRect {});
    picture->ShowPicture();
    picture->ShowPicture();  // a second call starts no second thread
    ASSERT_TRUE(ProcessUntil([&] { return picture->CurrentFrame() == 1; }));

    // Destroyed while its thread waits and repaints are queued.
    picture.reset();
    QCoreApplication::processEvents();
}

}  // namespace
