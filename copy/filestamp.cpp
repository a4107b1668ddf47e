/*
 * Condenses a stat result into a stamp; each time becomes one nanosecond count, so 2 s and 5 ns
 * give 2000000005.
 */
#include "copy/filestamp.h"

#include <sys/stat.h>

FileStamp FileStamp::of(const struct stat &st)
{
    constexpr qint64 NsPerSecond = 1000000000;
    FileStamp stamp;
    stamp.size = qint64(st.st_size);
    stamp.modifiedNs = qint64(st.st_mtim.tv_sec) * NsPerSecond + qint64(st.st_mtim.tv_nsec);
    stamp.changedNs = qint64(st.st_ctim.tv_sec) * NsPerSecond + qint64(st.st_ctim.tv_nsec);
    stamp.device = quint64(st.st_dev);
    stamp.inode = quint64(st.st_ino);
    return stamp;
}
