#pragma once

#include <QStyledItemDelegate>

namespace tolvane {

// Draws a cell as usual and, where the model names marked characters
// (CheckRecordsModel::MarkedRangesRole), shows those in white on dark red, so
// a letter O among the digits of an account stands out.
class MarkedTextDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(
        QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

}  // namespace tolvane
