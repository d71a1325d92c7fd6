#pragma once

#include "dvd/ifotypes.h"

#include <QList>
#include <QString>

// Titles that a copy protection adds to mislead a copier: the main film's cells once more, in
// another order, with cells repeated, or jumping back on the disc. Converting one gives an hour
// of scrambled film.

struct TitleSuspicion {
    enum class Reason { None, Duplicate, Shuffled, Repeated, Backward };
    Reason reason = Reason::None;
    int of = 0; // the title (from 1) it copies or shuffles; 0: none
    bool suspect() const { return reason != Reason::None; }
    bool operator==(const TitleSuspicion&) const = default;
};

// One title as the disc lays it out: its title set (sectors count within one) and its cells in
// the order they play.
struct TitleLayout {
    int titleSet = 0;
    QList<TCell> cells;
};

// What is suspect of each title, in the same order. The later of two alike titles is the
// duplicate; of two with the same cells, the one that does not play them in the disc's order is
// the shuffled one (the later when neither or both do). A title that repeats a cell or jumps
// back on the disc is suspect only when it lasts at least half as long as the longest: a decoy
// passes for the film, where a short trailer or intro may well play a stretch from elsewhere.
QList<TitleSuspicion> FindDecoys(const QList<TitleLayout>& titles);

// "duplicate", "shuffled", "repeated", "backward"; empty for none.
QString SuspicionKey(TitleSuspicion::Reason reason);
// For the user: "a copy of title 1", "title 1's cells in another order", "plays a cell more
// than once", "jumps back on the disc".
QString SuspicionText(const TitleSuspicion& suspicion);
