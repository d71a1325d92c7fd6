#pragma once

#include "dvd/titlestreams.h"

#include <QByteArray>
#include <QList>
#include <QSize>
#include <QString>

// A disc's subtitle pictures made ready for the transcoder: cut to an item's span and written
// as a VobSub pair (.idx and .sub), which carries the disc's palette with the pictures.

// When a picture shows and clears, from its control sequences, in seconds after its own start;
// `clear` is negative when it says nothing of clearing (it then shows until the next picture).
struct SubpictureTimes {
    double show = 0;
    double clear = -1;
};
SubpictureTimes ReadSubpictureTimes(const QByteArray& unit);
// The picture as if it had begun `seconds` later: each control sequence that much sooner
// (none before its start), so it still shows and clears at the same moments.
QByteArray SubpictureStartedLater(const QByteArray& unit, double seconds);

// The picture placed `right` and `down` pixels further on its canvas.
QByteArray SubpictureMoved(const QByteArray& unit, int right, int down);
// The canvas a track's pictures are placed on so that a player, which spreads the canvas over
// the whole frame, puts them where they lie on the disc's picture: the disc's canvas grown by
// the bars the frame adds around the picture (`picture` inside `frame`; the canvas as it is
// when either is empty or they are alike). The pictures move by half the growth.
QSize FramedCanvas(QSize canvas, QSize picture, QSize frame);

// The pictures that show between `from` and `to` (title seconds): one already showing at
// `from` begins there, as a player would have it on screen.
QList<Subpicture> SubpicturesInSpan(const QList<Subpicture>& pictures, double from, double to);

// A palette entry of the disc (0x00YYCrCb, the video's own range) as the RGB a VobSub index
// holds.
quint32 PaletteRgb(quint32 yCrCb);

struct VobSubStream {
    QList<Subpicture> pictures; // `at` in the output's input seconds (never negative)
    QList<quint32> palette;     // the disc's sixteen colours
    QSize frame;                // the disc's picture, which the pictures are placed on
    QString language;           // two letters, or empty
};
// Writes `base`.idx and `base`.sub; false, with the system's reason, when they cannot be.
bool WriteVobSub(const QString& base, const VobSubStream& stream, QString* error);
