#pragma once

#include "copy/allocationestimate.h"

#include <QObject>
#include <QString>

namespace Ui {
class PenCopierClass;
}

class CalcFilesSizeThread;
class LineEdit;
class QFileSystemModel;
class QLabel;
class QWidget;
class TavroSettings;
struct JobFile;

// The Source page's two fields: the source (a folder, measured while it is
// typed, or a disk image), and the pen label, with what the chosen file
// system keeps of it. A count for a text since changed is dropped, so the
// size shown is always the size of the folder in the field. A disk image
// brings its own file systems and label: the pens' settings are greyed for
// it.
class SourcePage : public QObject
{
    Q_OBJECT

public:
    // Puts the two fields into the form's rows; the window is the parent of
    // the dialogs the page opens.
    SourcePage(Ui::PenCopierClass *form, QWidget *window);

    LineEdit *sourceField() const { return sourceEdit; }
    LineEdit *labelField() const { return labelEdit; }
    LineEdit *checksumField() const { return checksumEdit; }

    // The measured size of the folder in the field; 0 while it is measured.
    // For a disk image, its size where its packing tells it, else 0.
    quint64 sourceSize() const { return size; }
    // Whether the source is a disk image rather than a folder.
    bool imageChosen() const;
    // What the folder takes on a pen with the chosen format: each file in
    // whole clusters, the largest FAT32 gives (pens over 32 GB) unless the
    // pens are made NTFS.
    quint64 spaceNeeded() const;

    // Reads the size template again from the (re)translated form and shows
    // every text of the page again in the current language.
    void retranslate();
    // Empty fields, nothing measured.
    void reset();

    void fill(JobFile &job) const;
    void apply(const JobFile &job);

    // Asks whether the typed label replaces the one the source's
    // autorun.inf sets; on No the pens keep that one and the field empties.
    void confirmLabel();
    // Lets the operator pick the source folder (or disk image), starting
    // where the last pick was made.
    void chooseSource(TavroSettings *settings);

public Q_SLOTS:
    void sourceTextChanged(const QString &text);
    void updateSizeCount(quint64 count);
    void updateSize(quint64 total);
    void updateEstimate(const AllocationEstimate &estimate);
    // Shows the space needed again, for the file system now chosen.
    void showSpaceNeeded();
    void updateLabelAdvice();
    // The operator chose between a folder and a disk image.
    void kindChanged();

private:
    void imageTextChanged(const QString &text);
    void readTexts();
    void applyFieldTexts();
    void refreshProblem();
    void showSize(quint64 total);

    Ui::PenCopierClass *ui;
    QWidget *window;
    LineEdit *sourceEdit = nullptr;
    LineEdit *labelEdit = nullptr;
    CalcFilesSizeThread *sizeCalculator = nullptr;
    QFileSystemModel *completions = nullptr;
    // What a disk image does instead of the pens' settings, and the
    // SHA-256 the operator may give it.
    QLabel *imageNote = nullptr;
    LineEdit *checksumEdit = nullptr;

    quint64 size = 0;
    AllocationEstimate estimate;
    QString estimatePath;
    // The source text the size calculator counts now; empty while none.
    QString measuredPath;
    bool measuring = false;
    quint64 lastCount = 0;

    struct Texts
    {
        QString sourceHint;
        QString imageHint;
        QString labelHint;
        QString sourceToolTip;
        QString imageToolTip;
        QString imageSize;
        QString imageSizeUnknown;
        QString imageNote;
        QString checksumHint;
        QString checksumToolTip;
        QString calculating;
        QString totalSize;
        QString spaceToolTip;
        QString totalSizeToolTip;
    } texts;
};
