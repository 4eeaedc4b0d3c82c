// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QString>
#include <QtGlobal>

// The child of that type (and name, if given); a missing one ends the test run with its name
// rather than with a null pointer crash further on.
template <typename T> T *found(const QObject &parent, const QString &name = QString())
{
    T *child = parent.findChild<T *>(name);
    if (!child)
        qFatal("%s has no %s child named '%s'", qPrintable(parent.objectName()),
               T::staticMetaObject.className(), qPrintable(name));
    return child;
}
