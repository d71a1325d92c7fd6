#pragma once

#include "convert/chaptermarks.h"
#include "convert/commandlines.h"
#include "dvd/tasknode.h"

#include <QList>
#include <QString>

// A run's items and settings, settled when it starts: plain values that nothing changes while
// the run goes on.

enum class OverwriteChoice { Ask, Overwrite, Rename };
// Which sound tracks an output holds: the item's chosen one, or the title's every one (the
// chosen first).
enum class AudioTracksChoice { Chosen, All };
// How the item's subtitle reaches the output: drawn into the picture, as a stream a player can
// switch on and off, or every subtitle stream of the title as such (the chosen one first).
enum class SubtitlesChoice { BurnIn, Track, AllTracks };

// One checked title or chapter as the run converts it.
struct ConversionItem {
    EncodeItem encode;
    QString outputName; // "Title01-Chapter03"
    double durationSeconds = 0;
    double frameRate = 0; // of the item's own title; 0: the disc's
    // The chapters the output may mark, where they begin in the title: all of a title's for a
    // title, its own for a chapter.
    QList<ChapterMark> chapters;
    // Where the title lies on the disc and what its streams are, for reading its sound tracks
    // and subtitles beside the encoder.
    TTitleSource source;
    QStringList audioTracks; // the title's, as the list shows them: "English AC3 6ch"
    QStringList subtitles;   // the title's subtitle languages, as shown, "None" first
    QSize storedFrame;       // the title's pictures as the disc stores them: 720×480
};

// What a run needs to know, settled when Start is pressed.
struct ConversionJob {
    QList<ConversionItem> items;
    QString outputDir; // ends in "/"
    QString volumeName;
    QString outputExtension; // ".mp4"
    double frameRate = 0;
    QString discPath;
    // Where the intermediate files go; a folder that does not exist when the run starts gives
    // way to the program folder for the whole run.
    QString workDir;
    OverwriteChoice overwrite = OverwriteChoice::Ask;
    ToolCommand encoderOptionBlock;
    EncoderMemory encoderMemory; // as the option block left it
    // The transcoder's options as the profile gave them when the run started (the
    // deinterlacing is settled per item).
    ToolCommand transcoderOptions;
    AudioTracksChoice audioTracks = AudioTracksChoice::Chosen;
    SubtitlesChoice subtitles = SubtitlesChoice::BurnIn;
};

// A converted item whose output lacks something asked for: "AVI holds only one sound track: the
// chosen one was kept".
struct ItemNote {
    QString fileName;
    QString text;
};

// An item that did not become a good output file.
struct ItemFailure {
    QString fileName; // the output file's name
    QString reason;
    QString toolOutput; // the failing tool's last lines
};

// How a run went, for its report.
struct RunResult {
    QList<ItemFailure> failures;
    QStringList skipped; // output files kept because the user chose not to overwrite them
    QList<ItemNote> notes;
};
