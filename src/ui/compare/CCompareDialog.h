#pragma once

#include <memory>
#include <optional>
#include <string>

#include <QDialog>

#include "verify/compare/PayrollComparison.h"
#include "verify/compare/RunRecords.h"

namespace Ui {
class CCompareDialog;
}

namespace tolvane {

// "与上期对比": what changed from the previous payroll to this one. It only
// informs; whatever it finds, the check screen's buttons stay as they were.
class CCompareDialog : public QDialog {
    Q_OBJECT

public:
    explicit CCompareDialog(QWidget* parent = nullptr);
    ~CCompareDialog() override;

    // `failedRuns` (GBK) goes above the report: which run's source failed its check.
    void SetComparison(const PayrollComparison& comparison, int changePercent,
        const std::string& previousPath, const Text& failedRuns = {});
    // Compares the two runs and shows it, with which run failed its check
    // and which was compared on its first records only; compared again
    // whenever the clerk changes the threshold, which the next comparison keeps.
    void SetComparison(
        const RunReading& previous, const RunReading& current, const std::string& previousPath);

private:
    void OnChangePercent(int percent);
    void CompareRuns();

    std::unique_ptr<Ui::CCompareDialog> m_ui;
    // The runs compared, when the dialog was given them rather than a comparison.
    std::optional<RunReading> m_previous;
    std::optional<RunReading> m_current;
    std::string m_previousPath;
};

}  // namespace tolvane
