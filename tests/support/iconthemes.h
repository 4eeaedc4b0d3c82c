// SPDX-License-Identifier: MIT
#pragma once

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QtTest>

// An icon theme in the folder, as a test needs one: its index, inheriting the themes named (none
// where empty), and an empty file for each icon, all in one scalable folder of it.
inline void makeIconTheme(const QString &folder, const QString &name, const QString &inherits,
                          const QStringList &icons)
{
    QDir base(folder + QLatin1Char('/') + name);
    QVERIFY(base.mkpath(QStringLiteral("status/64")));
    QFile index(base.filePath(QStringLiteral("index.theme")));
    QVERIFY(index.open(QIODevice::WriteOnly));
    index.write("[Icon Theme]\nName=" + name.toUtf8() + "\n");
    if (!inherits.isEmpty())
        index.write("Inherits=" + inherits.toUtf8() + "\n");
    index.write("Directories=status/64\n\n[status/64]\nSize=64\nType=Scalable\nMinSize=16\n"
                "MaxSize=512\nContext=Status\n");
    for (const QString &icon : icons) {
        QFile file(base.filePath(QStringLiteral("status/64/") + icon));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
}
