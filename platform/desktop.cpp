// SPDX-License-Identifier: MIT
#include "platform/desktop.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QMap>
#include <QVariantMap>

namespace platform {

namespace {

// The portal answers from memory within a millisecond; longer only if it is stuck, and then
// plorvik starts in Qt's own look rather than wait.
constexpr int kPortalTimeoutMs = 500;

bool onGnome()
{
    const auto desktops = qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(QLatin1Char(':'));
    for (const QString &desktop : desktops)
        if (desktop.compare(QLatin1String("GNOME"), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

std::optional<GnomeInterface> readGnomeInterface()
{
    if (!onGnome())
        return std::nullopt;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return std::nullopt;
    const QString interface = QStringLiteral("org.gnome.desktop.interface");
    const QString appearance = QStringLiteral("org.freedesktop.appearance");
    // ReadAll, which every version of the portal knows: one question for both namespaces.
    QDBusMessage readAll = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.portal.Desktop"),
        QStringLiteral("/org/freedesktop/portal/desktop"),
        QStringLiteral("org.freedesktop.portal.Settings"), QStringLiteral("ReadAll"));
    readAll << QStringList{interface, appearance};
    const QDBusMessage reply = bus.call(readAll, QDBus::Block, kPortalTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return std::nullopt;
    QMap<QString, QVariantMap> settings;
    reply.arguments().constFirst().value<QDBusArgument>() >> settings;

    GnomeInterface found;
    found.fontName = settings.value(interface).value(QStringLiteral("font-name")).toString();
    // 0 no preference, 1 dark, 2 light
    found.prefersDark =
        settings.value(appearance).value(QStringLiteral("color-scheme")).toUInt() == 1;
    return found;
}

} // namespace platform
