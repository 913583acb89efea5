#pragma once

#include <memory>

#include <QDialog>

#include "payroll/ExcelSetting.h"

namespace Ui {
class CExcelSetting;
}

namespace tolvane {

// "Excel设置": asks which sheet and which columns of a workbook hold the
// payroll. Works directly on the setting it is given (the application's
// g_excelSetting), so values stored by "确定" hold for the rest of the run.
class CExcelSetting : public QDialog {
    Q_OBJECT

public:
    explicit CExcelSetting(ExcelSetting& setting, QWidget* parent = nullptr);
    ~CExcelSetting() override;

    // The sheets of the chosen workbook (GBK, workbook order), to pick from.
    void OfferSheets(const TextList& names);

private:
    void OnOK();

    ExcelSetting& m_setting;
    std::unique_ptr<Ui::CExcelSetting> m_ui;
};

}  // namespace tolvane
