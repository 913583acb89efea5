#include "ui/print/FormPrint.h"

#include <algorithm>

#include <QBuffer>
#include <QFont>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPen>

namespace tolvane {

namespace {

// A row is this many cells high: a double-byte character and room between rows.
constexpr double kRowInCells = 3.2;
constexpr double kMarginMm = 12.0;

QFont FormFont(double pixelSize, bool bold)
{
    QFont font;
    // A monospaced CJK face first: its ASCII is exactly half the width of its
    // Chinese characters, as on a GBK text screen.
    font.setFamilies({QStringLiteral("Noto Sans Mono CJK SC"), QStringLiteral("Noto Sans CJK SC"),
        QStringLiteral("WenQuanYi Micro Hei Mono"), QStringLiteral("WenQuanYi Micro Hei")});
    font.setPixelSize(std::max(1, static_cast<int>(pixelSize)));
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

}  // namespace

void PaintForm(QPagedPaintDevice& device, const FormLayout& layout)
{
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
        QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm), QPageLayout::Millimeter));
    QPainter painter(&device);
    if (!painter.isActive() || layout.rows == 0 || layout.columns == 0)
        return;

    // The largest cell with which every column and every row fits the page.
    const QRect page = painter.viewport();
    const double cell = std::min(
        page.width() / static_cast<double>(layout.columns), page.height() / (layout.rows * kRowInCells));
    const double rowHeight = cell * kRowInCells;
    const double left = (page.width() - cell * layout.columns) / 2.0;
    auto x = [&](int halfCells) { return left + halfCells * cell / 2.0; };
    auto y = [&](int halfRows) { return halfRows * rowHeight / 2.0; };

    painter.setRenderHint(QPainter::Antialiasing);
    for (const FormStroke& stroke : layout.strokes) {
        QPen pen(Qt::black, cell * (stroke.heavy ? 0.16 : 0.07));
        // Square ends reach half a line beyond each end, which closes the corners.
        pen.setCapStyle(Qt::SquareCap);
        pen.setJoinStyle(Qt::MiterJoin);
        painter.setPen(pen);
        painter.drawLine(QPointF(x(stroke.x1), y(stroke.y1)), QPointF(x(stroke.x2), y(stroke.y2)));
    }

    painter.setPen(Qt::black);
    painter.setFont(FormFont(cell * 1.8, false));
    for (const FormGlyph& glyph : layout.glyphs) {
        const QRectF box(x(2 * glyph.column), y(2 * glyph.row), glyph.cells * cell, rowHeight);
        painter.drawText(box, Qt::AlignCenter, QString::fromStdString(glyph.utf8));
    }

    if (!layout.title.empty()) {
        painter.setFont(FormFont(cell * 2.4, true));
        const QRectF titleRow(
            x(layout.boxLeft), 0, (layout.boxRight - layout.boxLeft) * cell / 2.0, rowHeight);
        painter.drawText(titleRow, Qt::AlignCenter, QString::fromStdString(layout.title));
    }
}

QByteArray FormPdfBytes(const Text& formText)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(600);
        writer.setCreator(QStringLiteral("Tolvane"));
        writer.setTitle(QStringLiteral("柜台代发业务申请单"));
        PaintForm(writer, LayOutForm(formText));
    }
    return bytes;
}

}  // namespace tolvane
