#include "ui/history/HistoryTableModel.h"

#include <QBrush>

#include "text/GbkLiteral.h"
#include "ui/platform/QtText.h"

namespace tolvane {

HistoryTableModel::HistoryTableModel(QObject* parent) : QAbstractTableModel(parent) { }

void HistoryTableModel::SetRows(const std::vector<HistoryRow>* rows, std::vector<size_t> shown)
{
    beginResetModel();
    m_rows = rows;
    m_shown = std::move(shown);
    endResetModel();
}

int HistoryTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_shown.size());
}

int HistoryTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant HistoryTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || m_rows == nullptr || index.row() >= rowCount())
        return {};
    const HistoryRow& row = (*m_rows)[RowIndex(index.row())];
    const LedgerRun& run = row.run;
    if (role == Qt::TextAlignmentRole && (index.column() == CountColumn || index.column() == TotalColumn))
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    // A file no longer as it was written must catch the eye.
    if (role == Qt::ForegroundRole && index.column() == DatColumn &&
        row.datState != RecordedFileState::Unchanged)
        return QBrush(Qt::red);
    if (role == Qt::ToolTipRole && index.column() == DatColumn)
        return ShownPath(run.datPath);
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case TimeColumn:
        return ToQString(row.TimeText());
    case UnitColumn:
        return ToQString(run.unitNumber + " " + run.unitName);
    case CountColumn:
        return QString::number(run.recordCount);
    case TotalColumn:
        return ToQString(row.TotalText());
    case CodeColumn:
        return ToQString(run.confirmedRepeat ? run.code + GBK("（确认重复加密）") : run.code);
    case DatColumn:
        return ToQString(row.DatText());
    default:
        return {};
    }
}

QVariant HistoryTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    static const char* const kHeaders[] = {"加密时间", "单位", "笔数", "总金额", "验证码", "加密文件"};
    return section >= 0 && section < ColumnCount ? QString::fromUtf8(kHeaders[section]) : QVariant();
}

}  // namespace tolvane
