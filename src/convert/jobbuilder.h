#pragma once

#include "convert/conversionjob.h"
#include "convert/profileoptions.h"
#include "core/preferences.h"

#include <optional>

// Where a run takes its items, disc and settings from: the window's controls, or the options
// of the headless mode.
struct ConversionJobSource {
    QList<ConversionItem> items;
    QString outputFolder; // an existing folder, or a new one under an existing folder
    QString volumeName;
    QString outputExtension;
    double frameRate = 0;
    QString discPath;
    QString workDir;
    GeneralPreferences settings;
    QString profilePath;
    ShownText shownText;
    // Chosen for this run beside the profile (the command line's --all-audio, --subtitle-track
    // and --all-subtitles); otherwise the profile's "Audio Tracks" and "Subtitles" rows say.
    std::optional<AudioTracksChoice> audioTracks;
    std::optional<SubtitlesChoice> subtitles;
};

// The profile rows that say which streams an output holds; they give the transcoder nothing.
inline constexpr char AudioTracksRow[] = "Audio Tracks";
inline constexpr char SubtitlesRow[] = "Subtitles";
// What the rows' values ("all", "track") ask for; anything else, or no row, keeps the default.
AudioTracksChoice AudioTracksOf(const QList<ProfileOption>& options);
SubtitlesChoice SubtitlesOf(const QList<ProfileOption>& options);

struct TDVDInformation;
class TTaskTree;

// A loaded disc's checked items with the profile's own values, as the headless mode starts them
// (the window takes the values shown in its controls instead).
ConversionJobSource DiscJobSource(const TTaskTree& tree, const TDVDInformation& info,
                                  const QString& outputExtension, const QString& outputFolder,
                                  const GeneralPreferences& settings, const QString& profilePath);

// The job Start hands to the driver, the profile's values read once, now; makes the output
// folder when only its parent exists.
// `memory` is the encoder memory the option block leaves, kept by the caller between runs.
ConversionJob BuildConversionJob(const ConversionJobSource& source, EncoderMemory& memory);

// The output folder Start accepts: an existing folder, or a new one whose parent exists.
bool OutputFolderUsable(const QString& outputText);
