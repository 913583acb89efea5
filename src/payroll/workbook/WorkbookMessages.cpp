#include <algorithm>
#include <string>

#include "payroll/workbook/WorkbookLoad.h"
#include "text/GbkLiteral.h"

namespace tolvane {

Text WorkbookFailureMessage(WorkbookFailure failure, const Text& sheetName)
{
    switch (failure) {
    case WorkbookFailure::None:
        return {};
    case WorkbookFailure::NoReader:
        return GBK("Excel未安装或者非正常安装，请重新安装后重试!");
    case WorkbookFailure::CannotOpen:
        return GBK("无法打开Excel文件，请确认文件存在并且没有被其他程序占用!");
    case WorkbookFailure::NotAWorkbook:
        return GBK("所选文件不是Excel工作簿，请选择正确的文件后重试!");
    case WorkbookFailure::Damaged:
        return GBK("Excel文件已损坏，无法读取，请修复或重新保存后重试!");
    case WorkbookFailure::PasswordProtected:
        return GBK("Excel文件设置了密码保护，请取消密码后重试!");
    case WorkbookFailure::TooLarge:
        return GBK("Excel文件内容过大，超出可处理的范围，请检查文件后重试!");
    case WorkbookFailure::TooOld:
        return GBK("Excel文件格式过旧，无法读取，请用Excel另存为.xls或.xlsx格式后重试!");
    case WorkbookFailure::UnknownCodePage:
        return GBK("Excel文件使用的文字编码无法识别，请用Excel另存为.xlsx格式后重试！");
    case WorkbookFailure::NoSuchSheet:
        return GBK("Excel文件中没有名为[") + sheetName + GBK("]的工作表，请检查Excel设置中的工作表名!");
    }
    return {};
}

Text SheetListText(const TextList& sheetNames)
{
    if (sheetNames.empty())
        return {};
    // A workbook may hold hundreds of sheets; a message box shows a screenful.
    Text line = GBK("本工作簿中的工作表：");
    const size_t listed = std::min(sheetNames.size(), kMaxListedSheets);
    for (size_t i = 0; i < listed; ++i) {
        if (i > 0)
            line += GBK("、");
        line += sheetNames[i];
    }
    if (listed < sheetNames.size())
        line += GBK("……（共") + std::to_string(sheetNames.size()) + GBK("个）");
    return line;
}

}  // namespace tolvane
