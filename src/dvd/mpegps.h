#pragma once

#include <QByteArray>
#include <QList>
#include <QtGlobal>

#include <optional>

// The pieces of an MPEG program stream as a DVD's VOBs carry it: 2048-byte packs, each a pack
// header and PES packets, timed on the 90 kHz system clock.

inline constexpr int VobSectorSize = 2048;
// Timestamps are 33 bits and wrap.
inline constexpr qint64 TimestampWrap = qint64(1) << 33;

struct PesPacket {
    int streamId = 0;     // 0xE0 video, 0xC0 up MPEG audio, 0xBD private 1, 0xBF private 2
    int substreamId = -1; // private 1 and 2: the payload's first byte (0x20 up subpictures,
                          // 0x80 AC3, 0x88 DTS, 0xA0 LPCM; 0x00 the navigation pack's PCI)
    qint64 pts = -1;      // -1: none
    int start = 0;        // where the packet begins in its pack
    int size = 0;         // all of it, start code included
    int payloadAt = 0;    // where its payload (the substream byte included) begins in the pack
    int ptsAt = -1;       // where its five PTS bytes lie in the pack; -1: none
};

// The packets of one pack, as far as they make sense: a damaged one ends the list.
QList<PesPacket> PackPackets(const char* pack, int size = VobSectorSize);
// The time at which the VOBU that a navigation pack opens begins (its PCI's vobu_s_ptm);
// nothing when the pack is no navigation pack.
std::optional<qint64> NavigationPackTime(const char* pack);

// A five-byte PTS or DTS field.
qint64 ReadTimestamp(const char* field);
// Writes one, keeping the field's four leading bits (which say what it is).
void WriteTimestamp(char* field, qint64 ticks);
// `later` − `earlier` on the wrapping clock, the shorter way round.
qint64 TimestampDifference(qint64 later, qint64 earlier);

// A pack header of MPEG-2 at system clock `scr`, no stuffing.
QByteArray PackHeader(qint64 scr);

// The ticks of sound before the first access unit that an LPCM packet's payload begins with:
// a demuxer times the payload's first sample by the packet's PTS, which belongs to that unit.
// 0 for any other packet.
qint64 LpcmLeadTicks(const char* payload, int size);
