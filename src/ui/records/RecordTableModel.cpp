#include "ui/records/RecordTableModel.h"

#include "payroll/RecordListing.h"
#include "payroll/ShownFigures.h"
#include "ui/platform/QtText.h"

namespace tolvane {

RecordTableModel::RecordTableModel(QObject* parent) : QAbstractTableModel(parent) { }

void RecordTableModel::SetRecords(PayrollRecords records)
{
    beginResetModel();
    m_records = std::move(records);
    endResetModel();
}

int RecordTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_records.size());
}

int RecordTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant RecordTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= ColumnCount)
        return {};
    const PayrollRecord& record = RecordAt(index.row());
    if (role == Qt::TextAlignmentRole) {
        const bool number = index.column() == NumberColumn || index.column() == AmountColumn;
        return QVariant::fromValue(Qt::AlignVCenter | (number ? Qt::AlignRight : Qt::AlignLeft));
    }
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case NumberColumn:
        return QString::number(record.recordNo);
    case AccountColumn:
        return ToQString(record.account);
    case NameColumn:
        return ToQString(record.name);
    case AmountColumn:
        return ToQString(ShownAmount(record.amount));
    default:
        return {};
    }
}

QVariant RecordTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case NumberColumn:
        return ToQString(RecordHeading(RecordListColumn::Record));
    case AccountColumn:
        return ToQString(RecordHeading(RecordListColumn::Account));
    case NameColumn:
        return ToQString(RecordHeading(RecordListColumn::Name));
    case AmountColumn:
        return ToQString(RecordHeading(RecordListColumn::Amount));
    default:
        return {};
    }
}

}  // namespace tolvane
