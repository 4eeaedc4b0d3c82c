// SPDX-License-Identifier: MIT
#include "platform/desktop.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QMap>
#include <QObject>
#include <QVariantMap>

namespace platform {

bool onDesktop(const QString &name)
{
    const auto desktops = qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(QLatin1Char(':'));
    for (const QString &desktop : desktops)
        if (desktop.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool onGtk3Desktop()
{
    for (const char *desktop : {"XFCE", "X-Cinnamon", "Cinnamon", "MATE", "Budgie"})
        if (onDesktop(QLatin1String(desktop)))
            return true;
    return false;
}

namespace {

// The portal answers from memory within a millisecond; longer only if it is stuck, and then
// plorvik starts in Qt's own look rather than wait.
constexpr int kPortalTimeoutMs = 500;

const QString kPortal = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kSettings = QStringLiteral("org.freedesktop.portal.Settings");
const QString kInterface = QStringLiteral("org.gnome.desktop.interface");
const QString kAppearance = QStringLiteral("org.freedesktop.appearance");

// Budgie names itself "Budgie:GNOME", and draws its dialogs with GTK 3.
bool onGnome()
{
    return onDesktop(QStringLiteral("GNOME")) && !onGtk3Desktop();
}

// One setting into what GNOME says; false if it is none of those plorvik follows.
bool take(gnome::Interface &said, const QString &space, const QString &key, const QVariant &value)
{
    if (space == kInterface && key == QLatin1String("font-name"))
        said.fontName = value.toString();
    else if (space == kInterface && key == QLatin1String("icon-theme"))
        said.iconTheme = value.toString();
    else if (space == kInterface && key == QLatin1String("text-scaling-factor"))
        said.textScaling = value.toDouble();
    else if (space == kAppearance && key == QLatin1String("color-scheme"))
        said.colorScheme = value.toUInt();
    else if (space == kAppearance && key == QLatin1String("contrast"))
        said.contrast = value.toUInt();
    else
        return false;
    return true;
}

// Follows the portal's SettingChanged signal, from what was said at start.
class Watcher final : public QObject
{
    Q_OBJECT

public:
    Watcher(gnome::Interface said, std::function<void(const gnome::Interface &)> changed,
            QObject *parent)
        : QObject(parent), m_said(std::move(said)), m_changed(std::move(changed))
    {}

public slots:
    void settingChanged(const QString &space, const QString &key, const QDBusVariant &value)
    {
        if (take(m_said, space, key, value.variant()))
            m_changed(m_said);
    }

private:
    gnome::Interface m_said;
    std::function<void(const gnome::Interface &)> m_changed;
};

} // namespace

gnome::Adwaita installedAdwaita()
{
    return gnome::adwaitaOf(QLibraryInfo::path(QLibraryInfo::LibrariesPath) +
                            QLatin1String("/libadwaita-1.so.0"));
}

GtkFiles installedGtkFiles()
{
    const QString libraries = QLibraryInfo::path(QLibraryInfo::LibrariesPath);
    GtkFiles files;
    files.library = libraries + QLatin1String("/libgtk-4.so.1");
    files.gtk3 = !QFileInfo::exists(files.library);
    if (files.gtk3)
        files.library = libraries + QLatin1String("/libgtk-3.so.0");
    // gdk-pixbuf's list of its loaders, where GTK's gdk-pixbuf reads it.
    files.loaders = qEnvironmentVariable("GDK_PIXBUF_MODULE_FILE");
    if (files.loaders.isEmpty())
        files.loaders = libraries + QLatin1String("/gdk-pixbuf-2.0/2.10.0/loaders.cache");
    return files;
}

gnome::GtkIcons installedGtk()
{
    const GtkFiles files = installedGtkFiles();
    gnome::GtkIcons gtk = gnome::gtkIconsOf(files.library, files.loaders);
    // GTK 3 looks in Adwaita and gnome after any theme, before hicolor.
    if (files.gtk3)
        gtk.alwaysThemes = QStringList{QStringLiteral("Adwaita"), QStringLiteral("gnome")};
    return gtk;
}

void followGnomeScale()
{
    if (!onGnome())
        return;
    // The resolution is GNOME's display scale times its text scaling factor (Large Text's is
    // 1.25): rounded down, the scale is GNOME's own, and Qt keeps the factor in the resolution
    // it gives text. The environment's policy (QT_SCALE_FACTOR_ROUNDING_POLICY) wins over this.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::Floor);
}

std::optional<gnome::Interface> readGnomeInterface()
{
    if (!onGnome())
        return std::nullopt;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return std::nullopt;
    // ReadAll, which every version of the portal knows: one question for both namespaces.
    QDBusMessage readAll =
        QDBusMessage::createMethodCall(kPortal, kPortalPath, kSettings, QStringLiteral("ReadAll"));
    readAll << QStringList{kInterface, kAppearance};
    const QDBusMessage reply = bus.call(readAll, QDBus::Block, kPortalTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return std::nullopt;
    QMap<QString, QVariantMap> settings;
    reply.arguments().constFirst().value<QDBusArgument>() >> settings;

    gnome::Interface said;
    for (auto space = settings.cbegin(); space != settings.cend(); ++space)
        for (auto key = space->cbegin(); key != space->cend(); ++key)
            take(said, space.key(), key.key(), key.value());
    return said;
}

void watchGnomeInterface(QObject *context, gnome::Interface said,
                         std::function<void(const gnome::Interface &)> changed)
{
    auto *watcher = new Watcher(std::move(said), std::move(changed), context);
    QDBusConnection::sessionBus().connect(kPortal, kPortalPath, kSettings,
                                          QStringLiteral("SettingChanged"), watcher,
                                          SLOT(settingChanged(QString, QString, QDBusVariant)));
}

} // namespace platform

#include "desktop.moc"
