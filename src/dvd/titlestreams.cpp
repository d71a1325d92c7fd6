#include "dvd/titlestreams.h"

#include "dvd/ifotime.h"
#include "dvd/mpegps.h"
#include "dvd/vobsectors.h"

#include <QIODevice>

#include <algorithm>
#include <optional>

namespace {

constexpr int videoStream = 0xE0;
constexpr int mpegAudioFirst = 0xC0;
constexpr int privateStream1 = 0xBD;
constexpr int mpegAudioTracks = 8;
constexpr int readChunk = 256;         // sectors at a time: half a megabyte
constexpr int navigationSearch = 1024; // sectors after a point a VOBU must start within
constexpr double tailSeconds = 1;

qint64 ticks(double seconds) {
    return qint64(seconds * TicksPerSecond);
}

// The track a packet belongs to, as the listing numbers tracks; -1 for none.
int soundTrackOf(const PesPacket& p) {
    if (p.streamId >= mpegAudioFirst && p.streamId < mpegAudioFirst + mpegAudioTracks)
        return p.streamId - mpegAudioFirst;
    if (p.streamId == privateStream1 && p.substreamId >= 0x80)
        return p.substreamId;
    return -1;
}

struct SubpictureAssembly {
    QByteArray unit;
    int size = 0;
    qint64 at = 0; // title ticks
};

class TitleStreamReader {
public:
    TitleStreamReader(IVobSectors& vobs, const TitleStreamRequest& request,
                      const QHash<int, QIODevice*>& soundOut, const std::atomic_bool& stop)
        : m_vobs(vobs), m_request(request), m_soundOut(soundOut), m_stop(stop) {
        const double margin =
            request.subtitleIds.isEmpty() ? SoundMarginSeconds : SubtitleMarginSeconds;
        m_readFrom = ticks(std::max(0.0, request.from - margin));
        m_soundFrom = ticks(request.from - SoundMarginSeconds);
        m_until = ticks(request.to + tailSeconds);
        m_buffer.resize(readChunk * VobSectorSize);
    }

    TitleStreams read() {
        qint64 cellStart = 0;
        for (const TCell& cell : m_request.cells) {
            if (cell.FurtherAngle)
                continue;
            const qint64 cellEnd = cellStart + cell.Ticks;
            if (cellEnd > m_readFrom && !readCell(cell, cellStart))
                break;
            cellStart = cellEnd;
            if (cellStart >= m_until || m_past)
                break;
        }
        if (m_stop)
            m_result.problem = QStringLiteral("stopped");
        return m_result;
    }

private:
    // False when reading must end.
    bool readCell(const TCell& cell, qint64 cellStart) {
        const std::optional<std::pair<quint32, qint64>> first =
            nextVobu(cell.FirstSector, cell.LastSector);
        if (!first)
            return !m_stop; // no VOBU to time it by: nothing to take from it
        m_cellStart = cellStart;
        m_cellBase = first->second;
        quint32 sector = first->first;
        if (m_readFrom > cellStart)
            sector = seek(sector, cell.LastSector, m_readFrom - cellStart);
        while (sector <= cell.LastSector) {
            if (m_stop)
                return false;
            const int count = int(std::min<quint64>(readChunk, cell.LastSector - sector + 1));
            if (!m_vobs.read(sector, count, m_buffer.data())) {
                // A damaged stretch: take what can be read one sector at a time.
                for (int s = 0; s < count; ++s) {
                    if (m_vobs.read(sector + s, 1, m_buffer.data()))
                        take(m_buffer.data());
                    else
                        ++m_result.unreadableSectors;
                }
            } else {
                for (int s = 0; s < count && !m_past; ++s)
                    take(m_buffer.data() + s * VobSectorSize);
            }
            if (m_past)
                return false;
            sector += quint32(count);
        }
        return true;
    }

    // The first VOBU that starts at or after `sector` (not past `last`), and its start time.
    std::optional<std::pair<quint32, qint64>> nextVobu(quint32 sector, quint32 last) {
        const quint32 end = std::min<quint64>(last, quint64(sector) + navigationSearch);
        while (sector <= end && !m_stop) {
            const int count = int(std::min<quint64>(readChunk, end - sector + 1));
            if (!m_vobs.read(sector, count, m_buffer.data())) {
                sector += quint32(count);
                continue;
            }
            for (int s = 0; s < count; ++s)
                if (const std::optional<qint64> t =
                        NavigationPackTime(m_buffer.data() + s * VobSectorSize))
                    return std::make_pair(sector + quint32(s), *t);
            sector += quint32(count);
        }
        return std::nullopt;
    }

    // The start of the last VOBU from `first` on that begins at or before `offset` ticks into
    // the cell, found by halving the sectors between.
    quint32 seek(quint32 first, quint32 last, qint64 offset) {
        quint32 low = first, high = last;
        while (high - low > readChunk && !m_stop) {
            const quint32 middle = low + (high - low) / 2;
            const auto vobu = nextVobu(middle, high);
            if (!vobu || TimestampDifference(vobu->second, m_cellBase) > offset)
                high = middle;
            else
                low = vobu->first;
        }
        return low;
    }

    qint64 titleTicks(qint64 pts) const {
        return m_cellStart + TimestampDifference(pts, m_cellBase);
    }

    void take(const char* pack) {
        for (const PesPacket& p : PackPackets(pack)) {
            if (p.streamId == videoStream && p.pts >= 0 && titleTicks(p.pts) > m_until) {
                m_past = true;
                return;
            }
            if (const int track = soundTrackOf(p); track >= 0 && m_request.audioIds.contains(track))
                takeSound(track, pack, p);
            else if (p.streamId == privateStream1 && m_request.subtitleIds.contains(p.substreamId))
                takeSubpicture(pack, p);
        }
    }

    void takeSound(int track, const char* pack, const PesPacket& p) {
        QIODevice* out = m_soundOut.value(track);
        if (!out)
            return;
        const bool begun = m_result.soundStarts.contains(track);
        QByteArray packet(pack + p.start, p.size);
        if (p.pts >= 0) {
            const qint64 t = titleTicks(p.pts);
            if (!begun && t < m_soundFrom)
                return;
            if (t > m_until)
                return;
            // Written as the time of the payload's first sample, which a reader takes it for.
            const qint64 written =
                t - LpcmLeadTicks(pack + p.payloadAt, p.start + p.size - p.payloadAt) +
                ticks(TitleStreamOffsetSeconds);
            const qint64 shift = written - p.pts;
            WriteTimestamp(packet.data() + (p.ptsAt - p.start), written);
            if ((quint8(pack[p.start + 7]) & 0xC0) == 0xC0) // a DTS follows the PTS
                WriteTimestamp(packet.data() + (p.ptsAt - p.start) + 5,
                               ReadTimestamp(pack + p.ptsAt + 5) + shift);
            if (!begun)
                m_result.soundStarts[track] =
                    double(written) / TicksPerSecond - TitleStreamOffsetSeconds;
            m_lastWritten = std::max(m_lastWritten, written);
        } else if (!begun) {
            return; // a track begins with a packet that says when
        }
        constexpr qint64 muxAhead = TicksPerSecond / 10;
        out->write(PackHeader(std::max<qint64>(0, m_lastWritten - muxAhead)));
        out->write(packet);
    }

    void takeSubpicture(const char* pack, const PesPacket& p) {
        SubpictureAssembly& a = m_assembly[p.substreamId];
        const char* data = pack + p.payloadAt + 1; // after the substream byte
        const int size = p.start + p.size - p.payloadAt - 1;
        if (p.pts >= 0) { // a picture begins here; one left unfinished was damaged
            a.unit.clear();
            a.at = titleTicks(p.pts);
            a.size = size >= 2 ? (quint8(data[0]) << 8 | quint8(data[1])) : 0;
        } else if (a.unit.isEmpty()) {
            return;
        }
        a.unit.append(data, size);
        if (a.size > 0 && a.unit.size() >= a.size) {
            a.unit.truncate(a.size);
            if (a.at >= m_readFrom && a.at <= m_until)
                m_result.subpictures[p.substreamId]
                    << Subpicture{double(a.at) / TicksPerSecond, a.unit};
            a.unit.clear();
        }
    }

    IVobSectors& m_vobs;
    const TitleStreamRequest& m_request;
    const QHash<int, QIODevice*>& m_soundOut;
    const std::atomic_bool& m_stop;
    QByteArray m_buffer;
    qint64 m_readFrom = 0, m_soundFrom = 0, m_until = 0; // title ticks
    qint64 m_cellStart = 0, m_cellBase = 0;
    qint64 m_lastWritten = 0;
    bool m_past = false;
    QHash<int, SubpictureAssembly> m_assembly;
    TitleStreams m_result;
};

} // namespace

TitleStreams ReadTitleStreams(IVobSectors& vobs, const TitleStreamRequest& request,
                              const QHash<int, QIODevice*>& soundOut,
                              const std::atomic_bool& stop) {
    return TitleStreamReader(vobs, request, soundOut, stop).read();
}
