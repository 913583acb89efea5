#pragma once

#include <memory>
#include <vector>

#include <QDialog>

#include "payroll/ControlTotals.h"
#include "payroll/ReadFigures.h"
#include "payroll/RecordListing.h"
#include "payroll/ValidationState.h"

namespace Ui {
class CTolvaneCheck;
}

namespace tolvane {

class CheckDetails;
class CheckRecordsModel;

// "加密验证": shows the outcome of checking one payroll source and, when it
// passed, writes the encrypted payroll file. One object per press of
// "执行验证"; the opener fills the inputs of State() (m_unitNo, m_srcPath,
// m_outPath, m_outDir, m_outName) and m_expected, calls RunValidation or
// LoadWithProgress and then runs the dialog. Beside the verdict, count, total
// and messages it shows every record read in a table, with what was read and
// the control totals.
class CTolvaneCheck : public QDialog {
    Q_OBJECT

public:
    explicit CTolvaneCheck(QWidget* parent = nullptr);
    ~CTolvaneCheck() override;

    // The count and total the clerk expects; a file that differs cannot be encrypted.
    ControlTotals m_expected;

    // Loads and checks the source with the run's workbook setting and
    // own-bank prefixes. A message the check raises for the user is shown
    // here (caption "提示") and also returned; empty when there was none.
    Text RunValidation();
    // The same off the GUI thread: when it takes longer than s_progressAfterMs
    // a progress dialog over `over` shows the rows read and a cancel button.
    // False when the user cancelled; what was read is then of no use.
    bool LoadWithProgress(QWidget* over);
    // About 150,000 workbook rows; a text source of 3,000 records takes a few milliseconds.
    static inline int s_progressAfterMs = 400;

    void OnEncrypt();
    // "与上期对比": asks for the previous payroll (an encrypted file or a
    // source) and shows what changed; it never blocks encryption.
    void OnCompare();
    // "打印申请单", once the form is written: its print preview.
    void OnPrintForm();
    // Asks where to save the records with errors and warnings, and saves them.
    void OnExportErrors();
    void ShowFilter(RecordFilter filter);
    // Selects the record (0-based) in the table, showing all records when the
    // filter hides it.
    void SelectRecord(size_t index);

    ValidationState& State() { return m_state; }
    const ValidationState& State() const { return m_state; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Fills the screen from the results, at the first showing and after the
    // source has been read again.
    void ShowResults();
    void ShowMembers();
    // Reads the text source again in `encoding` and shows what that gives.
    void OnEncodingChosen(SourceEncoding encoding);
    // How a text source was read, shown under the figures; empty for none.
    Text SourceEncodingName() const;
    void ShowRecords();
    void OnMessageLineChosen();
    void OnRecordChosen();
    bool MayEncrypt() const { return m_state.m_passed && m_control.matches; }
    // Why a file that passed the rules still may not be encrypted: its
    // control figures differ. Empty otherwise.
    Text ControlRefusal() const;

    std::unique_ptr<Ui::CTolvaneCheck> m_ui;
    Text m_formText;  // the form written by OnEncrypt, GBK
    CheckDetails* m_details = nullptr;
    bool m_shown = false;
    bool m_written = false;  // an encrypted file was written from this check
    CheckRecordsModel* m_model = nullptr;
    ControlCheck m_control;
    ReadFigures m_figures;
    std::vector<int64_t> m_messageLines;  // the record each message line speaks of
    ValidationState m_state;
};

}  // namespace tolvane
