#include "dvd/vobsectors.h"

#include <QFile>

#include <dvdread/dvd_reader.h>

namespace {

// libdvdread's notices would go to standard output, which may be a listing's.
void quietLog(void*, dvd_logger_level_t, const char*, va_list) {}

class LibDvdReadVobs : public IVobSectors {
public:
    LibDvdReadVobs(dvd_reader_t* dvd, dvd_file_t* file) : m_dvd(dvd), m_file(file) {}
    ~LibDvdReadVobs() override {
        DVDCloseFile(m_file);
        DVDClose(m_dvd);
    }
    bool read(quint32 first, int count, char* into) override {
        return DVDReadBlocks(m_file, int(first), size_t(count),
                             reinterpret_cast<unsigned char*>(into)) == count;
    }

private:
    dvd_reader_t* m_dvd;
    dvd_file_t* m_file;
};

} // namespace

std::unique_ptr<IVobSectors> OpenVobSectors(const QString& disc, int titleSet, QString* problem) {
    dvd_logger_cb logger{quietLog};
    QString path = disc;
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    dvd_reader_t* dvd = DVDOpen2(nullptr, &logger, QFile::encodeName(path).constData());
    if (!dvd) {
        *problem = QStringLiteral("libdvdread cannot open the disc");
        return nullptr;
    }
    dvd_file_t* file = DVDOpenFile(dvd, titleSet, DVD_READ_TITLE_VOBS);
    if (!file) {
        DVDClose(dvd);
        *problem = QStringLiteral("title set %1 has no VOB files").arg(titleSet);
        return nullptr;
    }
    return std::make_unique<LibDvdReadVobs>(dvd, file);
}
