#pragma once

#include <memory>
#include <utility>
#include <vector>

#include <QDialog>

#include "payroll/PayrollRecord.h"
#include "text/Text.h"

namespace Ui {
class CRecordsDialog;
}

namespace tolvane {

class RecordTableModel;

// "查看内容": a few summary fields (label and value, GBK) above the records
// in a table.
class CRecordsDialog : public QDialog {
    Q_OBJECT

public:
    explicit CRecordsDialog(QWidget* parent = nullptr);
    ~CRecordsDialog() override;

    void SetSummary(const std::vector<std::pair<Text, Text>>& fields);
    void SetRecords(PayrollRecords records);
    RecordTableModel& Model() { return *m_model; }

private:
    std::unique_ptr<Ui::CRecordsDialog> m_ui;
    RecordTableModel* m_model;  // owned by the dialog
};

}  // namespace tolvane
