/*
 * Runs real conversions for tests, with the encoder and transcoder found in the program folder.
 * OpenedDisc loads a disc folder into a task tree and its DVD information, and only() leaves a
 * single title or chapter checked. RealConversions::convert turns that tree and a profile into a
 * conversion job and runs it through TConversionDriver, waiting for its finished signal. Output
 * and intermediate files go to the object's own temporary folders unless RunOptions names others.
 */
#include "realconversion.h"

#include "convert/conversiondriver.h"
#include "convert/jobbuilder.h"
#include "convert/toolrunner.h"
#include "core/paths.h"
#include "core/programvalues.h"
#include "dvd/libdvdreadstructure.h"
#include "profiles/standardini.h"
#include "support/fakes.h"
#include "support/testfiles.h"

#include <QSignalSpy>

// The loaded disc is written into the tree and info members, so the tree's volume-name callback
// sees the same info.
OpenedDisc::OpenedDisc(const QString& folder) {
    LibDvdReadStructure reader;
    ApplyLoadedDisc(LoadDisc(folder, reader), tree, info);
}

// Titles and chapters count from 1, and chapter 0 means the title row itself. For example, only(2,
// 3) checks row 2 under top-level row 1.
QModelIndex OpenedDisc::only(int title, int chapter) {
    const QModelIndex t = tree.index(title - 1, 0);
    const QModelIndex item = chapter ? tree.index(chapter - 1, 0, t) : t;
    // Everything is unchecked first, so checks left by an earlier call or by loading do not add
    // items to the run.
    tree.applyCheckCommand(TTaskTree::CheckCommand::UncheckAll);
    tree.setChecked(item, true);
    return item;
}

RealConversions::RealConversions() : m_programDir(TestFiles::programDir()) {}

// Profiles are scanned in the order ListFilesWithExtension returns them. The first whose [Main]
// Type matches exactly (case-sensitive) wins, and an empty string is returned when none matches.
QString RealConversions::firstProfile(const QString& type) const {
    for (const QString& f : ListFilesWithExtension(m_programDir + "Profiles", ".apf"))
        if (StandardIni(m_programDir + "Profiles/" + f).readString("Main", "Type") == type)
            return m_programDir + "Profiles/" + f;
    return {};
}

QList<ItemFailure> RealConversions::convert(const QString& profilePath, const TTaskTree& tree,
                                            const TDVDInformation& info,
                                            const QHash<QString, QString>& shown, int intermediate,
                                            const RunOptions& options) const {
    const ProgramValues values = ProgramValues::forProgramDir(m_programDir);
    // A profile without a Type is treated as mp4, which gives ".mp4".
    const QString extension = u'.' + StandardIni(profilePath).readString("Main", "Type", "mp4");
    TToolRunner runner;
    FakePrompts prompts;
    TConversionDriver driver(runner, prompts, values);
    GeneralPreferences settings = values.defaultPreferences();
    settings.workDir = options.workFolder.isEmpty() ? workFolder() : options.workFolder;
    // overwrite is set so that a run into a folder that already holds the output does not stop on
    // a prompt.
    settings.overwrite = true;
    settings.intermediate = intermediate;
    ConversionJobSource source =
        DiscJobSource(tree, info, extension,
                      options.outputFolder.isEmpty() ? outputFolder() : options.outputFolder,
                      settings, profilePath);
    const ShownText defaults = source.shownText;
    // defaults is copied out before source.shownText is replaced and is captured by value. The new
    // function therefore falls back to the profile's own texts rather than calling itself. A key
    // in shown overrides the text for every parameter group.
    source.shownText = [defaults, shown](ParameterGroup g, const QString& key) {
        return shown.contains(key) ? std::optional<QString>(shown[key]) : defaults(g, key);
    };
    source.audioTracks = options.audioTracks;
    source.subtitles = options.subtitles;
    EncoderMemory memory;
    // The spy is attached before the run starts.
    QSignalSpy done(&driver, &TConversionDriver::finished);
    driver.run(BuildConversionJob(source, memory));
    // After 180 s without a finished signal, a single failure with empty fields is returned
    // instead of the driver's list.
    if (!done.wait(180000))
        return {{"", "the run did not end", ""}};
    // Notes are copied out only when the caller passed somewhere to put them.
    if (options.notes)
        *options.notes = driver.result().notes;
    return driver.failures();
}
