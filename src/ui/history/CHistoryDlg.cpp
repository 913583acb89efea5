#include "ui/history/CHistoryDlg.h"

#include <filesystem>

#include <QHeaderView>
#include <QItemSelectionModel>

#include "file/FileIo.h"
#include "ledger/LedgerTexts.h"
#include "output/FormLayout.h"
#include "output/OutputFileName.h"
#include "text/GbkLiteral.h"
#include "ui/compare/CCompareDialog.h"
#include "ui/history/HistoryTableModel.h"
#include "ui/platform/Platform.h"
#include "ui/platform/QtText.h"
#include "ui/platform/RunHidden.h"
#include "ui/platform/WindowPlacement.h"
#include "ui/print/FormPrint.h"
#include "ui/shell/AppValues.h"
#include "ui/shell/LedgerPlace.h"
#include "ui/verify/CFileVerify.h"
#include "ui_CHistoryDlg.h"
#include "verify/compare/RunRecords.h"

namespace tolvane {

namespace {

Text JoinedLines(const std::vector<Text>& lines)
{
    Text joined;
    for (const Text& line : lines)
        joined += (joined.empty() ? Text() : Text("\r\n")) + line;
    return joined;
}

// Why the form cannot be printed any more; empty while it stands as written.
Text FormStateText(const HistoryRow& row)
{
    const Text state = RecordedFileStateText(row.formState);
    return state.empty() ? Text() : GBK("申请单") + state;
}

}  // namespace

CHistoryDlg::CHistoryDlg(QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::CHistoryDlg>()), m_model(new HistoryTableModel(this))
{
    m_ui->setupUi(this);
    QTableView* view = m_ui->runsView;
    view->setModel(m_model);
    QHeaderView* header = view->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::ResizeToContents);
    header->setSectionResizeMode(HistoryTableModel::UnitColumn, QHeaderView::Stretch);
    connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &CHistoryDlg::OnRowChosen);
    connect(m_ui->monthCombo, &QComboBox::currentIndexChanged, this, &CHistoryDlg::OnFilterChosen);
    connect(m_ui->unitCombo, &QComboBox::currentIndexChanged, this, &CHistoryDlg::OnFilterChosen);
    connect(m_ui->openFolderButton, &QPushButton::clicked, this, &CHistoryDlg::OnOpenFolder);
    connect(m_ui->verifyButton, &QPushButton::clicked, this, &CHistoryDlg::OnVerify);
    connect(m_ui->contentsButton, &QPushButton::clicked, this, &CHistoryDlg::OnShowContents);
    connect(m_ui->printButton, &QPushButton::clicked, this, &CHistoryDlg::OnPrintForm);
    connect(m_ui->compareButton, &QPushButton::clicked, this, &CHistoryDlg::OnCompare);
    connect(m_ui->closeButton, &QPushButton::clicked, this, &QDialog::accept);
    PreferRoomyWindow(*this);
    Load(DesktopLedgerPath());
}

CHistoryDlg::~CHistoryDlg() = default;

void CHistoryDlg::Load(const std::string& path)
{
    m_history = path.empty() ? History {} : ReadHistory(path);
    m_ui->noteLabel->setText(ToDisplayText(JoinedLines(m_history.notes)));
    m_ui->noteLabel->setVisible(!m_history.notes.empty());
    // Filling the lists chooses their first entries; the table follows once.
    const QSignalBlocker monthQuiet(m_ui->monthCombo);
    const QSignalBlocker unitQuiet(m_ui->unitCombo);
    m_ui->monthCombo->clear();
    m_ui->monthCombo->addItem(QStringLiteral("全部"));
    for (const std::string& month : HistoryMonths(m_history.rows))
        m_ui->monthCombo->addItem(QString::fromStdString(month), QString::fromStdString(month));
    m_ui->unitCombo->clear();
    m_ui->unitCombo->addItem(QStringLiteral("全部"));
    const std::vector<Text> units = HistoryUnits(m_history.rows);
    for (const Text& unit : units)
        m_ui->unitCombo->addItem(ToQString(unit), ToQString(unit));
    // One unit needs no choosing.
    m_ui->unitLabel->setVisible(units.size() > 1);
    m_ui->unitCombo->setVisible(units.size() > 1);
    OnFilterChosen();
}

void CHistoryDlg::OnFilterChosen()
{
    std::optional<std::string> month;
    if (const QVariant chosen = m_ui->monthCombo->currentData(); chosen.isValid())
        month = chosen.toString().toStdString();
    std::optional<Text> unit;
    if (const QVariant chosen = m_ui->unitCombo->currentData(); chosen.isValid())
        unit = FromQString(chosen.toString());
    std::vector<size_t> shown = FilterHistory(m_history.rows, month, unit);
    m_ui->emptyLabel->setText(ToQString(LedgerNoRunsText()));
    m_ui->emptyLabel->setVisible(shown.empty());
    m_model->SetRows(&m_history.rows, std::move(shown));
    SelectRow(0);
    OnRowChosen();
}

void CHistoryDlg::SelectRow(int row)
{
    if (row < 0 || row >= m_model->rowCount())
        return;
    m_ui->runsView->selectRow(row);
    m_ui->runsView->setCurrentIndex(m_model->index(row, 0));
}

const HistoryRow* CHistoryDlg::Selected() const
{
    const QModelIndex current = m_ui->runsView->currentIndex();
    if (!current.isValid() || current.row() >= m_model->rowCount())
        return nullptr;
    return &m_history.rows[m_model->RowIndex(current.row())];
}

void CHistoryDlg::OnRowChosen()
{
    const HistoryRow* row = Selected();
    const bool datStands = row != nullptr && row->datState != RecordedFileState::Missing;
    m_ui->openFolderButton->setEnabled(row != nullptr);
    m_ui->verifyButton->setEnabled(datStands);
    m_ui->contentsButton->setEnabled(datStands);
    const Text formState = row != nullptr ? FormStateText(*row) : Text();
    m_ui->printButton->setEnabled(row != nullptr && formState.empty());
    m_ui->printButton->setToolTip(ToQString(formState));
    const bool hasPrevious =
        row != nullptr && PreviousRunOfUnit(m_history.rows, static_cast<size_t>(row - m_history.rows.data()));
    m_ui->compareButton->setEnabled(datStands && hasPrevious);
    m_ui->compareButton->setToolTip(
        row != nullptr && !hasPrevious ? QStringLiteral("加密台账中没有本单位此前的加密记录。") : QString());
}

void CHistoryDlg::OnOpenFolder()
{
    const HistoryRow* row = Selected();
    if (row == nullptr)
        return;
    const std::string folder = std::filesystem::path(row->run.datPath).parent_path().string();
    Platform& platform = CurrentPlatform();
    if (!platform.OpenWithDesktop(folder))
        platform.ShowPathMessage(this, GBK("未能打开所在文件夹，请自行打开："), folder, GBK("提示"));
}

void CHistoryDlg::OnVerify()
{
    const HistoryRow* row = Selected();
    if (row == nullptr)
        return;
    CFileVerify verify(this);
    verify.Prefill(row->run.unitNumber, row->run.code, row->run.datPath);
    RunHidden(*this, verify);
}

void CHistoryDlg::OnShowContents()
{
    if (const HistoryRow* row = Selected())
        CFileVerify::ShowContents(this, row->run.datPath, row->run.unitNumber, row->run.code);
}

void CHistoryDlg::OnPrintForm()
{
    const HistoryRow* row = Selected();
    if (row == nullptr)
        return;
    // The form as it stands now, which the table said was as written.
    const Result<std::string> form = ReadFileBytes(row->run.formPath);
    if (!form) {
        CurrentPlatform().ShowMessage(
            this, GBK("申请单") + RecordedFileStateText(RecordedFileState::Missing), GBK("提示"));
        return;
    }
    const FormLayout layout = LayOutForm(*form);
    CurrentPlatform().PreviewPrint(this, GBK("柜台代发业务申请单"), FormPdfPathFor(row->run.datPath),
        [&layout](QPagedPaintDevice& device) { PaintForm(device, layout); });
}

void CHistoryDlg::OnCompare()
{
    const HistoryRow* row = Selected();
    if (row == nullptr)
        return;
    const HistoryRow* previous =
        PreviousRunOfUnit(m_history.rows, static_cast<size_t>(row - m_history.rows.data()));
    if (previous == nullptr)
        return;
    // Both runs are read back from their encrypted files with the codes the ledger kept.
    const ExcelSetting& excel = ApplicationValues().g_excelSetting;
    const LedgerRun& was = previous->run;
    const LedgerRun& now = row->run;
    const RunReading before = ReadRunRecords(was.datPath, was.unitNumber, was.code, excel);
    const RunReading after = ReadRunRecords(now.datPath, now.unitNumber, now.code, excel);
    for (const RunReading* reading : {&before, &after}) {
        if (reading->failure != RunFailure::None) {
            CurrentPlatform().ShowMessage(this, reading->message, GBK("提示"));
            return;
        }
    }
    CCompareDialog dialog(this);
    dialog.SetComparison(before, after, was.datPath);
    dialog.exec();
}

}  // namespace tolvane
