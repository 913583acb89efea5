#include "ui/encrypt/MarkedTextDelegate.h"

#include <QApplication>
#include <QPainter>
#include <QPoint>
#include <QTextLayout>

#include "ui/encrypt/CheckRecordsModel.h"

namespace tolvane {

void MarkedTextDelegate::paint(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QVariant marked = index.data(CheckRecordsModel::MarkedRangesRole);
    if (!marked.isValid()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    const QString text = item.text;
    item.text.clear();
    QStyle* style = item.widget ? item.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &item, painter, item.widget);

    QList<QTextLayout::FormatRange> formats;
    for (const QVariant& range : marked.toList()) {
        const QPoint point = range.toPoint();
        QTextLayout::FormatRange format;
        format.start = point.x();
        format.length = point.y();
        format.format.setBackground(QColor(0xC0, 0x00, 0x00));
        format.format.setForeground(Qt::white);
        format.format.setFontWeight(QFont::Bold);
        formats.push_back(format);
    }
    const QRect area = style->subElementRect(QStyle::SE_ItemViewItemText, &item, item.widget)
                           .adjusted(3, 0, -3, 0);  // the text margin the style leaves
    QTextLayout layout(text, item.font);
    layout.setFormats(formats);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(1e6);
    layout.endLayout();
    painter->save();
    painter->setClipRect(area);
    painter->setPen(
        item.palette.color(item.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
    const qreal top = area.top() + (area.height() - line.height()) / 2;
    const bool right = item.displayAlignment & Qt::AlignRight;
    const qreal left = right ? area.right() - line.naturalTextWidth() : area.left();
    layout.draw(painter, QPointF(left, top));
    painter->restore();
}

}  // namespace tolvane
