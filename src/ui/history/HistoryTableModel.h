#pragma once

#include <vector>

#include <QAbstractTableModel>

#include "ledger/RunHistory.h"

namespace tolvane {

// The recorded runs the history's filters let through, one a row, newest
// first: 加密时间, 单位, 笔数, 总金额, 验证码, 加密文件. A file that has moved
// or changed since it was written says so in its cell.
class HistoryTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column {
        TimeColumn,
        UnitColumn,
        CountColumn,
        TotalColumn,
        CodeColumn,
        DatColumn,
        ColumnCount
    };

    explicit HistoryTableModel(QObject* parent = nullptr);

    // `rows` must outlive the model's use of them; `shown` indexes them.
    void SetRows(const std::vector<HistoryRow>* rows, std::vector<size_t> shown);
    // The index in the rows given of the run a table row shows.
    size_t RowIndex(int row) const { return m_shown[static_cast<size_t>(row)]; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    const std::vector<HistoryRow>* m_rows = nullptr;
    std::vector<size_t> m_shown;
};

}  // namespace tolvane
