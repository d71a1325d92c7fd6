#pragma once

#include "dvd/ifotypes.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <atomic>

class IVobSectors;
class QIODevice;

// A title's sound tracks and subtitles read straight from its VOBs, timed as a player times
// them: in seconds from the title's start, whatever the timestamps of each cell.

struct TitleStreamRequest {
    QList<TCell> cells; // the title's, in the order they play
    double from = 0;    // the span, in title seconds
    double to = 0;
    // As the listing gives them: 128 up AC3, 136 up DTS, 160 up LPCM, 0 to 7 MPEG audio.
    QList<int> audioIds;
    QList<int> subtitleIds; // 0x20 up
};

// One subtitle picture as the disc holds it (its size, pixels and control sequences), and the
// title second it begins at.
struct Subpicture {
    double at = 0;
    QByteArray unit;
};

struct TitleStreams {
    QString problem; // why the streams could not be read; empty when they were
    // Per sound track written: the title second its first sample is timed at in what was
    // written. A track without a packet in the span has none.
    QHash<int, double> soundStarts;
    QHash<int, QList<Subpicture>> subpictures; // per subtitle stream, in order
    int unreadableSectors = 0;                 // skipped, the rest read on
};

// How far before the span each kind is read: a sound track from a little before its start, so
// the transcoder can cut it there; subtitles from a minute before, since one showing at the
// start may have begun well before it.
inline constexpr double SoundMarginSeconds = 1;
inline constexpr double SubtitleMarginSeconds = 60;

// Reads the request's streams from the title's cells (one camera of each angle block), from
// the margin before the span to a second past its end. Each sound track's packets go to its
// device as a program stream of their own, their timestamps made title time (plus
// `TitleStreamOffsetSeconds`, so that none is negative); the subtitles are gathered whole.
// Ends early, with a problem, when `stop` is set.
TitleStreams ReadTitleStreams(IVobSectors& vobs, const TitleStreamRequest& request,
                              const QHash<int, QIODevice*>& soundOut, const std::atomic_bool& stop);
inline constexpr double TitleStreamOffsetSeconds = 10;
