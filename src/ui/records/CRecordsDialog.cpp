#include "ui/records/CRecordsDialog.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>

#include "ui/platform/QtText.h"
#include "ui/platform/WindowPlacement.h"
#include "ui/records/RecordTableModel.h"
#include "ui_CRecordsDialog.h"

namespace tolvane {

CRecordsDialog::CRecordsDialog(QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::CRecordsDialog>()), m_model(new RecordTableModel(this))
{
    m_ui->setupUi(this);
    m_ui->recordTable->setModel(m_model);
    QHeaderView* header = m_ui->recordTable->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Names vary most in width; the spare room goes to them.
    header->setSectionResizeMode(RecordTableModel::NameColumn, QHeaderView::Stretch);
    connect(m_ui->closeButton, &QPushButton::clicked, this, &QDialog::accept);
    // A payroll holds up to 3,000 records: the table takes what the screen offers.
    PreferRoomyWindow(*this);
}

CRecordsDialog::~CRecordsDialog() = default;

void CRecordsDialog::SetSummary(const std::vector<std::pair<Text, Text>>& fields)
{
    for (const auto& [label, value] : fields) {
        auto* edit = new QLineEdit(ToQString(value), this);
        edit->setReadOnly(true);
        m_ui->summaryLayout->addRow(ToQString(label), edit);
    }
}

void CRecordsDialog::SetRecords(PayrollRecords records)
{
    m_model->SetRecords(std::move(records));
}

}  // namespace tolvane
