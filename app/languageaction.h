#pragma once

#include <QAction>
#include <QStringList>

// A Language menu entry that names its language by code (e.g. "es_ES").
class LanguageAction : public QAction
{
    Q_OBJECT

public:
    LanguageAction(QString shortName, QObject *parent);

    QString languageCode() const { return shortName; }

    // Codes of the translations compiled in, in the order of their file names.
    static QStringList availableLanguages();

    // The language part of a translation file name: "vexo_pt_PT" gives
    // "pt_PT"; empty when the name carries none.
    static QString codeOfFileName(const QString &fileName);

Q_SIGNALS:
    void changeLanguage(QString shortName);

public Q_SLOTS:
    void doAction();

private:
    QString shortName;
};
