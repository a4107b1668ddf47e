#pragma once

#include <QObject>
#include <QSettings>
#include <QString>
#include <QStringList>

#include <memory>

// The operator's preferences: text values in the group "Global" of one INI
// file, each change written to disk at once.
class TavroSettings : public QObject
{
    Q_OBJECT

public:
    TavroSettings(const QString &application, const QString &organization, QSettings::Scope scope,
                  const QString &directory);
    ~TavroSettings() override;

    QString value(const QString &key, const QString &defaultValue) const;
    void setValue(const QString &key, const QString &value);
    void setValue(const QString &key, int value);
    // A list of texts kept under one key, in its order; empty when absent.
    QStringList values(const QString &key) const;
    void setValues(const QString &key, const QStringList &values);

    QString fileName() const;

    // The folder in which job file dialogs open on a first run.
    static QString documentsFolder();

private:
    // One value of the group, and one written to disk at once.
    QVariant stored(const QString &key, const QVariant &defaultValue) const;
    void store(const QString &key, const QVariant &value);

    std::unique_ptr<QSettings> m_settings;
};
