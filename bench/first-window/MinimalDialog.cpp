// The reference for the desktop program's start-up: the least a Qt Widgets
// program does to show a dialog (a label and a button in a layout).
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(QStringLiteral("Tolvane")));
    layout->addWidget(new QPushButton(QStringLiteral("OK")));
    return dialog.exec();
}
