#pragma once

#include <QMetaType>

// Where one pen of a job stands, as the operator should see it. A pen in its
// set goes through the steps in this order, skipping those the job does not
// ask for, and ends Done or Failed; it stays so until it is taken out.
enum class PenState {
    // Plugged in, in no set.
    Plugged,
    // Taken into the set being processed, waiting for its next step.
    InSet,
    Formatting,
    Labelling,
    Copying,
    Protecting,
    Checking,
    Ejecting,
    // Copied, checked as asked and ejected: safe to take out and keep.
    Done,
    // No good copy: to be taken out and set aside.
    Failed
};

Q_DECLARE_METATYPE(PenState)
