#include "ui/compare/CCompareDialog.h"

#include <QSignalBlocker>

#include "ui/platform/QtText.h"
#include "ui/shell/AppValues.h"
#include "ui_CCompareDialog.h"
#include "verify/compare/ChangeThreshold.h"

namespace tolvane {

namespace {

// Kept beside config.dat; without a working folder the default holds.
std::string ThresholdPath()
{
    const std::string& folder = ApplicationValues().g_workDir;
    return folder.empty() ? std::string() : folder + "/" + ChangeThresholdFileName();
}

}  // namespace

CCompareDialog::CCompareDialog(QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::CCompareDialog>())
{
    m_ui->setupUi(this);
    m_ui->divertedLabel->hide();
    // The report indents its entries with a tab; a narrow one keeps them readable.
    m_ui->reportEdit->setTabStopDistance(
        m_ui->reportEdit->fontMetrics().horizontalAdvance(QLatin1Char(' ')) * 4);
    m_ui->changeSpin->setRange(kMinChangePercent, kMaxChangePercent);
    const std::string threshold = ThresholdPath();
    m_ui->changeSpin->setValue(threshold.empty() ? kDefaultChangePercent : ReadChangePercent(threshold));
    connect(m_ui->changeSpin, &QSpinBox::valueChanged, this, &CCompareDialog::OnChangePercent);
    connect(m_ui->closeButton, &QPushButton::clicked, this, &QDialog::accept);
}

CCompareDialog::~CCompareDialog() = default;

void CCompareDialog::SetComparison(const PayrollComparison& comparison, int changePercent,
    const std::string& previousPath, const Text& failedRuns)
{
    {
        const QSignalBlocker quiet(m_ui->changeSpin);
        m_ui->changeSpin->setValue(changePercent);
    }
    m_ui->previousEdit->setText(ShownPath(previousPath));
    // A salary sent to another account is the costliest mistake: it gets its
    // own line above the report, in red.
    m_ui->divertedLabel->setVisible(!comparison.diverted.empty());
    m_ui->reportEdit->setPlainText(
        ToDisplayText(failedRuns + ComparisonReportText(comparison, changePercent)));
}

void CCompareDialog::SetComparison(
    const RunReading& previous, const RunReading& current, const std::string& previousPath)
{
    m_previous = previous;
    m_current = current;
    m_previousPath = previousPath;
    CompareRuns();
}

void CCompareDialog::CompareRuns()
{
    const int percent = m_ui->changeSpin->value();
    SetComparison(ComparePayrolls(m_previous->records, m_current->records, percent), percent, m_previousPath,
        FailedRunsText(m_previous->passed, m_current->passed) + CutRunsText(*m_previous, *m_current));
}

void CCompareDialog::OnChangePercent(int percent)
{
    // A settings file that cannot be written only means the next comparison
    // starts from the default again.
    if (const std::string threshold = ThresholdPath(); !threshold.empty())
        (void)WriteChangePercent(threshold, percent);
    if (m_previous && m_current)
        CompareRuns();
}

}  // namespace tolvane
