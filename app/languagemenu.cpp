/*
 * Builds one exclusive menu entry per language code and turns a triggered entry into a switch of
 * translators. A switch drops the old translator, loads the new one, sets the default locale,
 * sends languageLoaded, installs Qt's texts and then the program's own, and sends
 * languageInstalled. The startup choice takes the same path by triggering an entry, so listeners
 * must be connected before selectStartup is called.
 */
#include "app/languagemenu.h"

#include "app/languageaction.h"

#include <QActionGroup>
#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QLoggingCategory>
#include <QMenu>
#include <QTranslator>

Q_LOGGING_CATEGORY(lcLanguage, "vexo.window.language")

LanguageMenu::LanguageMenu(QMenu *menu, QObject *parent)
    : QObject(parent)
{
    auto *group = new QActionGroup(menu);
    group->setExclusive(true);
    for (const QString &code : LanguageAction::availableLanguages()) {
        auto *action = new LanguageAction(code, menu);
        action->setCheckable(true);
        // Each language under its own name, so that an operator who does not
        // read the present one still finds theirs.
        action->setText(nativeName(code));
        connect(action, &LanguageAction::changeLanguage, this, &LanguageMenu::change);
        group->addAction(action);
        // The menu owns the entries; the map only finds them by code, and its pointers turn null
        // if the menu goes first.
        actions.insert(code, action);
    }
    menu->addActions(group->actions());
}

QString LanguageMenu::nativeName(const QString &code)
{
    const QLocale locale(code);
    switch (locale.language()) {
    case QLocale::English:
        return QStringLiteral("English");
    case QLocale::Spanish:
        return QStringLiteral("Español");
    case QLocale::Portuguese:
        return QStringLiteral("Português");
    default:
        break;
    }
    QString name = locale.nativeLanguageName();
    if (!name.isEmpty())
        name[0] = name.at(0).toUpper();
    return name;
}

QString LanguageMenu::selectStartup(const QString &stored)
{
    QString chosen = stored;
    if (!actions.value(chosen)) {
        const QString system = QLocale::system().name();
        chosen = actions.value(system) ? system : QStringLiteral("en_GB");
    }
    // Set before the entry is triggered, so a code is returned even when there is no entry for it.
    language = chosen;
    if (LanguageAction *action = actions.value(chosen))
        action->doAction();
    return language;
}

bool LanguageMenu::change(const QString &code)
{
    if (translator) {
        QCoreApplication::removeTranslator(translator);
        delete translator.data();
    }
    language = code;
    translator = new QTranslator(this);
    if (!translator->load(QStringLiteral(":/vexo/languages/vexo_") + code)) {
        qCWarning(lcLanguage) << "cannot load the translation" << code;
        return false;
    }
    QLocale::setDefault(QLocale(code));
    Q_EMIT languageLoaded(code);
    // Qt searches the translator installed last first, so the program's own texts win where both
    // have one.
    installQtTranslator(code);
    QCoreApplication::installTranslator(translator);
    Q_EMIT languageInstalled(code);
    return true;
}

QString LanguageMenu::qtTranslationsPath()
{
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}

void LanguageMenu::installQtTranslator(const QString &code)
{
    // Done for English too, so that a switch from Spanish leaves no Spanish dialog buttons behind.
    if (qtTranslator) {
        QCoreApplication::removeTranslator(qtTranslator);
        delete qtTranslator.data();
    }
    // English is Qt's own language.
    if (code.startsWith(QLatin1String("en")))
        return;
    qtTranslator = new QTranslator(this);
    // For "pt_PT" the second attempt looks for "qtbase_pt_BR": section keeps the "pt" before the
    // hyphen.
    const QLocale locale(code);
    // Debian ships Portuguese for Qt only as spoken in Brazil; its buttons
    // and dialogs read the same for a Portuguese operator.
    if (qtTranslator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"), qtTranslationsPath())
        || qtTranslator->load(QStringLiteral("qtbase_") + locale.bcp47Name().section(u'-', 0, 0)
                                  + QStringLiteral("_BR"),
                              qtTranslationsPath())) {
        QCoreApplication::installTranslator(qtTranslator);
    } else {
        qCWarning(lcLanguage) << "Qt's own translation for" << code << "is missing under" << qtTranslationsPath()
                              << "(Debian package qt6-translations-l10n)";
        // Deleting the translator clears the QPointer, so the next switch finds nothing to remove.
        delete qtTranslator.data();
    }
}
