#pragma once

#include <memory>

#include <QDialog>

#include "payroll/ValidationState.h"

namespace Ui {
class CTolvaneCheck;
}

namespace tolvane {

class CheckDetails;

// "加密验证": shows the outcome of checking one payroll source and, when it
// passed, writes the encrypted payroll file. One object per press of
// "执行验证"; the opener fills the inputs of State() (m_unitNo, m_srcPath,
// m_outPath, m_outDir, m_outName), calls RunValidation and then runs the dialog.
class CTolvaneCheck : public QDialog {
    Q_OBJECT

public:
    explicit CTolvaneCheck(QWidget* parent = nullptr);
    ~CTolvaneCheck() override;

    // Loads and checks the source with the run's workbook setting and
    // own-bank prefixes. A message the check raises for the user is shown
    // here (caption "提示") and also returned; empty when there was none.
    Text RunValidation();

    void OnEncrypt();

    ValidationState& State() { return m_state; }
    const ValidationState& State() const { return m_state; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ShowMembers();
    // How a text source was read, shown under the figures; empty for none.
    Text SourceEncodingName() const;

    std::unique_ptr<Ui::CTolvaneCheck> m_ui;
    CheckDetails* m_details = nullptr;
    bool m_shown = false;
    ValidationState m_state;
};

}  // namespace tolvane
