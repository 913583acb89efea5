#include "ui/compare/CompareWithLastRun.h"

#include "text/GbkLiteral.h"
#include "ui/compare/CCompareDialog.h"
#include "ui/platform/Platform.h"
#include "ui/shell/AppValues.h"
#include "ui/shell/RememberedFolders.h"
#include "verify/compare/RunRecords.h"

namespace tolvane {

void CompareWithLastRun(QWidget* owner, const ValidationState& current)
{
    Platform& platform = CurrentPlatform();
    // Kept apart from the output folder, which the clerk may move month by
    // month; until a file has been chosen, last month's likely lies there.
    std::string folder = LastFolder(FolderKind::Previous);
    if (folder.empty())
        folder = current.m_outDir;
    const auto previous =
        platform.OpenFile(owner, {GBK("上期文件|*.DAT;*.txt;*.xls;*.xlsx|所有文件|*.*|"), folder});
    if (!previous)
        return;
    RememberFolderOf(FolderKind::Previous, *previous);

    const ExcelSetting& excel = ApplicationValues().g_excelSetting;
    RunReading reading;
    if (IsEncryptedFileName(*previous)) {
        // An encrypted file opens only with its code; its unit number is this
        // run's. A mistyped code is asked for again rather than ending here.
        while (true) {
            const auto typed = platform.AskText(owner, GBK("与上期对比"), GBK("上期加密文件验证码："));
            if (!typed)
                return;
            reading = ReadRunRecords(*previous, current.m_unitNo, *typed, excel);
            if (!MayRetryWithAnotherCode(reading))
                break;
            platform.ShowMessage(owner, reading.message, GBK("提示"));
        }
    } else {
        reading = ReadRunRecords(*previous, current.m_unitNo, Text(), excel);
    }
    if (reading.failure != RunFailure::None) {
        platform.ShowMessage(owner, reading.message, GBK("提示"));
        return;
    }
    CCompareDialog dialog(owner);
    dialog.SetComparison(reading, RunReadingOf(current), *previous);
    dialog.exec();
}

}  // namespace tolvane
