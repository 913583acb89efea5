#pragma once

#include <cstdint>
#include <vector>

#include <QAbstractTableModel>

#include "payroll/RecordListing.h"
#include "payroll/ValidationState.h"

namespace tolvane {

// The records of one check as a table: 笔号, 行号, 账号, 姓名, 金额, 状态, the
// columns tolvane-cli preview prints. Reads the check's results on demand, so a
// million records cost no more than the rows on screen; the filter keeps the
// record numbers it shows, nothing else.
class CheckRecordsModel : public QAbstractTableModel {
    Q_OBJECT

public:
    // The record lists' columns, in their order.
    enum Column {
        RecordColumn,
        LineColumn,
        AccountColumn,
        NameColumn,
        AmountColumn,
        StatusColumn,
        ColumnCount
    };
    static_assert(StatusColumn == static_cast<int>(RecordListColumn::Status));
    // The marked characters of a cell: a QVariantList of QPoint(start, length)
    // in the cell's displayed text.
    static constexpr int MarkedRangesRole = Qt::UserRole + 1;

    explicit CheckRecordsModel(QObject* parent = nullptr);

    // `state` must outlive the model or the next call.
    void SetState(const ValidationState* state);
    void SetFilter(RecordFilter filter);
    RecordFilter Filter() const { return m_filter; }

    // The record index (0-based) a row shows, and the row of a record index:
    // -1 when the filter hides it.
    size_t IndexAt(int row) const;
    int RowOf(size_t index) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QVariant MarkedRanges(const RecordResult& record, RecordField field, const QString& shown) const;

    const ValidationState* m_state = nullptr;
    RecordFilter m_filter = RecordFilter::All;
    std::vector<uint32_t> m_shown;  // record indexes in order; unused for All
};

}  // namespace tolvane
