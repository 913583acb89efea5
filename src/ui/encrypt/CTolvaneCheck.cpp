#include "ui/encrypt/CTolvaneCheck.h"

#include <algorithm>
#include <climits>
#include <optional>

#include <QButtonGroup>
#include <QHeaderView>
#include <QProgressDialog>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTimer>

#include "file/PathText.h"
#include "ledger/EncryptionLedger.h"
#include "output/EncryptPayroll.h"
#include "output/ErrorList.h"
#include "output/FormLayout.h"
#include "output/OutputFileName.h"
#include "output/OutputProblem.h"
#include "payroll/MessageLineRecords.h"
#include "payroll/RunValidation.h"
#include "text/GbkConvert.h"
#include "text/GbkLiteral.h"
#include "ui/compare/CompareWithLastRun.h"
#include "ui/encrypt/CheckDetails.h"
#include "ui/encrypt/CheckRecordsModel.h"
#include "ui/encrypt/MarkedTextDelegate.h"
#include "ui/platform/AsyncTask.h"
#include "ui/platform/DesktopSetup.h"
#include "ui/platform/Platform.h"
#include "ui/platform/QtText.h"
#include "ui/platform/WindowPlacement.h"
#include "ui/print/FormPrint.h"
#include "ui/shell/AppValues.h"
#include "ui/shell/LedgerPlace.h"
#include "ui/shell/RememberedFolders.h"
#include "ui_CTolvaneCheck.h"
#include "workbook/ReadProgress.h"

namespace tolvane {

namespace {

// The prefix file the program read at start-up, one of the run's inputs.
std::string BankFilePath()
{
    return ApplicationValues().g_workDir + "/bank.dat";
}

std::vector<RunInput> RunInputsOf(const ValidationState& state)
{
    return {{state.m_srcPath, SourceRole()}, {BankFilePath(), BankFileRole()}};
}

QString CountedLabel(const char* label, int64_t count)
{
    return QStringLiteral("%1（%2）").arg(QString::fromUtf8(label)).arg(count);
}

// Where an error list is proposed when no folder is remembered: the source's
// folder, or none (a bare file name) for a source named without one or in the root.
std::string ProposalFolder(const std::string& sourcePath)
{
    std::string folder = sourcePath.substr(0, sourcePath.size() - FileNamePart(sourcePath).size());
    if (!folder.empty() && IsPathSeparator(folder.back()))
        folder.pop_back();
    return folder;
}

bool EndsWithCaseless(const std::string& text, const char* suffix)
{
    return QString::fromStdString(text).endsWith(QString::fromLatin1(suffix), Qt::CaseInsensitive);
}

}  // namespace

CTolvaneCheck::CTolvaneCheck(QWidget* parent) : QDialog(parent), m_ui(std::make_unique<Ui::CTolvaneCheck>())
{
    m_ui->setupUi(this);
    m_details = new CheckDetails(this);
    m_ui->mainLayout->insertWidget(1, m_details);
    connect(m_details, &CheckDetails::EncodingChosen, this, &CTolvaneCheck::OnEncodingChosen);
    // An enlarged window gives its room to the message area and the table.
    m_ui->fieldsLayout->setRowStretch(2, 1);
    m_ui->mainLayout->setStretch(0, 1);
    m_ui->recordsLayout->setStretch(m_ui->recordsLayout->indexOf(m_ui->recordsView), 1);
    m_ui->contentSplitter->setStretchFactor(0, 2);
    m_ui->contentSplitter->setStretchFactor(1, 3);
    PreferRoomyWindow(*this);
    SetTabOrder({m_ui->unitNoEdit, m_ui->totalEdit, m_ui->recordCountEdit, m_ui->messageEdit, m_ui->allButton,
        m_ui->errorsButton, m_ui->warningsButton, m_ui->exportButton, m_ui->recordsView,
        m_details->findChild<QWidget*>(QStringLiteral("copyCodeButton")),
        m_details->findChild<QWidget*>(QStringLiteral("openFolderButton")), m_ui->compareButton,
        m_ui->printButton, m_ui->encryptButton, m_ui->cancelButton});
    m_model = new CheckRecordsModel(this);
    QTableView* view = m_ui->recordsView;
    view->setModel(m_model);
    view->setItemDelegate(new MarkedTextDelegate(view));
    view->verticalHeader()->hide();
    // Rows of one height: the view then never measures a million of them.
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 6);
    view->horizontalHeader()->setStretchLastSection(true);
    const int digit = view->fontMetrics().horizontalAdvance(QLatin1Char('0'));
    const int widths[] = {digit * 7, digit * 7, digit * 22, digit * 10, digit * 11};
    for (int column = 0; column < static_cast<int>(std::size(widths)); ++column)
        view->setColumnWidth(column, widths[column]);

    auto* filters = new QButtonGroup(this);
    filters->addButton(m_ui->allButton);
    filters->addButton(m_ui->errorsButton);
    filters->addButton(m_ui->warningsButton);
    connect(m_ui->allButton, &QPushButton::clicked, this, [this] { ShowFilter(RecordFilter::All); });
    connect(m_ui->errorsButton, &QPushButton::clicked, this, [this] { ShowFilter(RecordFilter::Errors); });
    connect(
        m_ui->warningsButton, &QPushButton::clicked, this, [this] { ShowFilter(RecordFilter::Warnings); });
    connect(m_ui->exportButton, &QPushButton::clicked, this, &CTolvaneCheck::OnExportErrors);
    connect(
        m_ui->messageEdit, &QPlainTextEdit::cursorPositionChanged, this, &CTolvaneCheck::OnMessageLineChosen);
    connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
        &CTolvaneCheck::OnRecordChosen);

    connect(m_ui->encryptButton, &QPushButton::clicked, this, &CTolvaneCheck::OnEncrypt);
    connect(m_ui->cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_ui->compareButton, &QPushButton::clicked, this, &CTolvaneCheck::OnCompare);
    connect(m_ui->printButton, &QPushButton::clicked, this, &CTolvaneCheck::OnPrintForm);
    m_ui->printButton->hide();
}

CTolvaneCheck::~CTolvaneCheck() = default;

Text CTolvaneCheck::RunValidation()
{
    const AppValues& app = ApplicationValues();
    Text message = tolvane::RunValidation(m_state, app.g_excelSetting, app.g_ownBankPrefixes);
    if (!message.empty())
        CurrentPlatform().ShowMessage(this, ValidationMessageBoxText(m_state, message), GBK("提示"));
    return message;
}

bool CTolvaneCheck::LoadWithProgress(QWidget* over)
{
    // The task reads into this object's results, which nothing on the GUI
    // thread touches until it is done: the screen is not shown yet.
    const ExcelSetting excel = ApplicationValues().g_excelSetting;
    const TextList prefixes = ApplicationValues().g_ownBankPrefixes;
    ReadProgress progress;

    QProgressDialog dialog(QStringLiteral("正在读取数据文件……"), QStringLiteral("取消"), 0, 0, over);
    dialog.setWindowTitle(QStringLiteral("提示"));
    dialog.setWindowModality(Qt::WindowModal);
    dialog.setMinimumDuration(INT_MAX);  // shown below, once the load has taken a moment
    dialog.setAutoReset(false);
    dialog.setAutoClose(false);
    dialog.reset();
    dialog.hide();
    connect(&dialog, &QProgressDialog::canceled, &dialog, [&] {
        progress.cancelled.store(true);
        dialog.setLabelText(QStringLiteral("正在取消……"));
    });
    // The count of rows read, refreshed while the dialog shows.
    const auto showRows = [&] {
        if (!progress.cancelled.load())
            dialog.setLabelText(QStringLiteral("正在读取数据文件……\n已读取%1行").arg(progress.rows.load()));
    };
    QTimer rowsTick;
    connect(&rowsTick, &QTimer::timeout, &dialog, showRows);
    QTimer reveal;
    reveal.setSingleShot(true);
    connect(&reveal, &QTimer::timeout, &dialog, [&] {
        if (progress.cancelled.load())
            return;
        showRows();
        dialog.show();
        rowsTick.start(30);
    });
    reveal.start(s_progressAfterMs);

    const Text message = AsyncTask::RunAndWait([&] {
        ScopedReadProgress scoped(progress);
        return tolvane::RunValidation(m_state, excel, prefixes);
    });
    reveal.stop();
    rowsTick.stop();
    dialog.hide();
    if (progress.cancelled.load())
        return false;
    if (!message.empty())
        CurrentPlatform().ShowMessage(this, ValidationMessageBoxText(m_state, message), GBK("提示"));
    return true;
}

void CTolvaneCheck::showEvent(QShowEvent* event)
{
    // Only the first showing fills the screen: coming back from a minimised
    // window must not enable "执行加密" again after the file was written.
    if (!m_shown) {
        m_shown = true;
        ShowResults();
    }
    QDialog::showEvent(event);
}

void CTolvaneCheck::ShowResults()
{
    m_control = CheckControlTotals(m_state, m_expected);
    ShowMembers();
    m_details->ShowSource(m_state, SourceEncodingName());
    m_details->ShowBankFileMissing(ApplicationValues().g_bankFileMissing);
    ShowRecords();
    m_ui->encryptButton->setEnabled(MayEncrypt());
    // A disabled button tells why, when the rules alone would allow it.
    m_ui->encryptButton->setToolTip(ToQString(ControlRefusal()));
    // Comparing needs records of this run; a source that failed may still have them.
    m_ui->compareButton->setEnabled(!m_state.m_recordText.empty());
}

void CTolvaneCheck::OnEncodingChosen(SourceEncoding encoding)
{
    // A file written stays what this reading gave. A text source of the
    // records allowed reads in a moment, here on the GUI thread, so nothing
    // paints the table while its records change.
    if (m_state.m_fromExcel || m_written)
        return;
    m_state.m_readAs = encoding;
    RunValidation();
    ShowResults();
}

Text CTolvaneCheck::SourceEncodingName() const
{
    // A workbook's cells carry their own characters: there is no file encoding to name.
    if (m_state.m_sourceEncoding == SourceEncoding::Workbook)
        return Text();
    return SourceEncodingLabel(m_state.m_sourceEncoding, m_state.m_encodingUndecided);
}

void CTolvaneCheck::ShowMembers()
{
    m_ui->unitNoEdit->setText(ToQString(m_state.m_unitNo));
    m_ui->totalEdit->setText(ToQString(m_state.m_totalText));
    m_ui->recordCountEdit->setText(QString::number(m_state.m_recordCount));
    // The link from message lines to records waits until the text is in place.
    m_messageLines.clear();
    Text shown = m_state.m_messageText;
    std::vector<int64_t> lines = MessageLineRecords(m_state);
    if (const Text refusal = ControlRefusal(); !refusal.empty()) {
        // Under the verdict, which alone would let the file be encrypted.
        const size_t verdictEnd = shown.find("\r\n");
        shown.insert(verdictEnd == Text::npos ? shown.size() : verdictEnd + 2, refusal + "\r\n");
        lines.insert(lines.begin() + std::min<std::ptrdiff_t>(1, std::ssize(lines)), 0);
    }
    m_ui->messageEdit->setPlainText(ToDisplayText(shown));
    m_messageLines = std::move(lines);
}

Text CTolvaneCheck::ControlRefusal() const
{
    if (!m_state.m_passed || m_control.matches)
        return Text();
    return m_control.message + GBK("，不能加密");
}

void CTolvaneCheck::ShowRecords()
{
    m_figures = CountRead(m_state.m_records);
    m_model->SetState(&m_state);
    m_ui->allButton->setChecked(true);
    m_ui->allButton->setText(CountedLabel("全部", m_figures.records));
    m_ui->errorsButton->setText(CountedLabel("错误", m_figures.errors));
    m_ui->warningsButton->setText(CountedLabel("警告", m_figures.warnings));
    m_ui->exportButton->setEnabled(m_figures.errors + m_figures.warnings > 0);
    // An expected total is compared with every amount read, which the line
    // then names beside the valid ones.
    const std::optional<int64_t> compared =
        m_expected.cents ? std::optional<int64_t>(m_state.m_totalCents) : std::nullopt;
    Text figuresLine = ReadFiguresLine(m_figures, compared);
    if (const Text leftOut = LeftOutLine(m_figures); !leftOut.empty())
        figuresLine += "\n" + leftOut;
    m_ui->readFiguresLabel->setText(ToQString(figuresLine));

    QLabel* control = m_ui->controlTotalsLabel;
    control->setVisible(m_expected.Given());
    control->setText(
        m_control.matches ? QStringLiteral("总笔数、总金额与预期相符") : ToQString(m_control.message));
    control->setStyleSheet(
        m_control.matches ? QStringLiteral("color: #006100;") : QStringLiteral("color: #9C0006;"));
    m_ui->recordMessagesLabel->clear();
}

void CTolvaneCheck::ShowFilter(RecordFilter filter)
{
    m_model->SetFilter(filter);
    QPushButton* button = filter == RecordFilter::Errors ? m_ui->errorsButton
        : filter == RecordFilter::Warnings               ? m_ui->warningsButton
                                                         : m_ui->allButton;
    button->setChecked(true);
    // The table lost its choice with the new rows; so do the marks it made.
    m_ui->recordMessagesLabel->clear();
    m_ui->messageEdit->setExtraSelections({});
}

void CTolvaneCheck::SelectRecord(size_t index)
{
    int row = m_model->RowOf(index);
    if (row < 0) {
        ShowFilter(RecordFilter::All);
        row = m_model->RowOf(index);
    }
    if (row < 0)
        return;
    QTableView* view = m_ui->recordsView;
    view->selectRow(row);
    view->scrollTo(m_model->index(row, 0));
}

void CTolvaneCheck::OnMessageLineChosen()
{
    const int line = m_ui->messageEdit->textCursor().blockNumber();
    if (line < 0 || static_cast<size_t>(line) >= m_messageLines.size())
        return;
    const int64_t record = m_messageLines[static_cast<size_t>(line)];
    if (const std::optional<size_t> index = record > 0 ? m_state.m_records.IndexOf(record) : std::nullopt)
        SelectRecord(*index);
}

void CTolvaneCheck::OnRecordChosen()
{
    const QModelIndex current = m_ui->recordsView->selectionModel()->currentIndex();
    QList<QTextEdit::ExtraSelection> marks;
    if (!current.isValid()) {
        m_ui->recordMessagesLabel->clear();
        m_ui->messageEdit->setExtraSelections(marks);
        return;
    }
    const size_t index = m_model->IndexAt(current.row());
    const int64_t record = m_state.m_records.RecordOf(index);
    QStringList lines = ToDisplayText(m_state.m_records.Messages(index, m_state.m_recordText))
                            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (QString& line : lines)
        line = line.trimmed();
    m_ui->recordMessagesLabel->setText(QStringLiteral("第%1笔：").arg(record) +
        (lines.isEmpty() ? QStringLiteral("正常") : lines.join(QStringLiteral("；"))));

    // Its lines in the message area stand out, where the area lists them.
    const int64_t first = FirstMessageLine(m_messageLines, record);
    if (first >= 0) {
        QTextDocument* document = m_ui->messageEdit->document();
        for (int line = static_cast<int>(first); line < static_cast<int>(m_messageLines.size()) &&
             m_messageLines[static_cast<size_t>(line)] == record;
             ++line) {
            QTextEdit::ExtraSelection mark;
            mark.cursor = QTextCursor(document->findBlockByNumber(line));
            mark.format.setBackground(QColor(0xFF, 0xF2, 0xCC));
            mark.format.setProperty(QTextFormat::FullWidthSelection, true);
            marks.push_back(mark);
        }
        if (!marks.isEmpty())
            m_ui->messageEdit->ensureCursorVisible();
    }
    m_ui->messageEdit->setExtraSelections(marks);
}

void CTolvaneCheck::OnExportErrors()
{
    const std::vector<ErrorListRow> rows = ErrorListRows(m_state);
    if (rows.empty())
        return;
    Platform& platform = CurrentPlatform();
    std::string folder = LastFolder(FolderKind::ErrorList);
    if (folder.empty())
        folder = ProposalFolder(m_state.m_srcPath);
    const std::string proposed =
        (folder.empty() ? std::string() : folder + "/") + ErrorListFileName(m_state.m_srcPath);
    std::optional<std::string> target = platform.SaveFile(
        this, {GBK("导出错误清单"), proposed, GBK("Excel工作簿|*.xlsx|CSV文件（UTF-8）|*.csv|")});
    if (!target)
        return;
    if (!EndsWithCaseless(*target, ".xlsx") && !EndsWithCaseless(*target, ".csv"))
        *target += ".xlsx";
    RememberFolderOf(FolderKind::ErrorList, *target);
    if (const Text refused = RefusedOutputText(GBK("错误清单"), *target, RunInputsOf(m_state), GBK("文件名"));
        !refused.empty()) {
        platform.ShowMessage(this, refused, GBK("提示"));
        return;
    }
    const ErrorListTitle title {
        m_state.m_srcPath, ApplicationValues().g_unitName, m_state.m_unitNo, platform.Now()};
    if (const Result<void> written = WriteErrorList(*target, title, rows); !written) {
        Text problem = ErrorListProblemText(*target, written.error());
        if (problem.empty())
            problem = GBK("错误清单导出失败：") + Utf8ToGbk(*target) + "\r\n" +
                Utf8ToGbk(written.error().Describe());
        platform.ShowMessage(this, problem, GBK("提示"));
        return;
    }
    platform.ShowMessage(this, GBK("错误清单已导出：") + Utf8ToGbk(*target), GBK("提示"));
}

void CTolvaneCheck::OnEncrypt()
{
    // The button is disabled for a failed check and after one encryption;
    // the guard keeps a stray activation from writing anything.
    if (!MayEncrypt() || !m_ui->encryptButton->isEnabled())
        return;

    Platform& platform = CurrentPlatform();
    // After "重置" no path is left to write to; the write would fail with an
    // empty name, so the clerk is sent back to choose the folder first.
    if (m_state.m_outPath.empty()) {
        platform.ShowMessage(
            this, GBK("未选择加密后数据文件的保存目录，请返回加密窗口按“保存”选择目录。"), GBK("提示"));
        return;
    }
    // One clock reading dates the files and the ledger's record of them. The
    // ledger is asked before anything is written; one that cannot be used
    // only says so, after what the encryption had to say.
    const LocalClock clock = platform.Now();
    const Text& unitName = ApplicationValues().g_unitName;
    EncryptionLedger ledger(DesktopLedgerPath(), m_state, unitName, clock);
    const auto tellLedger = [&] {
        if (const Text notes = ledger.TakeNotes(); !notes.empty())
            platform.ShowMessage(this, notes, GBK("提示"));
    };
    if (ledger.Match()) {
        if (!platform.AskToGoOn(this, ledger.RepeatQuestionText(), GBK("提示"))) {
            tellLedger();
            return;
        }
        ledger.ConfirmRepeat();
    }
    const EncryptOutcome outcome = EncryptPayroll(m_state, unitName, clock, BankFilePath());
    if (!outcome.written) {
        // Nothing is on disk, so there is no code to hand to the bank; the
        // user may free the folder and press "执行加密" again.
        platform.ShowMessage(this, outcome.error, GBK("提示"));
        tellLedger();
        return;
    }
    ledger.Record(outcome);

    ApplicationValues().g_lastWrittenFile = outcome.datPath;
    m_written = true;
    platform.ShowMessage(this, GBK("加密成功！\r\n验证码为：") + outcome.code, GBK("提示"));
    tellLedger();
    m_state.m_messageText += GBK("\r\n验证码为：") + outcome.code;
    m_ui->cancelButton->setText(QStringLiteral("返回"));
    m_ui->encryptButton->setEnabled(false);
    ShowMembers();
    m_details->ShowWritten(outcome.code, outcome.datPath, outcome.formPath);
    // The code is the last line; bring it into view.
    QScrollBar* scroll = m_ui->messageEdit->verticalScrollBar();
    scroll->setValue(scroll->maximum());

    if (!outcome.formWritten) {
        platform.ShowMessage(this, outcome.error, GBK("提示"));
        return;
    }
    m_formText = outcome.formText;
    m_ui->printButton->show();
}

void CTolvaneCheck::OnCompare()
{
    CompareWithLastRun(this, m_state);
}

void CTolvaneCheck::OnPrintForm()
{
    if (m_formText.empty())
        return;
    const FormLayout layout = LayOutForm(m_formText);
    CurrentPlatform().PreviewPrint(this, GBK("柜台代发业务申请单"),
        FormPdfPathFor(ApplicationValues().g_lastWrittenFile),
        [&layout](QPagedPaintDevice& device) { PaintForm(device, layout); });
}

}  // namespace tolvane
