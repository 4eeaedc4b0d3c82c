// SPDX-License-Identifier: MIT
#include "widgets/look.h"

#include <QApplication>
#include <QLabel>
#include <QProxyStyle>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

namespace {
// The style that draws the widget, under any proxy.
QString drawnBy(const QWidget &widget)
{
    const QStyle *style = widget.style();
    if (const auto *proxy = qobject_cast<const QProxyStyle *>(style))
        style = proxy->baseStyle();
    return style->name().toLower();
}
} // namespace

// The look on a desktop whose style is not Fusion (Qt's "Windows" stands in for one).
class TestLook : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void desktopStyleKept();
    void fixedMetricsForEveryControl();
};

void TestLook::initTestCase()
{
    QApplication::setStyle(QStringLiteral("Windows"));
    widgets::applyLook(*qApp);
}

// Windows other than a fixed form (the messages) are drawn in the style Qt chose for the
// desktop, and the standard icons it gives are handed out again rather than made anew.
void TestLook::desktopStyleKept()
{
    QWidget message;
    QCOMPARE(drawnBy(message), QStringLiteral("windows"));
    const QIcon first = message.style()->standardIcon(QStyle::SP_MessageBoxWarning);
    const QIcon again = message.style()->standardIcon(QStyle::SP_MessageBoxWarning);
    QCOMPARE(first.cacheKey(), again.cacheKey());
}

// A fixed form and every control in it, however deep, are drawn in Fusion, in the desktop's
// colours; other windows keep the desktop's style.
void TestLook::fixedMetricsForEveryControl()
{
    QWidget form;
    auto *layout = new QVBoxLayout(&form);
    auto *inner = new QWidget(&form);
    layout->addWidget(inner);
    auto *button = new QPushButton(QStringLiteral("Create"), inner);
    widgets::keepFixedMetrics(&form);

    for (const QWidget *widget : {&form, inner, static_cast<QWidget *>(button)})
        QCOMPARE(drawnBy(*widget), QStringLiteral("fusion"));
    QCOMPARE(button->palette().color(QPalette::Button),
             QApplication::palette().color(QPalette::Button));
    QWidget other;
    QCOMPARE(drawnBy(other), QStringLiteral("windows"));
}

QTEST_MAIN(TestLook)
#include "tst_look.moc"
