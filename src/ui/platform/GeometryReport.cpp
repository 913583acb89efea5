#include "ui/platform/GeometryReport.h"

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QSaveFile>
#include <QWidget>

namespace tolvane {

namespace {

QByteArray Line(const char* kind, const QString& label, const QRect& logical, qreal ratio)
{
    const QRect rect(qRound(logical.x() * ratio), qRound(logical.y() * ratio),
        qRound(logical.width() * ratio), qRound(logical.height() * ratio));
    QString text = label;
    text.replace(u'\t', u' ').replace(u'\n', u' ').remove(u'&');
    return QByteArray(kind) + '\t' + text.toUtf8() + '\t' +
        QStringLiteral("%1 %2 %3 %4\n")
            .arg(rect.x())
            .arg(rect.y())
            .arg(rect.width())
            .arg(rect.height())
            .toUtf8();
}

}  // namespace

GeometryReport::GeometryReport(QString path, QObject* parent) : QObject(parent), m_path(std::move(path))
{
    connect(&m_timer, &QTimer::timeout, this, &GeometryReport::Write);
    m_timer.start(100);
}

void GeometryReport::Write()
{
    QByteArray report;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible() || window->isMinimized() || !window->isWindow())
            continue;
        const qreal ratio = window->devicePixelRatioF();
        report += Line("window", window->windowTitle(), window->frameGeometry(), ratio);
        for (QPushButton* button : window->findChildren<QPushButton*>()) {
            if (button->window() != window || !button->isVisible())
                continue;
            report += Line(
                "button", button->text(), QRect(button->mapToGlobal(QPoint(0, 0)), button->size()), ratio);
        }
    }
    if (report == m_written)
        return;
    QSaveFile file(m_path);
    if (file.open(QIODevice::WriteOnly) && file.write(report) == report.size() && file.commit())
        m_written = report;
}

void StartGeometryReportIfAsked(QObject* owner)
{
    const QString path = qEnvironmentVariable("TOLVANE_E2E_GEOMETRY");
    if (!path.isEmpty())
        new GeometryReport(path, owner);
}

}  // namespace tolvane
