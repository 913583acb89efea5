#include <functional>

#include <QApplication>
#include <QMessageBox>

#include "ShellFixture.h"
#include "text/GbkLiteral.h"
#include "ui/compare/CCompareDialog.h"
#include "ui/encrypt/CExcelSetting.h"
#include "ui/encrypt/CTolvaneCheck.h"
#include "ui/encrypt/CTolvaneDlg.h"
#include "ui/history/CHistoryDlg.h"
#include "ui/picture/CPictureEx.h"
#include "ui/platform/QtDialogs.h"
#include "ui/records/CRecordsDialog.h"
#include "ui/shell/CAboutDlg.h"
#include "ui/shell/CFileMain.h"
#include "ui/shell/CNotify.h"
#include "ui/shell/CTolvaneLogin.h"
#include "ui/verify/CFileVerify.h"

namespace tolvane {
namespace {

using ScreenSizes = ShellTest;

// The room a window's own area has on a clerk's screen, in Qt's pixels: a
// taskbar of 40 pixels and a window frame (title bar and borders) left out.
QSize Room(QSize screen, double scale)
{
    return {
        static_cast<int>(screen.width() / scale) - 8, static_cast<int>(screen.height() / scale) - 40 - 32};
}

struct Screen {
    const char* name;
    std::function<std::unique_ptr<QDialog>()> make;
};

template <class Dialog> std::function<std::unique_ptr<QDialog>()> Make()
{
    return [] { return std::make_unique<Dialog>(); };
}

std::unique_ptr<QDialog> EncryptedCheck()
{
    auto check = std::make_unique<CTolvaneCheck>();
    ValidationState& state = check->State();
    state.m_unitNo = "123461234";
    state.m_srcPath = "/home/clerk/payroll/2024-06/payroll.txt";
    state.m_outDir = "/home/clerk/payroll/2024-06/";
    state.m_outName = "I00001234ZIRA050320240907.DAT";
    state.m_outPath = state.m_outDir + state.m_outName;
    state.m_valid = state.m_passed = true;
    state.m_recordCount = 2;
    state.m_messageText = GBK("验证通过！\r\n");
    // What the screen shows once the file is written: the code and the two files.
    check->findChild<QWidget*>(QStringLiteral("writtenPanel"))->show();
    return check;
}

std::unique_ptr<QDialog> Records()
{
    auto records = std::make_unique<CRecordsDialog>();
    records->SetSummary({{GBK("代发业务单位编号："), "123461234"}, {GBK("总笔数："), "2"},
        {GBK("总金额："), "3.50"}, {GBK("加密日期："), "05032024"}, {GBK("加密文件验证码："), "41700"}});
    return records;
}

std::vector<Screen> Screens()
{
    static ExcelSetting setting;
    return {
        {"menu", Make<CFileMain>()},
        {"notice", Make<CNotify>()},
        {"about", Make<CAboutDlg>()},
        {"encryption", Make<CTolvaneDlg>()},
        {"check", Make<CTolvaneCheck>()},
        {"check after encryption", EncryptedCheck},
        {"verification", Make<CFileVerify>()},
        {"workbook columns", [] { return std::make_unique<CExcelSetting>(setting); }},
        {"records", Records},
        {"compare", Make<CCompareDialog>()},
        {"history", Make<CHistoryDlg>()},
        {"repeat question",
            [] {
                std::unique_ptr<QMessageBox> box = MakeQuestionBox(nullptr,
                    GBK("本单位已于2027年1月3日16:32加密过内容相同的代发文件 I00001234ZIRA030120271632.DAT，"
                        "再次提交将重复发放工资。确定要再次加密吗？"),
                    GBK("提示"));
                return std::unique_ptr<QDialog>(box.release());
            }},
        {"message box",
            [] {
                std::unique_ptr<QMessageBox> box = MakeMessageBox(nullptr,
                    GBK("无法写入文件：/home/clerk/payroll/2024-06/I00001234ZIRA050320240907.DAT"),
                    GBK("提示"));
                return std::unique_ptr<QDialog>(box.release());
            }},
    };
}

// Every screen's least size fits a 1024x768 screen at 100 % and a 1366x768
// one at 150 %, so every button can be reached on both.
TEST_F(ScreenSizes, EveryScreenFitsSmallScreens)
{
    for (const auto& [screen, scale] :
        {std::pair {QSize(1024, 768), 1.0}, std::pair {QSize(1366, 768), 1.5}}) {
        const QSize room = Room(screen, scale);
        for (const Screen& each : Screens()) {
            auto dialog = each.make();
            dialog->show();
            QApplication::processEvents();
            const QSize least = dialog->minimumSizeHint().expandedTo(dialog->minimumSize());
            EXPECT_LE(least.width(), room.width()) << each.name << " at " << scale;
            EXPECT_LE(least.height(), room.height()) << each.name << " at " << scale;
        }
        // The entry screen has a fixed size: its banner shrinks to the room.
        CTolvaneLogin entry;
        entry.FitBannerTo(room.height());
        EXPECT_LE(entry.sizeHint().height(), room.height()) << "entry at " << scale;
        EXPECT_LE(entry.sizeHint().width(), room.width()) << "entry at " << scale;
    }
}

// A roomy screen's banner keeps its full size; a tiny room leaves it at its
// least, never at nothing.
TEST_F(ScreenSizes, BannerShrinksOnlyAsFarAsNeeded)
{
    CTolvaneLogin entry;
    entry.FitBannerTo(2000);
    EXPECT_EQ(entry.Banner().minimumSize(), QSize(420, 420));
    entry.FitBannerTo(100);
    EXPECT_GT(entry.Banner().minimumHeight(), 100);
    EXPECT_LT(entry.Banner().minimumHeight(), 420);
}

// A message box with a short text is still wide enough for its caption, and
// one without a caption of its own carries the program's name.
TEST_F(ScreenSizes, MessageBoxesLeaveRoomForTheirCaption)
{
    for (const Text& caption : {GBK("提示"), Text()}) {
        std::unique_ptr<QMessageBox> box = MakeMessageBox(nullptr, GBK("验证失败"), caption);
        box->show();
        QApplication::processEvents();
        const QFontMetrics metrics(box->font());
        EXPECT_GE(box->width(), metrics.horizontalAdvance(box->windowTitle()) + 8 * metrics.height() / 2)
            << box->windowTitle().toStdString();
        EXPECT_GE(box->width(), 180);
    }
}

}  // namespace
}  // namespace tolvane
