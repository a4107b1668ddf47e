/*
 * Keeps preferences in one INI file through a QSettings object that each instance owns. The public
 * readers and writers all pass through stored() and store(), which open the group, do their work
 * and close it again.
 */
#include "storage/tavrosettings.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
const QString group = QStringLiteral("Global");
}

TavroSettings::TavroSettings(const QString &application, const QString &organization, QSettings::Scope scope,
                             const QString &directory)
{
    // Without a directory, Qt places the file by scope, organization and application. With one,
    // scope and organization play no part: "/srv/cfg" and "vexo" give /srv/cfg/vexo.ini.
    if (directory.isEmpty()) {
        m_settings = std::make_unique<QSettings>(QSettings::IniFormat, scope, organization, application);
    } else {
        const QString path =
            QDir::toNativeSeparators(directory + QDir::separator() + application + QStringLiteral(".ini"));
        m_settings = std::make_unique<QSettings>(path, QSettings::IniFormat);
    }
}

TavroSettings::~TavroSettings() = default;

QVariant TavroSettings::stored(const QString &key, const QVariant &defaultValue) const
{
    // The open group is state of the shared QSettings, even in this const method. Left open, it
    // would put the next call's key under Global/Global.
    m_settings->beginGroup(group);
    const QVariant result = m_settings->value(key, defaultValue);
    m_settings->endGroup();
    return result;
}

void TavroSettings::store(const QString &key, const QVariant &value)
{
    m_settings->beginGroup(group);
    m_settings->setValue(key, value);
    m_settings->endGroup();
    m_settings->sync();
}

QString TavroSettings::value(const QString &key, const QString &defaultValue) const
{
    return stored(key, defaultValue).toString();
}

void TavroSettings::setValue(const QString &key, const QString &value)
{
    store(key, value);
}

void TavroSettings::setValue(const QString &key, int value)
{
    // Kept as decimal text, so value() gives 7 back as "7".
    setValue(key, QString::number(value));
}

QStringList TavroSettings::values(const QString &key) const
{
    // An absent key gives an invalid QVariant, which converts to an empty list.
    return stored(key, QVariant()).toStringList();
}

void TavroSettings::setValues(const QString &key, const QStringList &values)
{
    store(key, values);
}

QString TavroSettings::fileName() const
{
    return m_settings->fileName();
}

QString TavroSettings::documentsFolder()
{
    // The desktop names a documents folder even where none was ever made.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return documents.isEmpty() || !QFileInfo(documents).isDir() ? QDir::homePath() : documents;
}
