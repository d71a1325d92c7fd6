#include "convert/outputnames.h"

#include "core/paths.h"
#include "platform/prompts.h"

#include <QFileInfo>
#include <QHash>

QString SafeFileNamePart(const QString& text) {
    QString safe = text;
    for (QChar& c : safe)
        if (c == u'/' || c.category() == QChar::Other_Control)
            c = u'_';
    return safe;
}

QString OutputPath(const ConversionJob& job, const ConversionItem& item) {
    QString path = job.outputDir;
    if (!job.volumeName.isEmpty())
        path += SafeFileNamePart(job.volumeName) + u'-';
    return path + SafeFileNamePart(item.outputName) + job.outputExtension;
}

QString HintText(const QString& volumeName, const QString& outputName, const QString& extension) {
    const QString volume =
        volumeName.size() > 18 ? volumeName.left(15) + QStringLiteral("...") : volumeName;
    return QStringLiteral("Converting: ") + volume + u'-' + outputName + extension;
}

QString RenamedPath(const QString& path, const QDateTime& now) {
    const QFileInfo info(path);
    const QString suffix = now.toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss"));
    const QString extension = info.suffix().isEmpty() ? QString() : u'.' + info.suffix();
    return FolderOfPath(path) + info.completeBaseName() + u'-' + suffix + extension;
}

QString OverwriteQuestion(const QString& fileName) {
    return QStringLiteral("The output file ") + fileName +
           QStringLiteral(" is already existent.\n\rClick \"Yes\" to overwrite it. Click \"No\" "
                          "to skip this file");
}

QString ChosenOutputPath(const ConversionJob& job, const ConversionItem& item, IPrompts& prompts,
                         const QDateTime& now) {
    const QString path = OutputPath(job, item);
    if (!QFileInfo::exists(path))
        return path;
    switch (job.overwrite) {
    case OverwriteChoice::Ask:
        return prompts.ask(OverwriteQuestion(QFileInfo(path).fileName()),
                           QStringLiteral("Output File Exists"))
                   ? path
                   : QString();
    case OverwriteChoice::Overwrite:
        return path;
    case OverwriteChoice::Rename:
        break;
    }
    return RenamedPath(path, now);
}

UnfinishedOutput UnfinishedOutputOf(const QString& outputPath) {
    static const QHash<QString, QString> formats = {
        {QStringLiteral("mp4"), QStringLiteral("mp4")},
        {QStringLiteral("m4v"), QStringLiteral("mp4")},
        {QStringLiteral("mov"), QStringLiteral("mov")},
        {QStringLiteral("mkv"), QStringLiteral("matroska")},
        {QStringLiteral("mka"), QStringLiteral("matroska")},
        {QStringLiteral("webm"), QStringLiteral("webm")},
        {QStringLiteral("avi"), QStringLiteral("avi")},
        {QStringLiteral("mpg"), QStringLiteral("mpeg")},
        {QStringLiteral("mpeg"), QStringLiteral("mpeg")},
        {QStringLiteral("vob"), QStringLiteral("vob")},
        {QStringLiteral("ts"), QStringLiteral("mpegts")},
        {QStringLiteral("flv"), QStringLiteral("flv")},
        {QStringLiteral("3gp"), QStringLiteral("3gp")},
        {QStringLiteral("mp3"), QStringLiteral("mp3")},
        {QStringLiteral("m4a"), QStringLiteral("ipod")},
        {QStringLiteral("aac"), QStringLiteral("adts")},
        {QStringLiteral("ac3"), QStringLiteral("ac3")},
        {QStringLiteral("flac"), QStringLiteral("flac")},
        {QStringLiteral("wav"), QStringLiteral("wav")},
        {QStringLiteral("ogg"), QStringLiteral("ogg")},
        {QStringLiteral("oga"), QStringLiteral("ogg")},
        {QStringLiteral("opus"), QStringLiteral("opus")},
        {QStringLiteral("wma"), QStringLiteral("asf")},
        {QStringLiteral("mp2"), QStringLiteral("mp2")}};
    const QFileInfo file(outputPath);
    const QString type = file.suffix().toLower();
    if (const auto it = formats.constFind(type); it != formats.constEnd())
        return {outputPath + QStringLiteral(".part"), *it};
    const QString folder =
        file.path() == u"." && !outputPath.startsWith(u'.') ? QString() : file.path() + u'/';
    return {folder + file.completeBaseName() + QStringLiteral(".part.") + file.suffix(), {}};
}
