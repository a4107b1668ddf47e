#include "app/joboptions.h"

#include "app/formrules.h"
#include "common/jobparameters.h"
#include "platform/drivebackend.h"
#include "storage/jobfile.h"
#include "ui_pencopier.h"

#include <QScopedValueRollback>

JobOptions::JobOptions(Ui::PenCopierClass *form, const Platform::DriveBackend *drives, QObject *parent)
    : QObject(parent)
    , ui(form)
    , drives(drives)
{
    // The boxes offer what a job file may hold and the controller takes.
    ui->spinBoxTotalCopies->setMaximum(JobParameters::MaxCopies);
    retranslate();
    // toggled, not clicked: a screen reader's toggle action and the
    // keyboard change the box without a click.
    connect(ui->groupBoxFormat, &QGroupBox::toggled, this, &JobOptions::applyFormat);
    connect(ui->radioButtonNtfs, &QAbstractButton::toggled, this, &JobOptions::ntfsToggled);
    connect(ui->spinBoxThreadNum, &QSpinBox::valueChanged, this, &JobOptions::portsChanged);
}

void JobOptions::setPreset(int fixed, bool editable)
{
    fixedPorts = fixed;
    portsEditable = editable;
}

bool JobOptions::ntfsAvailable() const
{
    return drives && drives->canFormat(Platform::FileSystem::Ntfs);
}

QString JobOptions::ntfsText() const
{
    return ntfsAvailable() ? texts.ntfs : texts.ntfsUnavailable;
}

void JobOptions::retranslate()
{
    texts.ntfs = tr("NTFS");
    texts.ntfsUnavailable = tr("NTFS (not available here)");
}

void JobOptions::reset(bool editable)
{
    ui->groupBoxVirusProt->setEnabled(false);

    ui->spinBoxTotalCopies->setMinimum(1);
    ui->spinBoxThreadNum->setMinimum(1);
    ui->spinBoxTotalCopies->setValue(1);
    ui->spinBoxThreadNum->setValue(1);

    ui->radioButtonFat32->setChecked(true);
    ui->radioButtonCheckQuick->setChecked(true);
    ui->groupBoxFormat->setChecked(false);
    ui->groupBoxIntegrity->setChecked(false);
    ui->checkBoxContinuous->setChecked(false);
    applyFormat(false);

    // The option changes only after the boxes took a new job's values, so
    // those values never count as the operator's choice.
    portsEditable = editable;
    ui->spinBoxThreadNum->setEnabled(portsEditable);
}

void JobOptions::fill(JobFile &job) const
{
    job.groupBoxIntegrity = ui->groupBoxIntegrity->isChecked();
    job.radioButtonCheckQuick = ui->radioButtonCheckQuick->isChecked();
    job.radioButtonCheckMd5 = ui->radioButtonCheckMd5->isChecked();
    job.groupBoxFormat = ui->groupBoxFormat->isChecked();
    job.radioButtonFat32 = ui->radioButtonFat32->isChecked();
    job.radioButtonNtfs = ui->radioButtonNtfs->isChecked();
    job.groupBoxVirusProt = ui->groupBoxVirusProt->isChecked();
    job.spinBoxTotalCopies = ui->spinBoxTotalCopies->value();
    job.spinBoxThreadNum = ui->spinBoxThreadNum->value();
    job.continuousPorts = ui->checkBoxContinuous->isChecked();
}

void JobOptions::apply(const JobFile &job)
{
    ui->groupBoxIntegrity->setChecked(job.groupBoxIntegrity);
    ui->radioButtonCheckQuick->setChecked(job.radioButtonCheckQuick);
    ui->radioButtonCheckMd5->setChecked(job.radioButtonCheckMd5);
    ui->radioButtonFat32->setChecked(!job.ntfs());
    ui->radioButtonNtfs->setChecked(job.ntfs());
    ui->spinBoxTotalCopies->setValue(job.spinBoxTotalCopies);
    ui->checkBoxContinuous->setChecked(job.continuousPorts);
    if (portsEditable)
        ui->spinBoxThreadNum->setValue(job.spinBoxThreadNum);
    else
        userPorts = qMax(1, job.spinBoxThreadNum);

    ui->groupBoxFormat->setChecked(job.groupBoxFormat);
    applyFormat(job.groupBoxFormat);
    // The lock is what was saved; the coupling above only decides whether
    // the box can be changed.
    ui->groupBoxVirusProt->setChecked(
        JobFile::virusProtectionAfterLoad(job.groupBoxFormat, job.ntfs(), job.groupBoxVirusProt));
}

void JobOptions::applyFormat(bool checked)
{
    ui->radioButtonFat32->setEnabled(checked);
    ui->radioButtonNtfs->setEnabled(checked && ntfsAvailable());
    if (!checked || ui->radioButtonNtfs->isChecked()) {
        ui->groupBoxVirusProt->setEnabled(checked);
        ui->groupBoxVirusProt->setChecked(checked);
    }
}

void JobOptions::ntfsToggled(bool checked)
{
    ui->groupBoxVirusProt->setEnabled(checked);
    ui->groupBoxVirusProt->setChecked(checked);
}

void JobOptions::setPortsEditable(bool editable)
{
    ui->spinBoxThreadNum->setEnabled(editable);
    portsEditable = editable;
    const QScopedValueRollback<bool> guard(settingPorts, true);
    ui->spinBoxThreadNum->setValue(
        FormRules::portsShown(portsEditable, userPorts, fixedPorts, ui->spinBoxTotalCopies->value()));
}

void JobOptions::portsChanged(int ports)
{
    // Only the operator's own choices count, never the preset the box shows
    // while the option is off.
    if (portsEditable && !settingPorts)
        userPorts = ports;
}

void JobOptions::updatePorts()
{
    const int copies = ui->spinBoxTotalCopies->value();
    // While the option is on, the box's own clamp is the operator's choice.
    ui->spinBoxThreadNum->setMaximum(JobParameters::mostPorts(copies));
    if (!portsEditable) {
        const QScopedValueRollback<bool> guard(settingPorts, true);
        ui->spinBoxThreadNum->setValue(FormRules::portsShown(false, userPorts, fixedPorts, copies));
    }
}
