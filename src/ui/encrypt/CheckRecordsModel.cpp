#include "ui/encrypt/CheckRecordsModel.h"

#include <algorithm>
#include <climits>

#include <QBrush>
#include <QColor>
#include <QPoint>

#include "payroll/ShownFigures.h"
#include "ui/platform/QtText.h"

namespace tolvane {

namespace {

const QColor kErrorFill(0xFF, 0xC7, 0xCE);
const QColor kWarningFill(0xFF, 0xEB, 0x9C);
const QColor kErrorText(0x9C, 0x00, 0x06);
const QColor kWarningText(0x9C, 0x57, 0x00);

// A view counts its rows in int.
int Rows(size_t size)
{
    return static_cast<int>(std::min<size_t>(size, INT_MAX));
}

std::string_view FieldText(const RecordResult& record, RecordField field)
{
    switch (field) {
    case RecordField::Account:
        return record.account;
    case RecordField::Name:
        return record.name;
    case RecordField::Amount:
        break;
    }
    return record.amount;
}

// A field as the table shows it: an amount that broke no rule reads grouped,
// a refused one keeps its bytes for the marks.
Text ShownField(const RecordResult& record, RecordField field)
{
    const std::string_view text = FieldText(record, field);
    if (field == RecordField::Amount && !record.IsFaulty(field))
        return ShownAmount(text);
    return Text(text);
}

}  // namespace

CheckRecordsModel::CheckRecordsModel(QObject* parent) : QAbstractTableModel(parent) { }

void CheckRecordsModel::SetState(const ValidationState* state)
{
    beginResetModel();
    m_state = state;
    m_filter = RecordFilter::All;
    m_shown.clear();
    endResetModel();
}

void CheckRecordsModel::SetFilter(RecordFilter filter)
{
    beginResetModel();
    m_filter = filter;
    m_shown.clear();
    if (m_state && filter != RecordFilter::All) {
        const RecordResults& records = m_state->m_records;
        for (size_t i = 0; i < records.size() && m_shown.size() < INT_MAX; ++i)
            if (FilterShows(filter, records.Entry(i).status))
                m_shown.push_back(static_cast<uint32_t>(i));
    }
    endResetModel();
}

size_t CheckRecordsModel::IndexAt(int row) const
{
    return m_filter == RecordFilter::All ? static_cast<size_t>(row) : m_shown[static_cast<size_t>(row)];
}

int CheckRecordsModel::RowOf(size_t index) const
{
    if (!m_state || index >= m_state->m_records.size())
        return -1;
    if (m_filter == RecordFilter::All)
        return index < INT_MAX ? static_cast<int>(index) : -1;
    const auto found = std::lower_bound(m_shown.begin(), m_shown.end(), index);
    return found != m_shown.end() && *found == index ? static_cast<int>(found - m_shown.begin()) : -1;
}

int CheckRecordsModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid() || !m_state)
        return 0;
    return m_filter == RecordFilter::All ? Rows(m_state->m_records.size()) : Rows(m_shown.size());
}

int CheckRecordsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant CheckRecordsModel::MarkedRanges(
    const RecordResult& record, RecordField field, const QString& shown) const
{
    const auto bytes = MarkedBytes(record, field);
    if (bytes.empty())
        return {};
    // Byte positions of the GBK text, turned into positions of the shown one.
    const std::string_view text = FieldText(record, field);
    QVariantList ranges;
    for (const auto& [offset, length] : bytes) {
        if (offset >= text.size())
            continue;
        const auto start = static_cast<int>(ToQString(Text(text.substr(0, offset))).size());
        const auto end = static_cast<int>(ToQString(Text(text.substr(0, offset + length))).size());
        if (end > start && end <= shown.size())
            ranges.push_back(QPoint(start, end - start));
    }
    return ranges.isEmpty() ? QVariant() : QVariant(ranges);
}

QVariant CheckRecordsModel::data(const QModelIndex& index, int role) const
{
    if (!m_state || !index.isValid() || index.row() >= rowCount() || index.column() >= ColumnCount)
        return {};
    const size_t recordIndex = IndexAt(index.row());
    const RecordResult record = m_state->m_records.At(recordIndex, m_state->m_recordText);
    const int column = index.column();
    const bool isField = column == AccountColumn || column == NameColumn || column == AmountColumn;
    const auto field = static_cast<RecordField>(isField ? column - AccountColumn : 0);

    switch (role) {
    case Qt::DisplayRole:
        switch (column) {
        case RecordColumn:
            return QString::number(record.record);
        case LineColumn:
            return QString::number(record.line);
        case StatusColumn:
            return ToQString(StatusText(m_state->m_records, recordIndex, m_state->m_recordText));
        default:
            return ToQString(ShownField(record, field));
        }
    case Qt::TextAlignmentRole: {
        const bool number = column == RecordColumn || column == LineColumn || column == AmountColumn;
        return QVariant::fromValue(Qt::AlignVCenter | (number ? Qt::AlignRight : Qt::AlignLeft));
    }
    case Qt::BackgroundRole:
        if (isField && record.IsFaulty(field))
            return QBrush(kErrorFill);
        // A shared account is what a warning is about.
        if (column == AccountColumn && !record.sameAccount.empty())
            return QBrush(kWarningFill);
        return {};
    case Qt::ForegroundRole:
        if (column == StatusColumn && record.status != RecordStatus::Ok)
            return QBrush(record.status == RecordStatus::Error ? kErrorText : kWarningText);
        return {};
    case Qt::ToolTipRole: {
        const Text messages = m_state->m_records.Messages(recordIndex, m_state->m_recordText);
        return messages.empty() ? QVariant() : QVariant(ToDisplayText(messages).trimmed());
    }
    case MarkedRangesRole:
        if (!isField)
            return {};
        return MarkedRanges(record, field, ToQString(ShownField(record, field)));
    default:
        return {};
    }
}

QVariant CheckRecordsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (section < 0 || section >= ColumnCount)
        return {};
    return ToQString(RecordHeading(static_cast<RecordListColumn>(section)));
}

}  // namespace tolvane
