#pragma once

#include <memory>
#include <string>

#include <QDialog>

#include "text/Text.h"
#include "verify/VerifyEncryptedFile.h"

namespace Ui {
class CFileVerify;
}

namespace tolvane {

class CRecordsDialog;

// "验证": checks an encrypted payroll file against the unit number and the
// verification code the user types. The screen stays open after each
// answer; only "取消" or the close box closes it.
class CFileVerify : public QDialog {
    Q_OBJECT

public:
    explicit CFileVerify(QWidget* parent = nullptr);
    ~CFileVerify() override;

    // Empty when the screen opens; taken from the fields.
    Text m_unitNumber;       // GBK, as typed
    Text m_verifyCode;       // GBK, as typed
    std::string m_filePath;  // platform encoding; chosen by "打开", "使用本次加密文件" or a drop

    // Opens on a file with its unit number and code filled in (the history's "验证").
    void Prefill(const Text& unitNumber, const Text& verifyCode, const std::string& filePath);

    void OnOpenFile();
    // "使用本次加密文件", shown only once this run has written an encrypted file.
    void OnUseLastWritten();
    void OnVerify();
    // "查看内容", after a successful verification: the file's header and
    // records, read again with what the fields hold now.
    void OnShowContents();
    // What "查看内容" shows of a file that verified: its header fields above its records.
    static void FillContents(CRecordsDialog& dialog, EncryptedPayroll payroll);
    // Reads the file and shows its contents over `owner`, or tells why it
    // cannot; false when it did not verify.
    static bool ShowContents(
        QWidget* owner, const std::string& filePath, const Text& unitNumber, const Text& verifyCode);

    // An encrypted file chosen with "打开" or dropped on the screen.
    void TakeFile(const std::string& path);

protected:
    void showEvent(QShowEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void TakeFields();

    std::unique_ptr<Ui::CFileVerify> m_ui;
    bool m_opened = false;
};

}  // namespace tolvane
