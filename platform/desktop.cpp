// SPDX-License-Identifier: MIT
#include "platform/desktop.h"

#include "core/fontname.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QFont>

namespace platform {

namespace {

// How long the portal may take: it answers from memory, but may first have to be started.
constexpr int kPortalTimeoutMs = 5000;

bool onGnome()
{
    const auto desktops = qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(QLatin1Char(':'));
    for (const QString &desktop : desktops)
        if (desktop.compare(QLatin1String("GNOME"), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

void askGnomeInterfaceFont(QObject *context, std::function<void(const QFont &)> answered)
{
    if (!onGnome())
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    // Read, not ReadOne: older portals (Debian 12's) know only Read, which wraps the value in
    // one variant more.
    QDBusMessage read = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.portal.Desktop"),
        QStringLiteral("/org/freedesktop/portal/desktop"),
        QStringLiteral("org.freedesktop.portal.Settings"), QStringLiteral("Read"));
    read << QStringLiteral("org.gnome.desktop.interface") << QStringLiteral("font-name");
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(read, kPortalTimeoutMs), context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context,
                     [answered = std::move(answered)](QDBusPendingCallWatcher *call) {
                         call->deleteLater();
                         const QDBusPendingReply<QDBusVariant> reply = *call;
                         if (reply.isError())
                             return;
                         QVariant value = reply.value().variant();
                         while (value.canConvert<QDBusVariant>() &&
                                value.userType() == qMetaTypeId<QDBusVariant>())
                             value = value.value<QDBusVariant>().variant();
                         if (const auto name = parseFontName(value.toString())) {
                             QFont font(name->family);
                             font.setPointSizeF(name->points);
                             answered(font);
                         }
                     });
}

} // namespace platform
