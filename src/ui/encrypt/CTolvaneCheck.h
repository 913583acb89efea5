#pragma once

#include <QDialog>
#include <memory>

#include "payroll/ValidationState.h"

namespace Ui {
class CTolvaneCheck;
}

namespace tolvane {

class CheckDetails;

// "加密验证": shows the outcome of checking one payroll source and, when it
// passed, writes the encrypted payroll file. One object per press of
// "执行验证"; the opener fills the inputs (m_unitNo, m_srcPath, m_outPath,
// m_outDir, m_outName), calls RunValidation and then runs the dialog.
class CTolvaneCheck : public QDialog, public ValidationState {
    Q_OBJECT

public:
    explicit CTolvaneCheck(QWidget* parent = nullptr);
    ~CTolvaneCheck() override;

    // Loads and checks the source with the run's workbook setting and
    // own-bank prefixes. A message the check raises for the user is shown
    // here (caption "提示") and also returned; empty when there was none.
    Text RunValidation();

    void OnEncrypt();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ShowMembers();

    std::unique_ptr<Ui::CTolvaneCheck> m_ui;
    CheckDetails* m_details = nullptr;
    bool m_shown = false;
};

}  // namespace tolvane
