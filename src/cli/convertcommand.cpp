/*
 * Runs a conversion without a window. The job is either built from CliOptions and the stored
 * settings, or taken back from an interrupted run found in the state folder. run() calls prepare
 * or prepareResume, and each either fills m_job and m_disc or returns an exit status at once.
 * After that, run wires the driver's signals to the printer and to finished, turns termination
 * signals into stop or interrupt, and starts the journal and the driver from the event loop.
 * finished() prints the results, sets m_status and ends the event loop with it.
 */
#include "cli/convertcommand.h"

#include "cli/commandinputs.h"
#include "cli/listing.h"
#include "cli/runreport.h"
#include "convert/completion.h"
#include "convert/jobbuilder.h"
#include "convert/profileoptions.h"
#include "core/programvalues.h"
#include "platform/terminationsignals.h"
#include "profiles/profilefile.h"
#include "profiles/profilereader.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTimer>

#include <csignal>
#include <cstdio>

// The two lambdas given to m_tree read m_info and m_settings each time they are called, so they
// see the volume name and output extension that prepare sets later.
TConvertCommand::TConvertCommand(const CliOptions& options, const ProgramValues& values)
    : m_o(options), m_values(values), m_settings(ReadStoredSettings(values)),
      m_tree([this] { return m_info.VolumeName; }, [this] { return m_settings.outputExtension(); }),
      m_driver(m_runner, m_prompts, values), m_journal(values.folders.stateDir, m_driver),
      m_printer(options.json) {}

TConvertCommand::~TConvertCommand() = default;

// The steps run in this order: choose the profile; apply the overrides and check the folders;
// apply the profile's --set rows; load the disc and select its items; build the job. It returns an
// exit status to stop, or nothing when the job is ready.
std::optional<int> TConvertCommand::prepare() {
    const CliOptions& o = m_o;
    const ProfileChoice profile = ChooseProfile(m_values, m_settings.profileName(), o.profile);
    if (!profile.error.isEmpty())
        return usageError(profile.error);
    GeneralPreferences general = m_settings.general();
    if (o.intermediate)
        general.intermediate = *o.intermediate;
    // Yes sets overwrite and clears ask, Ask clears overwrite and sets ask, and Rename clears
    // both.
    if (o.overwrite) {
        general.overwrite = *o.overwrite == CliOptions::Overwrite::Yes;
        general.ask = *o.overwrite == CliOptions::Overwrite::Ask;
    }
    if (!o.outputDir.isEmpty())
        general.outputPath = o.outputDir;
    // This runs after --output is applied, so it checks the folder that will actually be used.
    if (!OutputFolderUsable(general.outputPath))
        return usageError(QStringLiteral("the output folder %1 does not exist, nor does its parent")
                              .arg(general.outputPath));
    if (!o.workDir.isEmpty()) {
        if (!QFileInfo(o.workDir).isDir())
            return usageError(QStringLiteral("the work folder %1 does not exist").arg(o.workDir));
        general.workDir = o.workDir;
    }
    m_settings.setGeneral(general);

    ProfileRows rows = ReadProfile(StandardProfileReader(profile.path));
    // A bad index in the profile is only reported; the run goes on.
    if (rows.badIndex)
        m_prompts.inform(rows.error(), {});
    // The --set rows are applied in the order given. The first one refused ends the run as a usage
    // error.
    for (const auto& [row, value] : o.sets)
        if (const QString error = rows.show(row, value); !error.isEmpty())
            return usageError(QStringLiteral("--set %1=%2: %3").arg(row, value, error));
    // The extension is read after the --set rows are applied.
    m_settings.setOutputExtension(u'.' + rows.type);

    // The requested name is set before loading, so anything reading it during the load through
    // m_tree sees it.
    m_info.VolumeName = o.volume.value_or(QString());
    if (!LoadDiscEntry(o.disc, m_tree, m_info))
        return StatusFailed;
    if (o.volume) // the name asked for wins over an image's label
        m_info.VolumeName = *o.volume;
    if (const QString error = SelectItems(m_tree, o); !error.isEmpty())
        return usageError(error);

    EncoderMemory memory;
    ConversionJobSource source =
        DiscJobSource(m_tree, m_info, m_settings.outputExtension(), m_settings.outputFolder(),
                      m_settings.general(), profile.path);
    source.shownText = ShownTextOf(rows); // the profile as --set left it
    // When both --all-subtitles and --subtitle-track are given, --all-subtitles wins.
    if (o.allAudio)
        source.audioTracks = AudioTracksChoice::All;
    if (o.allSubtitles)
        source.subtitles = SubtitlesChoice::AllTracks;
    else if (o.subtitleTrack)
        source.subtitles = SubtitlesChoice::Track;
    m_job = BuildConversionJob(source, memory);
    // The disc's identity is kept with the job so that a later --resume can compare it against the
    // disc it finds.
    m_disc = {m_info.DiscPath, m_info.VolumeName, DiscIdentity(m_info.DiscPath)};
    return std::nullopt;
}

// Progress is printed in every mode, but each item's result is printed only with --json. Because
// m_driver is the context object, the connections end together with it.
void TConvertCommand::connectDriver() {
    QObject::connect(&m_driver, &TConversionDriver::progressChanged, &m_driver,
                     [this] { m_printer.show(m_driver.progress()); });
    if (m_o.json)
        QObject::connect(&m_driver, &TConversionDriver::itemEnded, &m_driver,
                         [this](const QString& path, ItemResult result, const QString& reason) {
                             m_printer.showJson(ItemJson(path, result, reason));
                         });
    QObject::connect(&m_driver, &TConversionDriver::finished, &m_driver,
                     [this](TConversionDriver::Outcome outcome) { finished(outcome); });
}

// m_status is set only when the run completed: StatusFailed if any item failed, otherwise
// StatusSkipped if any was skipped, otherwise 0. Other outcomes exit with m_status unchanged. The
// "wrote" lines appear only when nothing failed.
void TConvertCommand::finished(TConversionDriver::Outcome outcome) {
    m_printer.end();
    m_driver.removeIntermediate();
    const RunResult result = m_driver.result();
    // Every outcome except a missing encoder ends the JSON output with a run summary.
    if (m_o.json && outcome != TConversionDriver::Outcome::EncoderMissing)
        m_printer.showJson(RunResultJson(result, m_driver.outputPaths(),
                                         outcome == TConversionDriver::Outcome::Cancelled));
    if (outcome == TConversionDriver::Outcome::Completed) {
        m_status = !result.failures.isEmpty()  ? StatusFailed
                   : !result.skipped.isEmpty() ? StatusSkipped
                                               : 0;
        if (result.failures.isEmpty())
            for (const QString& path : m_driver.outputPaths())
                err(QStringLiteral("wrote %1").arg(path));
        if (const QString report = TCompletionActions::RunReport(result); !report.isEmpty())
            std::fputs(qPrintable(report + u'\n'), stderr);
    }
    QCoreApplication::exit(m_status);
}

// The disc is reloaded from the location recorded in the interrupted run's journal. The disc's
// current identity must then pass ResumeRefusal before the saved job is reused.
std::optional<int> TConvertCommand::prepareResume() {
    const std::optional<InterruptedRun> run = FindInterruptedRun(m_values.folders.stateDir);
    if (!run)
        return usageError(QStringLiteral("no conversion was interrupted"));
    if (!LoadDiscEntry(run->disc.location, m_tree, m_info))
        return StatusFailed;
    const QString identity = DiscIdentity(m_info.DiscPath);
    if (const QString refusal = ResumeRefusal(*run, identity); !refusal.isEmpty()) {
        err(refusal);
        return StatusFailed;
    }
    m_job = run->job;
    m_job.discPath = ToolDiscPath(m_info); // a mended copy is made anew
    m_disc = {run->disc.location, run->disc.volumeName, identity};
    // This comes after every check, so a refused resume leaves the interrupted run in place for
    // another try.
    ForgetRun(*run); // this run keeps a journal of its own
    return std::nullopt;
}

// A refusal returns its status at once, without starting the event loop. Otherwise the result is
// the code that finished passes to QCoreApplication::exit.
int TConvertCommand::run() {
    if (const std::optional<int> refused =
            m_o.mode == CliOptions::Mode::Resume ? prepareResume() : prepare())
        return *refused;
    connectDriver();
    m_signals = std::make_unique<TTerminationSignals>(QList<int>{SIGINT, SIGTERM, SIGHUP, SIGPIPE});
    // Ctrl+C is the user's Stop; a kill, a closed terminal or a reader gone interrupt the run,
    // which --resume then takes up.
    QObject::connect(m_signals.get(), &TTerminationSignals::received, &m_driver, [this](int s) {
        if (s == SIGINT)
            m_driver.stop();
        else
            m_driver.interrupt();
    });
    // The zero-delay timer delays the start until exec() is running, so that finished's exit
    // reaches a live event loop. The journal is begun before the driver runs.
    QTimer::singleShot(0, &m_driver, [this] {
        m_journal.begin(m_job, m_disc);
        m_driver.run(m_job);
    });
    return QCoreApplication::exec();
}
