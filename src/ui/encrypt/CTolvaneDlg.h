#pragma once

#include <memory>
#include <optional>
#include <string>

#include <QDialog>

#include "text/Text.h"

class QPushButton;

namespace Ui {
class CTolvaneDlg;
}

namespace tolvane {

// "加密": collects unit name, payroll source and output folder, proposes the
// encrypted file's name and hands everything to the check screen. The opener
// sets m_unitNumber before running the dialog; the fields show the members
// when the dialog opens.
class CTolvaneDlg : public QDialog {
    Q_OBJECT

public:
    explicit CTolvaneDlg(QWidget* parent = nullptr);
    ~CTolvaneDlg() override;

    Text m_unitNumber;      // GBK, set by the opener; not editable here
    Text m_unitName;        // GBK, the last one confirmed, at construction
    std::string m_srcPath;  // paths and the file name in the platform's encoding
    std::string m_outPath;  // m_outDir + m_outName once a folder was chosen
    std::string m_outDir;   // the chosen folder and one "/"; not shown
    std::string m_outName;
    QPushButton* m_runButton = nullptr;  // "执行验证", disabled when the screen opens

    void OnRunCheck();
    void OnOpenSource();
    void OnChooseFolder();
    void OnUnitNameChange();
    void OnFileNameChange();
    void OnReset();
    void OnDownloadSample();
    // A source chosen with "打开" or dropped on the screen; nothing clears it.
    void TakeSource(const std::optional<std::string>& chosen);

protected:
    void showEvent(QShowEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void ShowMembers();
    void ClearExpectedFigures();

    std::unique_ptr<Ui::CTolvaneDlg> m_ui;
    bool m_fieldsFilled = false;
    bool m_nameTyped = false;  // the field holds what the user typed, not the stored name
};

}  // namespace tolvane
