#include "ui/platform/PathMessageBox.h"

#include <QMessageBox>

#include "ui/platform/QtDialogs.h"
#include "ui/platform/QtText.h"

namespace tolvane {

std::unique_ptr<QMessageBox> MakePathMessageBox(
    QWidget* owner, const Text& text, const std::string& path, const Text& caption)
{
    std::unique_ptr<QMessageBox> box = MakeMessageBox(owner, text, caption);
    // The path keeps every character it has, also those GBK lacks.
    box->setText(box->text() + QLatin1Char('\n') + ShownPath(path));
    box->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    return box;
}

}  // namespace tolvane
