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
    if (directory.isEmpty()) {
        m_settings = std::make_unique<QSettings>(QSettings::IniFormat, scope, organization, application);
    } else {
        const QString path =
            QDir::toNativeSeparators(directory + QDir::separator() + application + QStringLiteral(".ini"));
        m_settings = std::make_unique<QSettings>(path, QSettings::IniFormat);
    }
}

TavroSettings::~TavroSettings() = default;

QString TavroSettings::value(const QString &key, const QString &defaultValue) const
{
    m_settings->beginGroup(group);
    const QString result = m_settings->value(key, defaultValue).toString();
    m_settings->endGroup();
    return result;
}

void TavroSettings::setValue(const QString &key, const QString &value)
{
    m_settings->beginGroup(group);
    m_settings->setValue(key, value);
    m_settings->endGroup();
    m_settings->sync();
}

void TavroSettings::setValue(const QString &key, int value)
{
    setValue(key, QString::number(value));
}

QStringList TavroSettings::values(const QString &key) const
{
    m_settings->beginGroup(group);
    const QStringList result = m_settings->value(key).toStringList();
    m_settings->endGroup();
    return result;
}

void TavroSettings::setValues(const QString &key, const QStringList &values)
{
    m_settings->beginGroup(group);
    m_settings->setValue(key, values);
    m_settings->endGroup();
    m_settings->sync();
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
