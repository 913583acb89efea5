#include "ui/compare/CCompareDialog.h"

#include "ui/platform/QtText.h"
#include "ui_CCompareDialog.h"

namespace tolvane {

CCompareDialog::CCompareDialog(QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::CCompareDialog>())
{
    m_ui->setupUi(this);
    m_ui->divertedLabel->hide();
    // The report indents its entries with a tab; a narrow one keeps them readable.
    m_ui->reportEdit->setTabStopDistance(
        m_ui->reportEdit->fontMetrics().horizontalAdvance(QLatin1Char(' ')) * 4);
    connect(m_ui->closeButton, &QPushButton::clicked, this, &QDialog::accept);
}

CCompareDialog::~CCompareDialog() = default;

void CCompareDialog::SetComparison(const PayrollComparison& comparison, int changePercent,
    const std::string& previousPath, const Text& failedRuns)
{
    m_ui->previousEdit->setText(PathToQString(previousPath));
    // A salary sent to another account is the costliest mistake: it gets its
    // own line above the report, in red.
    m_ui->divertedLabel->setVisible(!comparison.diverted.empty());
    m_ui->reportEdit->setPlainText(
        ToDisplayText(failedRuns + ComparisonReportText(comparison, changePercent)));
}

void CCompareDialog::SetComparison(
    const RunReading& previous, const RunReading& current, const std::string& previousPath)
{
    SetComparison(ComparePayrolls(previous.records, current.records), kDefaultChangePercent, previousPath,
        FailedRunsText(previous.passed, current.passed) + CutRunsText(previous, current));
}

}  // namespace tolvane
