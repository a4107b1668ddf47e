#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Paths on a pen, as the bytes the file system stores. A relative path is a
// list of components separated by '/'; a backslash is an ordinary character
// of a name. Nothing here touches the disk.
namespace Platform::PenPath {

// Splits a path relative to a pen's root (leading '/' allowed) into its
// components. Refuses, with a reason, a component that is empty, "." or "..",
// so that no joined path can leave the root.
bool split(const QByteArray &relative, QList<QByteArray> *components, QString *refusal = nullptr);

// root + '/' + the components of relative; empty (with a reason) when a
// component is refused or the root is empty. The root itself for an empty
// relative path.
QByteArray join(const QByteArray &root, const QByteArray &relative, QString *refusal = nullptr);

// Whether path is root or lies below it, compared component by component.
bool isInside(const QByteArray &root, const QByteArray &path);

// A native name or path as text for the log: valid UTF-8 as it is, any byte
// that is no part of valid UTF-8 as \xNN.
QString display(const QByteArray &native);

} // namespace Platform::PenPath
