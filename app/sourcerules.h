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

// Why the typed text cannot be a disk image (empty, relative, missing, a
// folder, unreadable, not an image that can be read); empty when it can.
// knownSize, when given, receives the image's size where its packing tells
// it, else -1 (the job measures it).
QString imageProblem(const QString &path, qint64 *knownSize = nullptr);

// Why a typed SHA-256 cannot be one (64 hexadecimal digits, spaces around
// them allowed); empty when it can, or when none is typed.
QString checksumProblem(const QString &text);

// The label that an "autorun.inf" in the folder sets for the pens, empty when
// it sets none. Section and key names in that file are case-insensitive, so
// "[autorun]", "[AutoRun]" and "[AUTORUN]" are the same section.
QString autorunLabel(const QString &folder);

// Reads the label from the text of an "autorun.inf" file.
QString autorunLabelOfText(const QString &text);

} // namespace SourceRules
