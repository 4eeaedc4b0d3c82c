// SPDX-License-Identifier: MIT
#include "widgets/look.h"
#include "widgets/styledmessage.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QProxyStyle>
#include <QPushButton>
#include <QTemporaryDir>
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
// A style that shows icons on dialog buttons, as Breeze does.
class ButtonIconStyle final : public QProxyStyle
{
public:
    ButtonIconStyle() : QProxyStyle(QStringLiteral("Fusion")) {}

    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returned) const override
    {
        if (hint == SH_DialogButtonBox_ButtonsHaveIcons)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }
};
} // namespace

// The look on a desktop whose style is not Fusion (Qt's "Windows" stands in for one).
class TestLook : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void desktopStyleKept();
    void fixedMetricsForEveryControl();
    void buttonIconsAsTheDesktops_data();
    void buttonIconsAsTheDesktops();
    void fixedFontInPixels();
    void weightsDrawn();
};

void TestLook::initTestCase()
{
    QApplication::setStyle(QStringLiteral("Windows"));
    new widgets::DesktopLook(*qApp);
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

// The fixed form's font keeps the size in pixels that its size in points has at 96 dots an
// inch, so that a desktop's larger text (GNOME's Large Text, a resolution of 120) cannot grow it.
void TestLook::fixedFontInPixels()
{
    QWidget form;
    QFont font(QStringLiteral("Liberation Sans Narrow"));
    font.setPointSize(8);
    form.setFont(font);
    auto *label = new QLabel(QStringLiteral("Custom Message Caption"), &form);
    widgets::keepFixedMetrics(&form);
    QCOMPARE(form.font().pixelSize(), 11);
    QCOMPARE(label->font().pixelSize(), 11);
}

// A font at a weight is drawn at that weight: extra bold wider than bold, bold wider than the
// regular, Cantarell's named instances of its variable font among them.
void TestLook::weightsDrawn()
{
    const QString family = QStringLiteral("Cantarell");
    if (!QFontDatabase::hasFamily(family))
        QSKIP("Cantarell is not installed (fonts-cantarell)");
    QFont font(family);
    font.setPixelSize(19);
    const QString caption = QStringLiteral("Confirm");
    const auto advance = [&](int weight) {
        return QFontMetricsF(widgets::weighted(font, weight)).horizontalAdvance(caption);
    };
    QVERIFY2(advance(400) < advance(700), qPrintable(QString::number(advance(700))));
    QVERIFY2(advance(700) < advance(800), qPrintable(QString::number(advance(800))));
}

void TestLook::buttonIconsAsTheDesktops_data()
{
    QTest::addColumn<bool>("kde");
    QTest::addColumn<QStringList>("themeHas");
    QTest::addColumn<QString>("noIcon");
    const QString cancel = QStringLiteral("dialog-cancel");
    const QString stop = QStringLiteral("process-stop");
    QTest::newRow("KDE's icon for No") << true << QStringList{cancel, stop} << stop;
    QTest::newRow("none in the theme") << true << QStringList{cancel} << QString();
    QTest::newRow("Qt's own elsewhere (LXQt)") << false << QStringList{cancel, stop} << QString();
}

// A message's No button carries the icon the desktop's own messages give it, where the icon
// theme has one: KDE's on KDE; else whatever the style gives, never that one.
void TestLook::buttonIconsAsTheDesktops()
{
    QFETCH(QStringList, themeHas);
    QFETCH(QString, noIcon);
    QTemporaryDir icons;
    QVERIFY(icons.isValid());
    QDir theme(icons.filePath(QStringLiteral("Fixture")));
    QVERIFY(theme.mkpath(QStringLiteral("actions/16")));
    QFile index(theme.filePath(QStringLiteral("index.theme")));
    QVERIFY(index.open(QIODevice::WriteOnly));
    index.write("[Icon Theme]\nName=Fixture\nDirectories=actions/16\n\n"
                "[actions/16]\nSize=16\nType=Fixed\n");
    index.close();
    for (const QString &name : themeHas) {
        QImage image(16, 16, QImage::Format_ARGB32);
        image.fill(Qt::red);
        QVERIFY(image.save(theme.filePath(QStringLiteral("actions/16/%1.png").arg(name))));
    }
    const QStringList searchPaths = QIcon::themeSearchPaths();
    const QString themeName = QIcon::themeName();
    QIcon::setThemeSearchPaths({icons.path()});
    QIcon::setThemeName(QStringLiteral("Fixture"));

    // a style that shows icons on buttons, and has looked up none yet
    QFETCH(bool, kde);
    ButtonIconStyle style;
    QPushButton button;
    button.setStyle(&style);
    const QString no =
        widgets::styledButtonIcon(bkNo, widgets::StyledLook{kde}, style, &button).name();
    QIcon::setThemeSearchPaths(searchPaths);
    QIcon::setThemeName(themeName);
    if (noIcon.isEmpty())
        QVERIFY(no != QStringLiteral("process-stop"));
    else
        QCOMPARE(no, noIcon);
}

QTEST_MAIN(TestLook)
#include "tst_look.moc"
