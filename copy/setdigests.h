#pragma once

// What the digests of a set's read have in common, whatever they hold: a set
// begins, and one that does not pass whole is abandoned.
class SetDigests
{
public:
    virtual ~SetDigests() = default;
    // Starts a set: forgets what an earlier set found.
    virtual void beginSet() = 0;
    // Ends the set without its digests.
    virtual void abandonSet() = 0;
};
