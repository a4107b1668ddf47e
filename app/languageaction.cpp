/*
 * Turns the names of the translation files built into the program into language codes, and gives
 * each menu entry the code it sends out when triggered.
 */
#include "app/languageaction.h"

#include <QDir>
#include <QRegularExpression>

LanguageAction::LanguageAction(QString shortName, QObject *parent)
    : QAction(parent)
    , shortName(std::move(shortName))
{
    connect(this, &QAction::triggered, this, &LanguageAction::doAction);
}

void LanguageAction::doAction()
{
    // LanguageMenu::selectStartup calls this without a click, so the check mark is set here.
    setChecked(true);
    Q_EMIT changeLanguage(shortName);
}

QString LanguageAction::codeOfFileName(const QString &fileName)
{
    // The prefix may hold no underscore, and a name with a dot, such as "vexo_es.qm", does not
    // match.
    static const QRegularExpression pattern(QStringLiteral("^[^_]*_(\\w+)$"));
    const QRegularExpressionMatch match = pattern.match(fileName);
    return match.hasMatch() ? match.captured(1) : QString();
}

QStringList LanguageAction::availableLanguages()
{
    static const QStringList languages = [] {
        QStringList codes;
        const QStringList names = QDir(QStringLiteral(":/vexo/languages")).entryList();
        for (const QString &name : names) {
            const QString code = codeOfFileName(name);
            if (!code.isEmpty())
                codes.append(code);
        }
        return codes;
    }();
    return languages;
}
