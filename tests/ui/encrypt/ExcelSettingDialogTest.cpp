#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "support/ModalScript.h"
#include "support/TempFolder.h"
#include "support/Widgets.h"
#include "text/GbkLiteral.h"
#include "ui/encrypt/CExcelSetting.h"
#include "ui/platform/QtText.h"
#include "ui/platform/ScriptedPlatform.h"

namespace tolvane {
namespace {

class ExcelSettingDialogTest : public test::WidgetTest {
protected:
    struct Fields {
        QLineEdit* sheet;
        QLineEdit* account;
        QLineEdit* name;
        QLineEdit* amount;
    };

    static Fields FieldsOf(CExcelSetting& dialog)
    {
        return {test::Child<QLineEdit>(dialog, "sheetNameEdit"),
            test::Child<QLineEdit>(dialog, "accountColEdit"), test::Child<QLineEdit>(dialog, "nameColEdit"),
            test::Child<QLineEdit>(dialog, "amountColEdit")};
    }

    ScriptedPlatform platform;
    ScopedPlatform scoped {platform};
};

// The workbook's sheets are offered to pick from; the field stays editable
// and keeps the name it holds until the clerk picks or types another.
TEST_F(ExcelSettingDialogTest, OffersTheWorkbooksSheetsInAnEditableField)
{
    ExcelSetting setting;
    CExcelSetting dialog(setting);
    dialog.OfferSheets({GBK("工资表"), "Sheet2"});
    auto* combo = test::Child<QComboBox>(dialog, "sheetNameCombo");
    ASSERT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->itemText(0), QStringLiteral("工资表"));
    EXPECT_TRUE(combo->isEditable());
    EXPECT_EQ(FieldsOf(dialog).sheet->text(), QStringLiteral("Sheet1"));

    combo->setCurrentIndex(0);
    test::Child<QPushButton>(dialog, "okButton")->click();
    EXPECT_EQ(setting.m_sheetName, GBK("工资表"));

    // A name typed over the list is taken as typed.
    CExcelSetting again(setting);
    again.OfferSheets({"Sheet2"});
    QLineEdit* sheet = FieldsOf(again).sheet;
    sheet->setText(QStringLiteral("六月"));
    test::Child<QPushButton>(again, "okButton")->click();
    EXPECT_EQ(setting.m_sheetName, GBK("六月"));
}

TEST_F(ExcelSettingDialogTest, OpensWithTheCurrentValues)
{
    ExcelSetting setting;
    CExcelSetting dialog(setting);
    const Fields fields = FieldsOf(dialog);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Excel设置"));
    EXPECT_EQ(fields.sheet->text(), QStringLiteral("Sheet1"));
    EXPECT_EQ(fields.account->text(), QStringLiteral("1"));
    EXPECT_EQ(fields.name->text(), QStringLiteral("2"));
    EXPECT_EQ(fields.amount->text(), QStringLiteral("3"));
    auto* ok = test::Child<QPushButton>(dialog, "okButton");
    EXPECT_EQ(ok->text(), QStringLiteral("确定"));
    EXPECT_TRUE(ok->isDefault());
    // Closing is the only way to cancel: the screen has a single button.
    EXPECT_EQ(dialog.findChildren<QPushButton*>().size(), 1);

    setting = {4, 5, 6, GBK("工资表")};
    CExcelSetting again(setting);
    EXPECT_EQ(FieldsOf(again).sheet->text(), QStringLiteral("工资表"));
    EXPECT_EQ(FieldsOf(again).amount->text(), QStringLiteral("6"));
}

TEST_F(ExcelSettingDialogTest, ColumnFieldsTakeDigitsOnly)
{
    ExcelSetting setting;
    CExcelSetting dialog(setting);
    dialog.show();
    QLineEdit* account = FieldsOf(dialog).account;
    account->clear();
    QTest::keyClicks(account, QStringLiteral("a1b-2 "));
    EXPECT_EQ(account->text(), QStringLiteral("12"));
}

TEST_F(ExcelSettingDialogTest, OkChecksTheFieldsInOrderAndStopsAtTheFirstBadOne)
{
    const std::string range = "请输入一个 1 至 255 之间的整数。";
    const std::string integer = "请输入一个整数。";
    struct Case {
        const char* account;
        const char* name;
        const char* amount;
        const char* sheet;
        std::string message;  // empty: accepted
        const char* focused;
        ExcelSetting stored;
    };
    const Case cases[] = {
        {"7", "8", "9", "工资", "", nullptr, {7, 8, 9, GBK("工资")}},
        {"1", "255", "3", "", "", nullptr, {1, 255, 3, ""}},
        {"0", "8", "9", "X", range, "accountColEdit", {1, 2, 3, "Sheet1"}},
        {"7", "256", "9", "X", range, "nameColEdit", {7, 2, 3, "Sheet1"}},
        {"7", "8", "", "X", integer, "amountColEdit", {7, 8, 3, "Sheet1"}},
        {"x", "8", "9", "X", integer, "accountColEdit", {1, 2, 3, "Sheet1"}},
        // Two bad fields: only the first is reported.
        {"7", "0", "", "X", range, "nameColEdit", {7, 2, 3, "Sheet1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.account) + "/" + c.name + "/" + c.amount + "/" + c.sheet);
        platform.messages.clear();
        ExcelSetting setting;
        CExcelSetting dialog(setting);
        dialog.show();
        const Fields fields = FieldsOf(dialog);
        // setText bypasses the digits-only filter, as pasted text might.
        fields.account->setText(QString::fromUtf8(c.account));
        fields.name->setText(QString::fromUtf8(c.name));
        fields.amount->setText(QString::fromUtf8(c.amount));
        fields.sheet->setText(QString::fromUtf8(c.sheet));
        test::Child<QPushButton>(dialog, "okButton")->click();

        EXPECT_EQ(setting.m_accountCol, c.stored.m_accountCol);
        EXPECT_EQ(setting.m_nameCol, c.stored.m_nameCol);
        EXPECT_EQ(setting.m_amountCol, c.stored.m_amountCol);
        EXPECT_EQ(setting.m_sheetName, c.stored.m_sheetName);
        if (c.message.empty()) {
            EXPECT_TRUE(platform.messages.empty());
            EXPECT_EQ(dialog.result(), QDialog::Accepted);
            EXPECT_FALSE(dialog.isVisible());
            continue;
        }
        ASSERT_EQ(platform.messages.size(), 1u);
        EXPECT_EQ(platform.messages[0].text, Utf8ToGbk(c.message));
        EXPECT_EQ(platform.messages[0].caption, Text());  // the application's name
        EXPECT_TRUE(dialog.isVisible());
        ASSERT_NE(dialog.focusWidget(), nullptr);
        EXPECT_EQ(dialog.focusWidget()->objectName(), QString::fromLatin1(c.focused));
    }
}

TEST_F(ExcelSettingDialogTest, ClosingKeepsWhatAFailedOkStored)
{
    ExcelSetting setting;
    CExcelSetting dialog(setting);
    dialog.show();
    const Fields fields = FieldsOf(dialog);
    fields.account->setText(QStringLiteral("5"));
    fields.name->setText(QStringLiteral("300"));
    fields.amount->setText(QStringLiteral("6"));
    test::Child<QPushButton>(dialog, "okButton")->click();
    ASSERT_TRUE(dialog.isVisible());

    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(setting.m_accountCol, 5);
    EXPECT_EQ(setting.m_nameCol, 2);
    EXPECT_EQ(setting.m_amountCol, 3);
    EXPECT_EQ(setting.m_sheetName, "Sheet1");
}

}  // namespace
}  // namespace tolvane
