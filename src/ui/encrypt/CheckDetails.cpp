#include "ui/encrypt/CheckDetails.h"

#include <filesystem>

#include <QApplication>
#include <QClipboard>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/SettingsFiles.h"
#include "payroll/ValidationState.h"
#include "text/GbkLiteral.h"
#include "ui/platform/Platform.h"
#include "ui/platform/QtText.h"

namespace tolvane {

namespace {

QLabel* SelectableLabel(QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    label->setWordWrap(true);
    return label;
}

QLabel* Caption(const Text& gbk, QWidget* parent)
{
    auto* label = new QLabel(ToQString(gbk), parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignTop);
    return label;
}

}  // namespace

CheckDetails::CheckDetails(QWidget* parent)
    : QWidget(parent), m_source(SelectableLabel(this)), m_encodingCaption(nullptr), m_banksCaption(nullptr),
      m_encoding(SelectableLabel(this)), m_banks(SelectableLabel(this)), m_bankNotice(SelectableLabel(this)),
      m_written(new QWidget(this)), m_code(SelectableLabel(m_written)), m_datPath(SelectableLabel(m_written)),
      m_formPath(SelectableLabel(m_written)), m_copy(new QPushButton(ToQString(GBK("复制")), m_written)),
      m_openFolder(new QPushButton(ToQString(GBK("打开所在文件夹")), m_written)),
      m_chooseEncoding(new QPushButton(this)), m_encodings(new QMenu(m_chooseEncoding))
{
    setObjectName(QStringLiteral("checkDetails"));
    m_source->setObjectName(QStringLiteral("sourceLabel"));
    m_encoding->setObjectName(QStringLiteral("encodingLabel"));
    m_banks->setObjectName(QStringLiteral("banksLabel"));
    m_bankNotice->setObjectName(QStringLiteral("bankNoticeLabel"));
    m_bankNotice->setText(ToQString(BankFileMissingText()));
    m_bankNotice->setStyleSheet(QStringLiteral("color: #9C0006;"));
    m_bankNotice->hide();
    m_written->setObjectName(QStringLiteral("writtenPanel"));
    m_code->setObjectName(QStringLiteral("codeLabel"));
    m_datPath->setObjectName(QStringLiteral("datPathLabel"));
    m_formPath->setObjectName(QStringLiteral("formPathLabel"));
    m_copy->setObjectName(QStringLiteral("copyCodeButton"));
    m_openFolder->setObjectName(QStringLiteral("openFolderButton"));
    m_chooseEncoding->setObjectName(QStringLiteral("chooseEncodingButton"));

    m_chooseEncoding->setText(ToQString(GBK("改选编码")));
    m_chooseEncoding->setMenu(m_encodings);
    for (const SourceEncoding encoding :
        {SourceEncoding::Gbk, SourceEncoding::Utf8, SourceEncoding::Utf16Le, SourceEncoding::Utf16Be}) {
        QAction* action = m_encodings->addAction(QString::fromLatin1(SourceEncodingName(encoding)));
        action->setCheckable(true);
        action->setData(static_cast<int>(encoding));
        connect(action, &QAction::triggered, this, [this, encoding] { emit EncodingChosen(encoding); });
    }

    QFont large = m_code->font();
    large.setPointSizeF(large.pointSizeF() * 1.8);
    large.setBold(true);
    m_code->setFont(large);
    m_code->setWordWrap(false);

    // Five lines at most, so that on a small or scaled screen the table
    // above keeps its rows: the split shares the encoding's line, the
    // folder button the code's.
    auto* sourceGrid = new QGridLayout;
    sourceGrid->setContentsMargins(0, 0, 0, 0);
    sourceGrid->addWidget(Caption(GBK("数据文件："), this), 0, 0);
    sourceGrid->addWidget(m_source, 0, 1);
    m_encodingCaption = Caption(GBK("文件编码："), this);
    sourceGrid->addWidget(m_encodingCaption, 1, 0, Qt::AlignRight | Qt::AlignVCenter);
    m_banksCaption = Caption(GBK("笔数分布："), this);
    m_banksCaption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* encodingRow = new QHBoxLayout;
    encodingRow->addWidget(m_encoding);
    encodingRow->addWidget(m_chooseEncoding);
    encodingRow->addSpacing(24);
    encodingRow->addWidget(m_banksCaption);
    encodingRow->addWidget(m_banks);
    encodingRow->addStretch(1);
    sourceGrid->addLayout(encodingRow, 1, 1);
    sourceGrid->addWidget(m_bankNotice, 2, 1);
    sourceGrid->setColumnStretch(1, 1);

    auto* codeRow = new QHBoxLayout;
    codeRow->addWidget(m_code);
    codeRow->addWidget(m_copy);
    codeRow->addWidget(m_openFolder);
    codeRow->addStretch(1);
    auto* writtenGrid = new QGridLayout(m_written);
    writtenGrid->setContentsMargins(0, 0, 0, 0);
    writtenGrid->addWidget(Caption(GBK("验证码："), m_written), 0, 0, Qt::AlignRight | Qt::AlignVCenter);
    writtenGrid->addLayout(codeRow, 0, 1);
    writtenGrid->addWidget(Caption(GBK("加密文件："), m_written), 1, 0);
    writtenGrid->addWidget(m_datPath, 1, 1);
    writtenGrid->addWidget(Caption(GBK("申请单："), m_written), 2, 0);
    writtenGrid->addWidget(m_formPath, 2, 1);
    writtenGrid->setColumnStretch(1, 1);
    m_written->hide();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(sourceGrid);
    layout->addWidget(m_written);

    connect(m_copy, &QPushButton::clicked, this, &CheckDetails::OnCopyCode);
    connect(m_openFolder, &QPushButton::clicked, this, &CheckDetails::OnOpenFolder);
}

void CheckDetails::ShowSource(const ValidationState& check, const Text& encoding)
{
    m_source->setText(check.m_srcPath.empty() ? ToQString(GBK("（未选择）")) : ShownPath(check.m_srcPath));
    m_encoding->setText(ToQString(encoding));
    const bool hasEncoding = !encoding.empty();
    m_encoding->setVisible(hasEncoding);
    m_encodingCaption->setVisible(hasEncoding);
    m_chooseEncoding->setVisible(hasEncoding);
    // The encoding read in is ticked; UTF-8 with or without its mark alike.
    const SourceEncoding read =
        check.m_sourceEncoding == SourceEncoding::Utf8WithBom ? SourceEncoding::Utf8 : check.m_sourceEncoding;
    for (QAction* action : m_encodings->actions())
        action->setChecked(action->data().toInt() == static_cast<int>(read));

    // The split is meaningful only for records that passed every rule.
    const bool passed = check.m_passed;
    m_banks->setText(passed ? ToQString(GBK("本行 ") + std::to_string(check.m_ownBankCount) +
                                  GBK(" 笔，他行 ") + std::to_string(check.m_otherBankCount) + GBK(" 笔"))
                            : QString());
    m_banks->setVisible(passed);
    m_banksCaption->setVisible(passed);
}

void CheckDetails::ShowBankFileMissing(bool missing)
{
    m_bankNotice->setVisible(missing);
}

void CheckDetails::ShowWritten(const Text& code, const std::string& datPath, const std::string& formPath)
{
    m_code->setText(ToQString(code));
    m_datPath->setText(ShownPath(datPath));
    m_formPath->setText(ShownPath(formPath));
    m_folder = std::filesystem::path(datPath).parent_path().string();
    m_written->show();
    // The file written came from this reading of the source.
    m_chooseEncoding->setEnabled(false);
}

void CheckDetails::OnCopyCode()
{
    QApplication::clipboard()->setText(m_code->text());
}

void CheckDetails::OnOpenFolder()
{
    Platform& platform = CurrentPlatform();
    if (!platform.OpenWithDesktop(m_folder))
        platform.ShowPathMessage(this, GBK("未能打开所在文件夹，请自行打开："), m_folder, GBK("提示"));
}

}  // namespace tolvane
