#pragma once

#include "convert/toolcommand.h"

#include <QList>
#include <QPoint>
#include <QSize>
#include <QString>

#include <optional>

// The streams an output takes beside the intermediate's picture and sound: the title's other
// sound tracks and its subtitles, read from the disc, each tagged with its language.

struct ExtraSound {
    QString path;      // a program stream of the track alone
    double offset = 0; // seconds its times move by to meet the intermediate's (-itsoffset)
    QString language;  // ISO 639-2: "eng", "fre", "und"
    QString title;     // "English AC3 5.1"
};

struct SubtitleTrack {
    QString indexPath; // a VobSub index (.idx) beside its pictures (.sub)
    QString language;  // ISO 639-2
};

// A subtitle drawn into the picture: the disc's canvas scaled onto the place the picture takes
// in the intermediate's frame (inside any black bars around it).
struct SubtitleDrawing {
    QString indexPath;
    QSize place;
    QPoint at;
};

struct TranscodeStreams {
    // The intermediate's own sound comes first and is the default, named by these when
    // `language` is set (the output type keeps names), like the other tracks.
    QString language;
    QString title;
    QList<ExtraSound> sounds;
    QList<SubtitleTrack> subtitles;
    bool firstSubtitleShown = false; // the chosen one leads and players show it at once
    std::optional<SubtitleDrawing> drawing;

    bool any() const { return !sounds.isEmpty() || !subtitles.isEmpty() || drawing.has_value(); }
};

// The inputs the streams add, in this order: the sounds, the subtitle tracks, the drawn
// subtitle.
ToolCommand StreamInputs(const TranscodeStreams& streams);
// The profile's options (`options`) with the streams mapped, tagged and drawn from their
// inputs, numbered from `firstInput`, and the intermediate's sound moved `soundLead` seconds
// earlier (WithSoundShift). Without streams the options are those of WithSoundShift alone.
// The profile's own video filter goes into the graph that draws a subtitle; its sound filter
// serves every track.
ToolCommand WithStreams(const ToolCommand& options, const TranscodeStreams& streams, int firstInput,
                        double soundLead);

// An output type that keeps several sound tracks (Matroska, WebM, MP4 and its kin).
bool HoldsSoundTracks(const QString& outputExtension);
// An output type that keeps DVD subtitles as tracks (Matroska, MP4 and its kin).
bool HoldsSubtitleTracks(const QString& outputExtension);

// ISO 639-2 (the bibliographic form, as Matroska takes it) of a disc's two letters: "en" gives
// "eng", "fr" "fre", "de" "ger"; "und" when unset or unknown.
QString LanguageTag(const QString& twoLetters);
// A track's title from the list's text ("English AC3 6ch") and its channels: "English AC3 5.1".
QString SoundTrackTitle(const QString& shown, int channels);
