#include "convert/subtitlefiles.h"

#include "dvd/mpegps.h"

#include <QFile>
#include <QSaveFile>

#include <algorithm>
#include <cmath>

namespace {

// A control sequence's date counts steps of 1024 clock ticks.
constexpr double dateStepsPerSecond = 90000.0 / 1024;

quint16 u16(const QByteArray& b, int at) {
    return quint16(quint8(b[at]) << 8 | quint8(b[at + 1]));
}

// Calls `visit(position, date, commands)` for each control sequence, in order, as long as the
// unit holds them.
template <typename Visit> void eachControlSequence(const QByteArray& unit, const Visit& visit) {
    if (unit.size() < 4)
        return;
    int at = u16(unit, 2);
    for (int guard = 0; guard < 64 && at >= 4 && at + 4 <= unit.size(); ++guard) {
        const int next = u16(unit, at + 2);
        visit(at, u16(unit, at), at + 4);
        if (next <= at) // the last points at itself
            return;
        at = next;
    }
}

// Where the sequence's commands, from `at`, hold `wanted` (its arguments all inside the unit);
// -1 when they do not. Each command's own length is stepped over.
int commandAt(const QByteArray& unit, int at, int wanted) {
    static constexpr int lengths[] = {0, 0, 0, 2, 2, 6, 4};
    while (at < unit.size()) {
        const int command = quint8(unit[at]);
        if (command == wanted)
            return wanted < int(std::size(lengths)) && at + lengths[wanted] < unit.size() ? at : -1;
        if (command == 0xFF)
            return -1;
        if (command == 0x07) { // its own size follows
            if (at + 2 >= unit.size())
                return -1;
            at += 1 + u16(unit, at + 1);
            continue;
        }
        if (command >= int(std::size(lengths)))
            return -1;
        at += 1 + lengths[command];
    }
    return -1;
}

bool holdsCommand(const QByteArray& unit, int at, int wanted) {
    return commandAt(unit, at, wanted) >= 0;
}

QString idxTime(double seconds) {
    // Rounded up: a picture placed at a span's first moment must not fall before it.
    const qint64 ms = qint64(std::ceil(seconds * 1000 - 1e-6));
    return QStringLiteral("%1:%2:%3:%4")
        .arg(ms / 3600000, 2, 10, QChar(u'0'))
        .arg(ms / 60000 % 60, 2, 10, QChar(u'0'))
        .arg(ms / 1000 % 60, 2, 10, QChar(u'0'))
        .arg(ms % 1000, 3, 10, QChar(u'0'));
}

// One picture as the packs of a subtitle stream, each a sector long, the first with its time.
QByteArray picturePacks(const QByteArray& unit, double at) {
    constexpr int substream = 0x20;
    const qint64 pts = qint64(std::ceil(at * 1000 - 1e-6)) * 90;
    QByteArray packs;
    for (int done = 0; done < unit.size() || done == 0;) {
        const bool first = done == 0;
        QByteArray pack = PackHeader(pts);
        const int headerData = first ? 5 : 0;
        const int room = VobSectorSize - pack.size() - 9 - headerData - 1;
        const int take = std::min<int>(room, unit.size() - done);
        int stuffing = 0, padding = room - take;
        if (padding > 0 && padding < 6) { // too little for a padding packet
            stuffing = padding;
            padding = 0;
        }
        const int length = 3 + headerData + stuffing + 1 + take;
        pack += QByteArray::fromRawData("\0\0\1\xBD", 4);
        pack += char(length >> 8);
        pack += char(length & 0xFF);
        pack += char(0x81);
        pack += char(first ? 0x80 : 0x00);
        pack += char(headerData + stuffing);
        if (first) {
            char field[5] = {0x21, 0, 0, 0, 0};
            WriteTimestamp(field, pts);
            pack.append(field, 5);
        }
        pack += QByteArray(stuffing, char(0xFF));
        pack += char(substream);
        pack += unit.mid(done, take);
        if (padding > 0) {
            pack += QByteArray::fromRawData("\0\0\1\xBE", 4);
            pack += char((padding - 6) >> 8);
            pack += char((padding - 6) & 0xFF);
            pack += QByteArray(padding - 6, char(0xFF));
        }
        packs += pack;
        done += take;
        if (take == 0)
            break;
    }
    return packs;
}

} // namespace

SubpictureTimes ReadSubpictureTimes(const QByteArray& unit) {
    SubpictureTimes times;
    bool shown = false;
    eachControlSequence(unit, [&](int, int date, int commands) {
        if (!shown && (holdsCommand(unit, commands, 0x01) || holdsCommand(unit, commands, 0x00))) {
            times.show = date / dateStepsPerSecond;
            shown = true;
        }
        if (times.clear < 0 && holdsCommand(unit, commands, 0x02))
            times.clear = date / dateStepsPerSecond;
    });
    return times;
}

QByteArray SubpictureStartedLater(const QByteArray& unit, double seconds) {
    QByteArray later = unit;
    const int steps = int(std::lround(seconds * dateStepsPerSecond));
    eachControlSequence(unit, [&](int at, int date, int) {
        const int moved = std::max(0, date - steps);
        later[at] = char(moved >> 8);
        later[at + 1] = char(moved & 0xFF);
    });
    return later;
}

QByteArray SubpictureMoved(const QByteArray& unit, int right, int down) {
    QByteArray moved = unit;
    constexpr int setArea = 0x05, limit = 4095;
    eachControlSequence(unit, [&](int, int, int commands) {
        const int at = commandAt(unit, commands, setArea);
        if (at < 0)
            return;
        const auto byte = [&](int i) { return int(quint8(unit[at + 1 + i])); };
        int x1 = byte(0) << 4 | byte(1) >> 4, x2 = (byte(1) & 0xF) << 8 | byte(2);
        int y1 = byte(3) << 4 | byte(4) >> 4, y2 = (byte(4) & 0xF) << 8 | byte(5);
        x1 = std::clamp(x1 + right, 0, limit);
        x2 = std::clamp(x2 + right, 0, limit);
        y1 = std::clamp(y1 + down, 0, limit);
        y2 = std::clamp(y2 + down, 0, limit);
        const int values[] = {x1 >> 4, (x1 & 0xF) << 4 | x2 >> 8, x2 & 0xFF,
                              y1 >> 4, (y1 & 0xF) << 4 | y2 >> 8, y2 & 0xFF};
        for (int i = 0; i < 6; ++i)
            moved[at + 1 + i] = char(values[i]);
    });
    return moved;
}

QSize FramedCanvas(QSize canvas, QSize picture, QSize frame) {
    if (!picture.isValid() || !frame.isValid() || picture == frame)
        return canvas;
    return QSize(int(std::lround(double(canvas.width()) * frame.width() / picture.width())),
                 int(std::lround(double(canvas.height()) * frame.height() / picture.height())));
}

QList<Subpicture> SubpicturesInSpan(const QList<Subpicture>& pictures, double from, double to) {
    QList<Subpicture> inSpan;
    for (qsizetype i = 0; i < pictures.size(); ++i) {
        const Subpicture& p = pictures[i];
        if (p.at >= to)
            break;
        if (p.at >= from) {
            inSpan << p;
            continue;
        }
        // Begun before the span: still showing at its start unless cleared or replaced.
        const SubpictureTimes times = ReadSubpictureTimes(p.unit);
        const bool replaced = i + 1 < pictures.size() && pictures[i + 1].at <= from;
        const bool cleared = times.clear >= 0 && p.at + times.clear <= from;
        if (!replaced && !cleared)
            inSpan << Subpicture{from, SubpictureStartedLater(p.unit, from - p.at)};
    }
    return inSpan;
}

quint32 PaletteRgb(quint32 yCrCb) {
    const double y = 1.164 * (int((yCrCb >> 16) & 0xFF) - 16);
    const int cr = int((yCrCb >> 8) & 0xFF) - 128;
    const int cb = int(yCrCb & 0xFF) - 128;
    const auto channel = [](double v) { return quint32(std::clamp(std::lround(v), 0L, 255L)); };
    return channel(y + 1.596 * cr) << 16 | channel(y - 0.813 * cr - 0.391 * cb) << 8 |
           channel(y + 2.018 * cb);
}

bool WriteVobSub(const QString& base, const VobSubStream& stream, QString* error) {
    QString index = QStringLiteral("# VobSub index file, v7 (do not modify this line!)\n");
    index += QStringLiteral("size: %1x%2\n").arg(stream.frame.width()).arg(stream.frame.height());
    QStringList colours;
    for (int k = 0; k < 16; ++k)
        colours << QStringLiteral("%1").arg(PaletteRgb(stream.palette.value(k)), 6, 16,
                                            QChar(u'0'));
    index += QStringLiteral("palette: ") + colours.join(QStringLiteral(", ")) + u'\n';
    index += QStringLiteral("id: %1, index: 0\n")
                 .arg(stream.language.isEmpty() ? QStringLiteral("--") : stream.language);
    QByteArray packs;
    for (const Subpicture& p : stream.pictures) {
        index += QStringLiteral("timestamp: %1, filepos: %2\n")
                     .arg(idxTime(std::max(0.0, p.at)))
                     .arg(packs.size(), 9, 16, QChar(u'0'));
        packs += picturePacks(p.unit, std::max(0.0, p.at));
    }
    for (const auto& [suffix, bytes] : {std::pair{QStringLiteral(".sub"), packs},
                                        std::pair{QStringLiteral(".idx"), index.toUtf8()}}) {
        QSaveFile file(base + suffix);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() ||
            !file.commit()) {
            *error = file.errorString();
            return false;
        }
    }
    return true;
}
