#pragma once

#include <QAbstractTableModel>

#include "payroll/PayrollRecord.h"

namespace tolvane {

// Payroll records as a table: 笔号, 账号, 姓名, 金额, headed as the check
// screen's record table is. Read only; it shows records read back from an
// encrypted file, which carry no check results.
class RecordTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column {
        NumberColumn,
        AccountColumn,
        NameColumn,
        AmountColumn,
        ColumnCount
    };

    explicit RecordTableModel(QObject* parent = nullptr);

    void SetRecords(PayrollRecords records);
    const PayrollRecords& Records() const { return m_records; }
    // The record a row shows (rows follow the records' order).
    const PayrollRecord& RecordAt(int row) const { return m_records[static_cast<size_t>(row)]; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    PayrollRecords m_records;
};

}  // namespace tolvane
