/*
 * A file system of one file, pen.img, that stands for a counterfeit pen: it
 * says it holds --shown bytes but keeps only --kept of them in memory. A
 * write past the kept size wraps around and lands on what was written
 * before, as the flash of such a pen does; a read returns what is kept at
 * the offset modulo the kept size. Files are served with direct I/O, so no
 * page cache hides the lie from a reader.
 *
 *   counterfeitfs --shown 64M --kept 16M [-f] MOUNTPOINT
 *
 * Sizes are bytes, or a number followed by K, M or G.
 */
#define FUSE_USE_VERSION 31

#include <fuse.h>

#include <errno.h>
#include <pthread.h>
#include <stddef.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

static const char *const image_name = "pen.img";

struct options
{
    char *shown;
    char *kept;
};

static struct
{
    unsigned long long shown;
    unsigned long long kept;
    unsigned char *bytes;
    pthread_mutex_t lock;
} pen = {0, 0, NULL, PTHREAD_MUTEX_INITIALIZER};

#define OPTION(t, p) {t, offsetof(struct options, p), 1}
static const struct fuse_opt option_spec[] = {OPTION("--shown %s", shown), OPTION("--kept %s", kept), FUSE_OPT_END};

static int parse_size(const char *text, unsigned long long *size)
{
    char *end = NULL;
    if (!text || !*text)
        return -1;
    errno = 0;
    unsigned long long value = strtoull(text, &end, 10);
    if (errno != 0 || end == text)
        return -1;
    unsigned shift = 0;
    switch (*end) {
    case 'K':
    case 'k':
        shift = 10;
        ++end;
        break;
    case 'M':
    case 'm':
        shift = 20;
        ++end;
        break;
    case 'G':
    case 'g':
        shift = 30;
        ++end;
        break;
    default:
        break;
    }
    if (*end != '\0' || (shift && value > (~0ull >> shift)))
        return -1;
    *size = value << shift;
    return 0;
}

static int is_image(const char *path)
{
    return path[0] == '/' && strcmp(path + 1, image_name) == 0;
}

static void *pen_init(struct fuse_conn_info *conn, struct fuse_config *config)
{
    (void)conn;
    config->direct_io = 1;
    config->kernel_cache = 0;
    config->attr_timeout = 0;
    config->entry_timeout = 0;
    return NULL;
}

static int pen_getattr(const char *path, struct stat *status, struct fuse_file_info *file)
{
    (void)file;
    memset(status, 0, sizeof(*status));
    if (strcmp(path, "/") == 0) {
        status->st_mode = S_IFDIR | 0755;
        status->st_nlink = 2;
        return 0;
    }
    if (!is_image(path))
        return -ENOENT;
    status->st_mode = S_IFREG | 0666;
    status->st_nlink = 1;
    status->st_size = (off_t)pen.shown;
    status->st_blksize = 4096;
    status->st_blocks = (blkcnt_t)(pen.kept / 512);
    return 0;
}

static int pen_readdir(const char *path, void *buffer, fuse_fill_dir_t fill, off_t offset, struct fuse_file_info *file,
                       enum fuse_readdir_flags flags)
{
    (void)offset;
    (void)file;
    (void)flags;
    if (strcmp(path, "/") != 0)
        return -ENOENT;
    fill(buffer, ".", NULL, 0, 0);
    fill(buffer, "..", NULL, 0, 0);
    fill(buffer, image_name, NULL, 0, 0);
    return 0;
}

static int pen_open(const char *path, struct fuse_file_info *file)
{
    if (!is_image(path))
        return -ENOENT;
    file->direct_io = 1;
    return 0;
}

/* Copies between a buffer and the kept bytes from a shown offset on, piece
 * by piece where the offset wraps around the kept size. */
static size_t transfer(char *buffer, size_t size, off_t offset, int write)
{
    if (offset < 0 || (unsigned long long)offset >= pen.shown)
        return 0;
    if (size > pen.shown - (unsigned long long)offset)
        size = (size_t)(pen.shown - (unsigned long long)offset);
    pthread_mutex_lock(&pen.lock);
    size_t done = 0;
    while (done < size) {
        unsigned long long at = ((unsigned long long)offset + done) % pen.kept;
        size_t piece = size - done;
        if (piece > pen.kept - at)
            piece = (size_t)(pen.kept - at);
        if (write)
            memcpy(pen.bytes + at, buffer + done, piece);
        else
            memcpy(buffer + done, pen.bytes + at, piece);
        done += piece;
    }
    pthread_mutex_unlock(&pen.lock);
    return done;
}

static int pen_read(const char *path, char *buffer, size_t size, off_t offset, struct fuse_file_info *file)
{
    (void)file;
    if (!is_image(path))
        return -ENOENT;
    return (int)transfer(buffer, size, offset, 0);
}

static int pen_write(const char *path, const char *buffer, size_t size, off_t offset, struct fuse_file_info *file)
{
    (void)file;
    if (!is_image(path))
        return -ENOENT;
    if (size > 0 && (offset < 0 || (unsigned long long)offset >= pen.shown))
        return -ENOSPC;
    return (int)transfer((char *)buffer, size, offset, 1);
}

/* The shown size is fixed, as a pen's is: a truncation changes nothing. */
static int pen_truncate(const char *path, off_t size, struct fuse_file_info *file)
{
    (void)size;
    (void)file;
    return is_image(path) ? 0 : -ENOENT;
}

static int pen_fsync(const char *path, int datasync, struct fuse_file_info *file)
{
    (void)path;
    (void)datasync;
    (void)file;
    return 0;
}

static const struct fuse_operations operations = {
    .getattr = pen_getattr,
    .truncate = pen_truncate,
    .open = pen_open,
    .read = pen_read,
    .write = pen_write,
    .fsync = pen_fsync,
    .readdir = pen_readdir,
    .init = pen_init,
};

int main(int argc, char *argv[])
{
    struct fuse_args args = FUSE_ARGS_INIT(argc, argv);
    struct options options = {NULL, NULL};
    if (fuse_opt_parse(&args, &options, option_spec, NULL) == -1)
        return 1;
    if (parse_size(options.shown, &pen.shown) != 0 || parse_size(options.kept, &pen.kept) != 0 || pen.kept == 0
        || pen.kept > pen.shown) {
        fprintf(stderr, "usage: %s --shown BYTES --kept BYTES [FUSE options] MOUNTPOINT\n"
                        "(0 < kept <= shown; a size may end in K, M or G)\n",
                argv[0]);
        return 2;
    }
    pen.bytes = calloc(1, (size_t)pen.kept);
    if (!pen.bytes) {
        fprintf(stderr, "%s: cannot keep %llu bytes in memory\n", argv[0], pen.kept);
        return 1;
    }
    const int status = fuse_main(args.argc, args.argv, &operations, NULL);
    fuse_opt_free_args(&args);
    free(options.shown);
    free(options.kept);
    free(pen.bytes);
    return status;
}
