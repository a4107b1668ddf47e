#pragma once

#include <QString>

// What the Source page says about the folder being typed, kept apart from the
// widgets so that each rule can be checked on its own.
namespace SourceRules {

// Why the typed text cannot be a source folder (empty, relative, missing, a
// file, unreadable), in a sentence for the operator; empty when it can be
// measured.
QString problem(const QString &path);

// Why a measured folder cannot be copied: it holds no byte to copy.
QString emptyProblem();

// The label that an "autorun.inf" in the folder sets for the pens, empty when
// it sets none. Section and key names in that file are case-insensitive, so
// "[autorun]", "[AutoRun]" and "[AUTORUN]" are the same section.
QString autorunLabel(const QString &folder);

// Reads the label from the text of an "autorun.inf" file.
QString autorunLabelOfText(const QString &text);

} // namespace SourceRules
