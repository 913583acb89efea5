#pragma once

#include <memory>
#include <string>

#include <QDialog>

#include "ledger/RunHistory.h"

namespace Ui {
class CHistoryDlg;
}

namespace tolvane {

class HistoryTableModel;

// "历史记录": the encryptions the ledger recorded, newest first, by month
// (and by unit when the ledger holds several), and for the selected one its
// folder, its verification, its contents, its form and the comparison with
// the unit's run before it. It only reads the ledger.
class CHistoryDlg : public QDialog {
    Q_OBJECT

public:
    // Reads the desktop's ledger.
    explicit CHistoryDlg(QWidget* parent = nullptr);
    ~CHistoryDlg() override;

    // Reads the ledger at `path` in place of what is shown.
    void Load(const std::string& path);
    // Selects the table's row `row` (0-based).
    void SelectRow(int row);

    void OnOpenFolder();
    void OnVerify();
    void OnShowContents();
    void OnPrintForm();
    void OnCompare();

private:
    void OnFilterChosen();
    void OnRowChosen();
    // The run the selected table row shows; nullptr when none is selected.
    const HistoryRow* Selected() const;

    std::unique_ptr<Ui::CHistoryDlg> m_ui;
    HistoryTableModel* m_model;  // owned by the dialog
    History m_history;
};

}  // namespace tolvane
