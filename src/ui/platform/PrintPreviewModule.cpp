// The print preview module (see PrintPreview.h): the only code of the
// program that uses Qt's print support.
#include <algorithm>
#include <type_traits>

#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScreen>
#include <QToolBar>

#include "ui/platform/PrintPreview.h"

extern "C" Q_DECL_EXPORT void TolvanePreviewPrint(
    QWidget* owner, const QString& title, const QString& pdfPath, const tolvane::Platform::Painter& paint)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setDocName(title);
    if (!pdfPath.isEmpty()) {
        // Qt would propose the title in the working folder. A ".pdf" name
        // turns the printer into a PDF writer; back to the desktop's printer,
        // which keeps the name, so a real printer stays the first choice
        // where there is one.
        printer.setOutputFileName(pdfPath);
        printer.setOutputFormat(QPrinter::NativeFormat);
    }
    QPrintPreviewDialog preview(&printer, owner);
    preview.setWindowTitle(title);
    // Qt sizes the preview for the page alone; on a small or scaled screen
    // its tool bar then hides 打印 behind the bar's extension button. Wide
    // enough for every button, as far as the screen allows.
    if (const auto* tools = preview.findChild<QToolBar*>()) {
        const QScreen* screen = owner != nullptr ? owner->screen() : QGuiApplication::primaryScreen();
        const int wanted = tools->sizeHint().width() + 2 * tools->fontMetrics().height();
        const int room = screen != nullptr ? screen->availableGeometry().width() * 9 / 10 : wanted;
        preview.setMinimumWidth(std::min(wanted, room));
    }
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
        [&paint](QPrinter* target) { paint(*target); });
    preview.exec();
}

// The program calls it through this type.
static_assert(std::is_same_v<decltype(TolvanePreviewPrint), tolvane::PreviewPrintFunction>);
