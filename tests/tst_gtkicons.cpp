// SPDX-License-Identifier: MIT
#include "core/gnomelook.h"
#include "platform/desktop.h"
#include "support/iconthemes.h"

#include <QCryptographicHash>
#include <QImage>
#include <QtTest>

#include <algorithm>

#include <cstdio>

// The icon plorvik takes for a message on GNOME is the one GTK itself shows there: GTK, asked
// through its bindings for Python (tests/gtk_icons.py), and plorvik's rule, for the themes
// installed here and themes of a user's own, with gdk-pixbuf's SVG loader and without it.
class TestGtkIcons : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void sameAsGtk_data();
    void sameAsGtk();
    void ownIconsAsGtkHoldsThem();

private:
    QTemporaryDir m_dir;
    QStringList m_folders;
    QString m_withoutSvg; // gdk-pixbuf's list of loaders with its SVG loader left out
};

namespace {

// Debian's own Python, which GTK's bindings are installed for (a python3 found first on the path
// may be another).
const QString kPython = QStringLiteral("/usr/bin/python3");

const QStringList kNames{QStringLiteral("dialog-warning"), QStringLiteral("dialog-error"),
                         QStringLiteral("dialog-question"), QStringLiteral("dialog-information")};

QString gtkVersion()
{
    return platform::installedGtkFiles().gtk3 ? QStringLiteral("3.0") : QStringLiteral("4.0");
}

struct Asked
{
    int exitCode = -1;
    QString output;
    QString errors; // what GTK and Python warn of
};

// GTK's answers for the names under the theme, one line each, with the loaders given.
Asked askGtk(const QString &theme, const QStringList &folders, const QString &loaders)
{
    QProcess gtk;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (loaders.isEmpty())
        environment.remove(QStringLiteral("GDK_PIXBUF_MODULE_FILE"));
    else
        environment.insert(QStringLiteral("GDK_PIXBUF_MODULE_FILE"), loaders);
    gtk.setProcessEnvironment(environment);
    gtk.start(kPython,
              QStringList{QStringLiteral(PLORVIK_TESTS_DIR "/gtk_icons.py"), gtkVersion(), theme}
                  << folders << QStringLiteral("--") << kNames);
    if (!gtk.waitForFinished(60000))
        return {};
    return {gtk.exitCode(), QString::fromUtf8(gtk.readAllStandardOutput()).trimmed(),
            QString::fromUtf8(gtk.readAllStandardError()).trimmed()};
}

} // namespace

void TestGtkIcons::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // A user's themes: one in full colour, partly in SVG, inheriting Adwaita; one that inherits
    // nothing.
    const QString own = m_dir.filePath(QStringLiteral("icons"));
    makeIconTheme(own, QStringLiteral("Colour"), QStringLiteral("Adwaita"),
                  {QStringLiteral("dialog-question.svg"), QStringLiteral("dialog-error.png")});
    makeIconTheme(own, QStringLiteral("Lone"), QString(),
                  {QStringLiteral("dialog-information.svg")});
    m_folders = QStringList{own, QStringLiteral("/usr/share/icons")};
    // gdk-pixbuf's list of its loaders without the one for SVG: a loader's entry is a paragraph.
    QFile loaders(platform::installedGtkFiles().loaders);
    QByteArray kept;
    if (loaders.open(QIODevice::ReadOnly))
        for (const QByteArray &entry : loaders.readAll().replace("\n\n", "\f").split('\f'))
            if (!entry.contains("image/svg"))
                kept += entry + "\n\n";
    m_withoutSvg = m_dir.filePath(QStringLiteral("loaders-without-svg.cache"));
    QFile without(m_withoutSvg);
    QVERIFY(without.open(QIODevice::WriteOnly));
    QCOMPARE(without.write(kept), kept.size());
}

void TestGtkIcons::sameAsGtk_data()
{
    QTest::addColumn<QString>("theme");
    QTest::addColumn<bool>("svgLoader");
    // GNOME's own theme; a user's that inherits it; one that inherits nothing; one not there.
    for (const char *theme : {"Adwaita", "Colour", "Lone", "Gone"})
        for (const bool svgLoader : {true, false})
            QTest::addRow("%s, %s", theme, svgLoader ? "SVG loader" : "no SVG loader")
                << QString::fromLatin1(theme) << svgLoader;
}

void TestGtkIcons::sameAsGtk()
{
    QFETCH(QString, theme);
    QFETCH(bool, svgLoader);
    const QString loaders = svgLoader ? QString() : m_withoutSvg;
    const Asked asked = askGtk(theme, m_folders, loaders);
    QVERIFY2(asked.exitCode == 0, qPrintable(asked.output + QLatin1Char('\n') + asked.errors));
    const QStringList lines = asked.output.split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), kNames.size());
    // plorvik's rule for what GTK reads, as plorvik finds it in this environment.
    const QByteArray before = qgetenv("GDK_PIXBUF_MODULE_FILE");
    if (loaders.isEmpty())
        qunsetenv("GDK_PIXBUF_MODULE_FILE");
    else
        qputenv("GDK_PIXBUF_MODULE_FILE", loaders.toLocal8Bit());
    const gnome::GtkIcons gtk = platform::installedGtk();
    if (before.isNull())
        qunsetenv("GDK_PIXBUF_MODULE_FILE");
    else
        qputenv("GDK_PIXBUF_MODULE_FILE", before);
    for (qsizetype i = 0; i < kNames.size(); ++i) {
        const auto found = gnome::findIcon(theme, kNames[i], m_folders, gtk);
        QString ours = kNames[i] + QStringLiteral(" none");
        if (found && found->builtIn)
            ours = kNames[i] + QStringLiteral(" builtin ") + found->name;
        else if (found)
            ours = kNames[i] + QStringLiteral(" theme ") + found->theme + QLatin1Char(' ') +
                   found->name;
        QCOMPARE(ours, lines[i]);
    }
}

// GTK's own icons, read from its library file, are the files GTK itself holds: its full-colour
// 16-pixel ones (GTK 3's among its actions, GTK 4's among its status icons), where it has them.
void TestGtkIcons::ownIconsAsGtkHoldsThem()
{
    const QString library = platform::installedGtkFiles().library;
    QStringList paths;
    for (const QString &name : kNames)
        for (const char *folder : {"16x16/status", "16x16/actions"})
            paths << QStringLiteral("/org/gtk/libgtk/icons/%1/%2.png")
                         .arg(QLatin1String(folder), name);
    QProcess gtk;
    gtk.start(kPython, QStringList{QStringLiteral(PLORVIK_TESTS_DIR "/gtk_icons.py"), gtkVersion(),
                                   QStringLiteral("--resource")}
                           << paths);
    QVERIFY(gtk.waitForFinished(60000));
    QCOMPARE(gtk.exitCode(), 0);
    const QStringList held =
        QString::fromUtf8(gtk.readAllStandardOutput()).trimmed().split(QLatin1Char('\n'));
    QCOMPARE(held.size(), paths.size());
    int found = 0;
    for (qsizetype i = 0; i < paths.size(); ++i) {
        const auto ours = platform::gtkResource(library, paths[i]);
        const QString hash =
            ours ? QString::fromLatin1(
                       QCryptographicHash::hash(*ours, QCryptographicHash::Sha256).toHex())
                 : QStringLiteral("none");
        QCOMPARE(hash, held[i]);
        if (ours) {
            ++found;
            QCOMPARE(QImage::fromData(*ours, "PNG").size(), QSize(16, 16));
        }
    }
    const bool fullColour = std::any_of(kNames.begin(), kNames.end(), [](const QString &name) {
        return platform::installedGtk().builtIn.contains(name + QLatin1String(".png"));
    });
    QCOMPARE(found > 0, fullColour);
}

// Where GTK's bindings for Python are not installed, the case is skipped (77), with the reason.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QString why;
    if (!QFileInfo::exists(platform::installedGtkFiles().library))
        why = QStringLiteral("no GTK installed");
    else if (!QFileInfo::exists(kPython))
        why = kPython + QStringLiteral(" is not installed");
    else if (const Asked asked = askGtk(QStringLiteral("Adwaita"), {}, QString());
             asked.exitCode == 77) // any other failure fails the cases, saying why
        why = asked.output;
    if (!why.isEmpty()) {
        std::printf("SKIP: %s (python3-gi and gir1.2-gtk-%s)\n", qPrintable(why),
                    qPrintable(gtkVersion()));
        return 77;
    }
    TestGtkIcons test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_gtkicons.moc"
