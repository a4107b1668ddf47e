/*
 * Composes the About box's rich text and shows it in a modal message box over the given window.
 */
#include "app/aboutbox.h"

#include <QMessageBox>

QString AboutBox::text(const QString &version, const QString &qtVersion)
{
    return tr("<h3>Vexo %1</h3><p>Duplicates one folder onto many USB pens at once.</p>"
              "<p>Copyright © 2026 Norvane. All rights reserved.</p>"
              "<p>Built with Qt %2, used under the GNU Lesser General Public License, version 3.</p>")
        .arg(version, qtVersion);
}

void AboutBox::show(QWidget *window)
{
    // qVersion() reports the Qt library loaded at run time, not the one compiled against.
    QMessageBox::about(window, tr("About Vexo"), text(QStringLiteral(VEXO_VERSION), QString::fromLatin1(qVersion())));
}
