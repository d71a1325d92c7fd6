#pragma once

#include <QString>

#include <memory>

// The sectors of one title set's VOBs (VTS_nn_1.VOB onwards, as one run of sectors), where a
// title's cells lie.
class IVobSectors {
public:
    virtual ~IVobSectors() = default;
    // Reads `count` sectors from `first` into `into` (count × 2048 bytes); false when they
    // cannot be read (a damaged disc, sectors past the end).
    virtual bool read(quint32 first, int count, char* into) = 0;
};

// Opens the VOBs of title set `titleSet` on a disc folder (in any letter case) or image; none,
// with `problem` saying why, when they cannot be opened.
std::unique_ptr<IVobSectors> OpenVobSectors(const QString& disc, int titleSet, QString* problem);
