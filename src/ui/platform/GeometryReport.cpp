#include "ui/platform/GeometryReport.h"

#include <algorithm>

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QTableView>
#include <QToolButton>
#include <QWidget>

namespace tolvane {

namespace {

// Rows of a table reported, enough for what a screen shows at once.
constexpr int kReportedRows = 40;

QByteArray Line(const char* kind, const QString& label, const QRect& logical, qreal ratio)
{
    const QRect rect(qRound(logical.x() * ratio), qRound(logical.y() * ratio),
        qRound(logical.width() * ratio), qRound(logical.height() * ratio));
    QString text = label;
    text.replace(u'\t', u' ').replace(u'\r', u' ').replace(u'\n', u' ').remove(u'&');
    return QByteArray(kind) + '\t' + text.toUtf8() + '\t' +
        QStringLiteral("%1 %2 %3 %4\n")
            .arg(rect.x())
            .arg(rect.y())
            .arg(rect.width())
            .arg(rect.height())
            .toUtf8();
}

QRect OnScreen(const QWidget* widget)
{
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

// A field is named by its own object name, or by its owner's for the edit
// inside a combo box or a spin box.
QString NameOf(const QWidget* widget)
{
    if (!widget->objectName().isEmpty() || widget->parentWidget() == nullptr)
        return widget->objectName();
    return widget->parentWidget()->objectName();
}

// Every visible child of `window` of type T that belongs to it, not to a
// window inside it.
template <typename T> QList<T*> Shown(QWidget* window)
{
    QList<T*> shown;
    for (T* child : window->findChildren<T*>()) {
        if (child->window() == window && child->isVisible())
            shown.append(child);
    }
    return shown;
}

QByteArray Contents(QWidget* window, qreal ratio)
{
    QByteArray report;
    for (QLabel* label : Shown<QLabel>(window)) {
        if (!label->text().isEmpty())
            report += Line("label", label->text(), OnScreen(label), ratio);
    }
    for (QLineEdit* edit : Shown<QLineEdit>(window))
        report += Line("edit", NameOf(edit) + u'=' + edit->text(), OnScreen(edit), ratio);
    for (QAbstractSpinBox* spin : Shown<QAbstractSpinBox>(window))
        report += Line("edit", spin->objectName() + u'=' + spin->text(), OnScreen(spin), ratio);
    for (QComboBox* combo : Shown<QComboBox>(window)) {
        report += Line("combo", combo->objectName() + u'=' + combo->currentText(), OnScreen(combo), ratio);
        for (int i = 0; i < combo->count(); ++i)
            report += Line("choice", combo->objectName() + u'=' + combo->itemText(i), OnScreen(combo), ratio);
    }
    for (QToolButton* tool : Shown<QToolButton>(window))
        report += Line("tool", tool->text(), OnScreen(tool), ratio);
    for (QTableView* table : Shown<QTableView>(window)) {
        const QAbstractItemModel* model = table->model();
        if (model == nullptr)
            continue;
        for (int row = 0; row < std::min(model->rowCount(), kReportedRows); ++row) {
            for (int column = 0; column < model->columnCount(); ++column) {
                const QString text = model->index(row, column).data().toString();
                report += Line("cell",
                    QStringLiteral("%1 %2 %3=").arg(table->objectName()).arg(row).arg(column) + text,
                    OnScreen(table), ratio);
            }
        }
    }
    return report;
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
        for (QPushButton* button : Shown<QPushButton>(window))
            report += Line("button", button->text(), OnScreen(button), ratio);
        report += Contents(window, ratio);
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
