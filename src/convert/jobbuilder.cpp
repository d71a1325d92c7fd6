/*
 * Builds the job a run hands on from a source that gathers the items, the disc's facts and the
 * settings. DiscJobSource fills that source from a loaded disc's task tree and the profile's own
 * defaults. BuildConversionJob copies it, makes the output folder, picks the overwrite rule and
 * reads the profile's options once to derive the encoder block, the transcoder options and the
 * stream choices. AudioTracksOf and SubtitlesOf turn the profile's two stream rows into choices,
 * and OutputFolderUsable checks the folder text before a start.
 */
#include "convert/jobbuilder.h"

#include "convert/conversionitems.h"
#include "core/paths.h"
#include "dvd/discloader.h"
#include "dvd/tasknode.h"

#include <QDir>

ConversionJobSource DiscJobSource(const TTaskTree& tree, const TDVDInformation& info,
                                  const QString& outputExtension, const QString& outputFolder,
                                  const GeneralPreferences& settings, const QString& profilePath) {
    ConversionJobSource source;
    source.items = ConversionItemsOf(tree);
    source.outputFolder = outputFolder;
    source.volumeName = info.VolumeName;
    source.outputExtension = outputExtension;
    source.frameRate = info.FrameRate;
    source.discPath = ToolDiscPath(info);
    source.workDir = settings.workDir;
    source.settings = settings;
    source.profilePath = profilePath;
    source.shownText = ProfileDefaults(profilePath);
    return source;
}

ConversionJob BuildConversionJob(const ConversionJobSource& source, EncoderMemory& memory) {
    ConversionJob job;
    job.items = source.items;
    job.outputDir = WithTrailingSeparator(source.outputFolder);
    // mkpath makes every missing level, and an existing folder is left as it is.
    QDir().mkpath(job.outputDir); // "/videos/new" under an existing "/videos" is made for it
    job.volumeName = source.volumeName;
    job.outputExtension = source.outputExtension;
    job.frameRate = source.frameRate;
    job.discPath = source.discPath;
    job.workDir = source.workDir;
    // Overwrite wins over Ask; with neither set, a clashing output is renamed.
    job.overwrite = source.settings.overwrite ? OverwriteChoice::Overwrite
                    : source.settings.ask     ? OverwriteChoice::Ask
                                              : OverwriteChoice::Rename;
    const QList<ProfileOption> options =
        CurrentProfileOptions(source.profilePath, source.shownText);
    // The block is built first because it leaves its encoder memory in `memory`; the job's copy is
    // taken only afterwards, and the transcoder's scales are read from that same memory.
    job.encoderOptionBlock = EncoderOptionBlock(options, memory, source.settings.intermediate);
    job.encoderMemory = memory;
    job.transcoderOptions = TranscoderOptions(options, EncoderScales(memory));
    // value_or's argument is evaluated even when the command line chose, so the profile row is
    // always read; a set choice still wins.
    job.audioTracks = source.audioTracks.value_or(AudioTracksOf(options));
    job.subtitles = source.subtitles.value_or(SubtitlesOf(options));
    return job;
}

namespace {
// Takes the first row whose section matches `row` ignoring case, with its value trimmed and
// lowercased, so " All " reads as "all"; no such row gives an empty string.
QString rowValue(const QList<ProfileOption>& options, const char* row) {
    for (const ProfileOption& o : options)
        if (o.section.compare(QLatin1String(row), Qt::CaseInsensitive) == 0)
            return o.value.trimmed().toLower();
    return {};
}
} // namespace

AudioTracksChoice AudioTracksOf(const QList<ProfileOption>& options) {
    return rowValue(options, AudioTracksRow) == u"all" ? AudioTracksChoice::All
                                                       : AudioTracksChoice::Chosen;
}

SubtitlesChoice SubtitlesOf(const QList<ProfileOption>& options) {
    const QString value = rowValue(options, SubtitlesRow);
    // "track" picks Track; any other value, or an empty one from a missing row, falls to BurnIn.
    return value == u"all"     ? SubtitlesChoice::AllTracks
           : value == u"track" ? SubtitlesChoice::Track
                               : SubtitlesChoice::BurnIn;
}

bool OutputFolderUsable(const QString& outputText) {
    // Empty text fails before the disk is looked at; otherwise the folder part of the text must
    // exist.
    return !outputText.isEmpty() && QDir(FolderOfPath(outputText)).exists();
}
