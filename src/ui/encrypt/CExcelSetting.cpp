#include "ui/encrypt/CExcelSetting.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

#include "ui/platform/Platform.h"
#include "ui/platform/QtText.h"
#include "ui_CExcelSetting.h"

namespace tolvane {

CExcelSetting::CExcelSetting(ExcelSetting& setting, QWidget* parent)
    : QDialog(parent), m_setting(setting), m_ui(std::make_unique<Ui::CExcelSetting>())
{
    m_ui->setupUi(this);

    // Column fields take digits only; whether the number is in range is
    // decided when "确定" is pressed, so the user gets a message, not silence.
    auto* digitsOnly = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this);
    for (QLineEdit* field : {m_ui->accountColEdit, m_ui->nameColEdit, m_ui->amountColEdit})
        field->setValidator(digitsOnly);

    // The field stays a field: a sheet can be named before its workbook is
    // known. Its line edit keeps the name the field has always had.
    m_ui->sheetNameCombo->lineEdit()->setObjectName(QStringLiteral("sheetNameEdit"));
    m_ui->sheetNameCombo->setEditText(ToQString(m_setting.m_sheetName));
    m_ui->accountColEdit->setText(QString::number(m_setting.m_accountCol));
    m_ui->nameColEdit->setText(QString::number(m_setting.m_nameCol));
    m_ui->amountColEdit->setText(QString::number(m_setting.m_amountCol));

    connect(m_ui->okButton, &QPushButton::clicked, this, &CExcelSetting::OnOK);
}

CExcelSetting::~CExcelSetting() = default;

void CExcelSetting::OfferSheets(const TextList& names)
{
    // Offering the list must not replace what the field holds.
    const QString typed = m_ui->sheetNameCombo->currentText();
    m_ui->sheetNameCombo->clear();
    for (const Text& name : names)
        m_ui->sheetNameCombo->addItem(ToQString(name));
    m_ui->sheetNameCombo->setEditText(typed);
}

void CExcelSetting::OnOK()
{
    const ExcelSettingInput input {
        m_ui->accountColEdit->text().toStdString(),
        m_ui->nameColEdit->text().toStdString(),
        m_ui->amountColEdit->text().toStdString(),
        FromQString(m_ui->sheetNameCombo->currentText()),
    };
    const auto problem = ApplyExcelSettingInput(m_setting, input);
    if (!problem) {
        accept();
        return;
    }

    // An empty caption makes the message box carry the application's name.
    CurrentPlatform().ShowMessage(this, problem->message, Text());
    QLineEdit* field = m_ui->accountColEdit;
    if (problem->field == ExcelSettingField::NameCol)
        field = m_ui->nameColEdit;
    else if (problem->field == ExcelSettingField::AmountCol)
        field = m_ui->amountColEdit;
    field->setFocus(Qt::OtherFocusReason);
    field->selectAll();
}

}  // namespace tolvane
