#include "dvd/mpegps.h"

namespace {

constexpr int packStartCode = 0xBA;
constexpr int systemHeader = 0xBB;
constexpr int paddingStream = 0xBE;
constexpr int privateStream1 = 0xBD;
constexpr int privateStream2 = 0xBF;
constexpr int packHeaderSize = 14; // an MPEG-2 pack header without stuffing
constexpr int pesFixedSize = 6;    // start code and length
constexpr int pciSubstream = 0x00;
constexpr int pciStartTimeAt = 12; // vobu_s_ptm, after the PCI's first fields

quint8 at(const char* p, int i) {
    return quint8(p[i]);
}

bool startCodeAt(const char* p, int i) {
    return at(p, i) == 0 && at(p, i + 1) == 0 && at(p, i + 2) == 1;
}

} // namespace

QList<PesPacket> PackPackets(const char* pack, int size) {
    QList<PesPacket> packets;
    if (size < packHeaderSize || !startCodeAt(pack, 0) || at(pack, 3) != packStartCode ||
        (at(pack, 4) & 0xC0) != 0x40) // MPEG-2 only, as every DVD
        return packets;
    int i = packHeaderSize + (at(pack, 13) & 7);
    while (i + pesFixedSize <= size && startCodeAt(pack, i)) {
        PesPacket p;
        p.streamId = at(pack, i + 3);
        p.start = i;
        p.size = pesFixedSize + (at(pack, i + 4) << 8 | at(pack, i + 5));
        if (p.streamId < systemHeader || i + p.size > size)
            break;
        if (p.streamId == systemHeader || p.streamId == paddingStream ||
            p.streamId == privateStream2) {
            p.payloadAt = i + pesFixedSize;
        } else {
            constexpr int headerFixed = 3; // flags, flags, header length
            if (p.size < pesFixedSize + headerFixed || (at(pack, i + 6) & 0xC0) != 0x80)
                break;
            p.payloadAt = i + pesFixedSize + headerFixed + at(pack, i + 8);
            constexpr int timestampSize = 5;
            if ((at(pack, i + 7) & 0x80) &&
                i + pesFixedSize + headerFixed + timestampSize <= p.payloadAt) {
                p.ptsAt = i + pesFixedSize + headerFixed;
                p.pts = ReadTimestamp(pack + p.ptsAt);
            }
            if (p.payloadAt > i + p.size)
                break;
        }
        if ((p.streamId == privateStream1 || p.streamId == privateStream2) &&
            p.payloadAt < i + p.size)
            p.substreamId = at(pack, p.payloadAt);
        packets << p;
        i += p.size;
    }
    return packets;
}

std::optional<qint64> NavigationPackTime(const char* pack) {
    for (const PesPacket& p : PackPackets(pack))
        if (p.streamId == privateStream2 && p.substreamId == pciSubstream &&
            p.payloadAt + 1 + pciStartTimeAt + 4 <= p.start + p.size) {
            const int t = p.payloadAt + 1 + pciStartTimeAt;
            return qint64(at(pack, t)) << 24 | at(pack, t + 1) << 16 | at(pack, t + 2) << 8 |
                   at(pack, t + 3);
        }
    return std::nullopt;
}

qint64 ReadTimestamp(const char* f) {
    return (qint64(at(f, 0) >> 1) & 7) << 30 | qint64(at(f, 1)) << 22 |
           qint64(at(f, 2) >> 1) << 15 | qint64(at(f, 3)) << 7 | at(f, 4) >> 1;
}

void WriteTimestamp(char* f, qint64 ticks) {
    ticks = ((ticks % TimestampWrap) + TimestampWrap) % TimestampWrap;
    f[0] = char((at(f, 0) & 0xF0) | ((ticks >> 29) & 0x0E) | 1);
    f[1] = char((ticks >> 22) & 0xFF);
    f[2] = char(((ticks >> 14) & 0xFE) | 1);
    f[3] = char((ticks >> 7) & 0xFF);
    f[4] = char(((ticks << 1) & 0xFE) | 1);
}

qint64 TimestampDifference(qint64 later, qint64 earlier) {
    qint64 d = (later - earlier) % TimestampWrap;
    if (d >= TimestampWrap / 2)
        d -= TimestampWrap;
    else if (d < -TimestampWrap / 2)
        d += TimestampWrap;
    return d;
}

QByteArray PackHeader(qint64 scr) {
    scr = ((scr % TimestampWrap) + TimestampWrap) % TimestampWrap;
    constexpr int muxRate = 25200; // a DVD's 10.08 Mbit/s, in units of 50 bytes a second
    const char header[packHeaderSize] = {0,
                                         0,
                                         1,
                                         char(packStartCode),
                                         char(0x44 | ((scr >> 27) & 0x38) | ((scr >> 28) & 0x03)),
                                         char((scr >> 20) & 0xFF),
                                         char(0x04 | ((scr >> 12) & 0xF8) | ((scr >> 13) & 0x03)),
                                         char((scr >> 5) & 0xFF),
                                         char(0x04 | ((scr << 3) & 0xF8)),
                                         char(0x01),
                                         char((muxRate >> 14) & 0xFF),
                                         char((muxRate >> 6) & 0xFF),
                                         char(((muxRate << 2) & 0xFC) | 0x03),
                                         char(0xF8)};
    return QByteArray(header, packHeaderSize);
}

qint64 LpcmLeadTicks(const char* payload, int size) {
    constexpr int lpcmFirst = 0xA0, lpcmLast = 0xA7, headerSize = 7;
    if (size < headerSize || at(payload, 0) < lpcmFirst || at(payload, 0) > lpcmLast)
        return 0;
    // The pointer counts from its own last byte to the unit's first.
    const int unitAt = 3 + (at(payload, 2) << 8 | at(payload, 3));
    const int before = unitAt - headerSize;
    const quint8 format = at(payload, 5);
    static constexpr int bits[] = {16, 20, 24, 0};
    static constexpr int rates[] = {48000, 96000, 0, 0};
    const qint64 bytesPerSecond =
        qint64(rates[(format >> 4) & 3]) * ((format & 7) + 1) * bits[format >> 6] / 8;
    if (before <= 0 || bytesPerSecond <= 0)
        return 0;
    return before * 90000 / bytesPerSecond;
}
