#pragma once

#include <QObject>
#include <QString>

namespace Ui {
class PenCopierClass;
}

namespace Platform {
class DriveBackend;
}

struct JobFile;

// The Source page's choices besides the folder and the label: integrity
// check, format and file system, autorun lock, copies and ports, with the
// rules that tie them together. The lock needs NTFS, NTFS needs a backend
// that can make it, and the port box shows the operator's own count while
// the ports option is on and the preset count while it is off.
class JobOptions : public QObject
{
    Q_OBJECT

public:
    JobOptions(Ui::PenCopierClass *form, const Platform::DriveBackend *drives, QObject *parent);

    // The preset port count (0 or less: one port) and whether the operator
    // may choose the count.
    void setPreset(int fixedPorts, bool portsEditable);

    bool ntfsAvailable() const;
    // The NTFS choice's text, saying so when this machine cannot make NTFS.
    QString ntfsText() const;

    void retranslate();
    // Back to a new job's choices; the ports option as the menu shows it.
    void reset(bool portsEditable);

    void fill(JobFile &job) const;
    void apply(const JobFile &job);

    // Formatting on or off: the file systems and the lock follow.
    void applyFormat(bool checked);
    // The ports option of the Options menu.
    void setPortsEditable(bool editable);
    // The port box's limit and, while the option is off, its preset value,
    // after the copies changed.
    void updatePorts();

private:
    void ntfsToggled(bool checked);
    void portsChanged(int ports);

    Ui::PenCopierClass *ui;
    const Platform::DriveBackend *drives;
    bool portsEditable = true;
    int fixedPorts = 0;
    int userPorts = 1;
    // The window itself sets the port box, so the value is no operator's choice.
    bool settingPorts = false;

    struct Texts
    {
        QString ntfs;
        QString ntfsUnavailable;
    } texts;
};
