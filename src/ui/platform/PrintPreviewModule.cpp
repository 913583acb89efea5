// The print preview module (see PrintPreview.h): the only code of the
// program that uses Qt's print support.
#include <type_traits>

#include <QPageLayout>
#include <QPageSize>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include "ui/platform/PrintPreview.h"

extern "C" Q_DECL_EXPORT void TolvanePreviewPrint(
    QWidget* owner, const QString& title, const tolvane::Platform::Painter& paint)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setDocName(title);
    QPrintPreviewDialog preview(&printer, owner);
    preview.setWindowTitle(title);
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
        [&paint](QPrinter* target) { paint(*target); });
    preview.exec();
}

// The program calls it through this type.
static_assert(std::is_same_v<decltype(TolvanePreviewPrint), tolvane::PreviewPrintFunction>);
