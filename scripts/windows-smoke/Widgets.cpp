// A window with the widgets the screens use; it writes "shown" to its first
// argument's file once painted and closes itself after a few seconds.
#include <QApplication>
#include <QFile>
#include <QFuture>
#include <QLabel>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QtConcurrent>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Tolvane Windows smoke"));
    auto* layout = new QVBoxLayout(&window);
    const QFuture<int> sum = QtConcurrent::run([] { return 2 + 3; });
    layout->addWidget(new QLabel(QStringLiteral("Qt %1 on %2, worker sum %3, printers %4")
                                     .arg(QString::fromLatin1(qVersion()), QGuiApplication::platformName())
                                     .arg(sum.result())
                                     .arg(QPrinterInfo::availablePrinterNames().size())));
    layout->addWidget(new QLineEdit(QStringLiteral("123461789")));
    layout->addWidget(new QPushButton(QStringLiteral("OK")));
    window.resize(420, 160);
    window.move(40, 40);
    window.show();
    const QString marker = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    QTimer::singleShot(1500, [&] {
        if (!marker.isEmpty()) {
            QFile file(marker);
            if (file.open(QIODevice::WriteOnly))
                file.write("shown\n");
        }
    });
    QTimer::singleShot(8000, &app, &QApplication::quit);
    return app.exec();
}
