#pragma once

#include <memory>

#include <QDialog>

namespace Ui {
class CNotify;
}

namespace tolvane {

// Shown instead of the menu to units of the other kind: points them to the
// bank's newer service and its download page.
class CNotify : public QDialog {
    Q_OBJECT

public:
    explicit CNotify(QWidget* parent = nullptr);
    ~CNotify() override;

    void OnDownload();

private:
    std::unique_ptr<Ui::CNotify> m_ui;
};

}  // namespace tolvane
