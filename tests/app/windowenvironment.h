#pragma once

#include "app/lineedit.h"
#include "app/pencopier.h"
#include "platform/virtual/virtualdrives.h"
#include "ui_pencopier.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

// Where a window under test keeps its settings and finds its pens: both in
// temporary folders, so that no test touches the user's own.
class WindowEnvironment
{
public:
    // Call from initTestCase(), before any window or settings object exists.
    void setUp()
    {
        QStandardPaths::setTestModeEnabled(true);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_config.path());
        QString error;
        m_drives = Platform::VirtualDrives::open(m_pens.path(), &error);
        QVERIFY2(m_drives, qPrintable(error));
    }

    QString settingsFile() const { return m_config.path() + QStringLiteral("/Norvane.ini"); }
    void forgetSettings() const { QFile::remove(settingsFile()); }
    void store(const QString &key, const QString &value) const
    {
        QSettings(settingsFile(), QSettings::IniFormat).setValue(QStringLiteral("Global/") + key, value);
    }
    QString stored(const QString &key) const
    {
        return QSettings(settingsFile(), QSettings::IniFormat).value(QStringLiteral("Global/") + key).toString();
    }

    // Gives the window a small source folder and waits until it is measured,
    // as the Source page asks before a job can start.
    void chooseSource(PenCopier &window) const
    {
        QFile file(m_source.filePath(QStringLiteral("handout.txt")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write("Programme of the day\n"), qint64(21));
        file.close();
        window.sourceField()->setText(m_source.path());
        QTRY_VERIFY(window.form()->page1goTo2->isEnabled());
    }

    const QTemporaryDir &pens() const { return m_pens; }
    Platform::VirtualDrives *drives() const { return m_drives.get(); }

private:
    QTemporaryDir m_config;
    QTemporaryDir m_pens;
    QTemporaryDir m_source;
    std::unique_ptr<Platform::VirtualDrives> m_drives;
};

// Answers the next modal message box with the given button once it shows.
inline void answerNextMessageBox(QMessageBox::StandardButton button, QString *seenText = nullptr)
{
    QTimer::singleShot(0, qApp, [button, seenText] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box) {
            answerNextMessageBox(button, seenText);
            return;
        }
        if (seenText)
            *seenText = box->text();
        box->button(button)->click();
    });
}
