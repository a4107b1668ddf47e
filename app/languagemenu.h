#pragma once

#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>

class LanguageAction;
class QMenu;
class QTranslator;

// The Language menu and the translators behind it: ours, and Qt's own for
// the texts of its dialogs and buttons. Switching also makes the language's
// locale the default, so numbers and sizes read as the language writes them.
class LanguageMenu : public QObject
{
    Q_OBJECT

public:
    // Fills the menu with one checkable entry per compiled-in language.
    LanguageMenu(QMenu *menu, QObject *parent);

    QString current() const { return language; }

    // The language to start in: the stored one if compiled in, else the
    // system's, else English. Returns the code chosen.
    QString selectStartup(const QString &stored);

    // Loads and installs a language; false (and nothing installed) when its
    // translation cannot be loaded.
    bool change(const QString &code);

    // A language's name as its speakers write it ("Español").
    static QString nativeName(const QString &code);

    // Where Qt's own translations are looked for; Debian's qt6-translations-l10n.
    static QString qtTranslationsPath();

Q_SIGNALS:
    // A language was loaded and is about to be installed: whoever
    // retranslates on the language change event gets ready for it.
    void languageLoaded(const QString &code);
    // The language is installed.
    void languageInstalled(const QString &code);

private:
    void installQtTranslator(const QString &code);

    QMap<QString, QPointer<LanguageAction>> actions;
    QString language;
    QPointer<QTranslator> translator;
    QPointer<QTranslator> qtTranslator;
};
