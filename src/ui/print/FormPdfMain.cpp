// tolvane-form-pdf FORM.txt OUT.pdf: renders a counter application form as a
// one-page A4 PDF. The command-line tool runs it, so that only this small
// program, not every run of the tool, loads Qt's painting and fonts.

#include <cstdlib>
#include <iostream>

#include <QGuiApplication>

#include "file/FileIo.h"
#include "ui/print/FormPrint.h"

namespace {

// Qt's notes about the environment (no runtime folder, and the like) mean
// nothing to whoever asked for a PDF; only real failures are passed on.
void PassOnFailures(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::cerr << message.toStdString() << "\n";
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: tolvane-form-pdf FORM.txt OUT.pdf\n";
        return 2;
    }
    // The form is far below this; anything larger is not a form.
    constexpr uint64_t kMaxFormBytes = 1 << 20;
    const tolvane::Result<std::string> form = tolvane::ReadFileBytes(argv[1], kMaxFormBytes);
    if (!form) {
        std::cerr << "cannot read the form " << argv[1] << ": " << form.error().Describe() << "\n";
        return 2;
    }

    // No window is ever shown; Qt only needs its fonts. The paths stay out of
    // Qt's own argument parsing, which would take "-platform" and the like.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(PassOnFailures);
    int qtArgc = 1;
    QGuiApplication application(qtArgc, argv);

    const QByteArray pdf = tolvane::FormPdfBytes(*form);
    if (pdf.isEmpty()) {
        std::cerr << "the form could not be rendered\n";
        return 2;
    }
    if (const tolvane::Result<void> written = tolvane::WriteFileAtomically(
            argv[2], std::string_view(pdf.constData(), static_cast<size_t>(pdf.size())));
        !written) {
        std::cerr << "cannot write " << argv[2] << ": " << written.error().Describe() << "\n";
        return 2;
    }
    return 0;
}
