/* slowfs: a pass-through FUSE filesystem whose every call waits a chosen time
 * first, standing for a slow or dead network share in the tests.
 *
 *   slowfs BACKING MOUNTPOINT CONTROL LOG [fuse options, e.g. -f]
 *
 * MOUNTPOINT shows the files of BACKING. CONTROL holds the delay in
 * milliseconds as "<ms>[ <tag>[ <ops>[ quickroot]]]\n", where <ops> names the
 * calls that wait, comma-separated ("readdir" for a share that opens folders
 * at once and lists them slowly), "*" or nothing for every call; with
 * "quickroot", asking for the attributes of the drive's root does not wait
 * (Wine asks for them many times as each process starts, which Windows does
 * not). It is polled every 2 ms
 * and a new content takes effect at once, for calls already waiting too (their wait is measured
 * from when they arrived). Once taken, the content is copied to CONTROL.ack, so
 * a writer can wait for it. Content without its final newline (a write under
 * way) is ignored. Every call is appended to LOG as "<monotonic ms> <op>
 * <path>" when it arrives, before its wait.
 *
 * Requests are served by up to 100 threads, so a waiting call holds up no other.
 * The kernel keeps no attributes, names or file contents, so every access from
 * the tests reaches this process. When the process that started slowfs goes
 * away, the delay drops to 0 and slowfs unmounts and ends.
 */
#define FUSE_USE_VERSION 312
#define _GNU_SOURCE

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <fuse.h>
#include <fuse_lowlevel.h>
#include <pthread.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/xattr.h>
#include <time.h>
#include <unistd.h>

static struct {
    int base; /* the backing folder */
    const char* control;
    char ack[4096];
    int log;
    pid_t parent;

    pthread_mutex_t lock;
    pthread_cond_t changed; /* the delay changed */
    int delay_ms;
    char ops[64]; /* ",readdir,getattr," or empty: all */
    int quick_root;
} g = {.base = -1, .log = -1, .lock = PTHREAD_MUTEX_INITIALIZER};

static void set_delay(int ms, const char* ops, int quick_root) {
    pthread_mutex_lock(&g.lock);
    g.delay_ms = ms;
    g.quick_root = quick_root;
    if (ops && *ops && strcmp(ops, "*") != 0)
        snprintf(g.ops, sizeof g.ops, ",%s,", ops);
    else
        g.ops[0] = 0;
    pthread_cond_broadcast(&g.changed);
    pthread_mutex_unlock(&g.lock);
}

/* Logs the call, then waits until the current delay has passed since it came,
 * or until the kernel interrupts the call: a signal to the calling thread, as
 * when its process is ended, cuts the wait short, as Windows cancels the calls
 * of a thread that is ended. */
static void arrive(const char* op, const char* path, const char* path2) {
    struct timespec start;
    clock_gettime(CLOCK_MONOTONIC, &start);
    char line[8192];
    int n = snprintf(line, sizeof line, "%lld %s %s%s%s\n",
                     (long long)start.tv_sec * 1000 + start.tv_nsec / 1000000, op, path,
                     path2 ? " -> " : "", path2 ? path2 : "");
    if (n > (int)sizeof line - 1)
        n = sizeof line - 1, line[n - 1] = '\n';
    if (g.log >= 0 && write(g.log, line, n) < 0) { /* the log is a help, never a failure */
    }

    char name[40];
    snprintf(name, sizeof name, ",%s,", op);
    pthread_mutex_lock(&g.lock);
    for (;;) {
        if ((g.ops[0] && !strstr(g.ops, name)) ||
            (g.quick_root && strcmp(op, "getattr") == 0 && strcmp(path, "/") == 0))
            break;
        struct timespec until = start, now;
        until.tv_sec += g.delay_ms / 1000;
        until.tv_nsec += (long)(g.delay_ms % 1000) * 1000000;
        if (until.tv_nsec >= 1000000000)
            until.tv_sec++, until.tv_nsec -= 1000000000;
        clock_gettime(CLOCK_MONOTONIC, &now);
        if (now.tv_sec > until.tv_sec ||
            (now.tv_sec == until.tv_sec && now.tv_nsec >= until.tv_nsec))
            break;
        if (fuse_interrupted())
            break;
        /* Woken at least every 20 ms to see an interrupt. */
        struct timespec soon = now;
        soon.tv_nsec += 20000000;
        if (soon.tv_nsec >= 1000000000)
            soon.tv_sec++, soon.tv_nsec -= 1000000000;
        if (soon.tv_sec < until.tv_sec ||
            (soon.tv_sec == until.tv_sec && soon.tv_nsec < until.tv_nsec))
            pthread_cond_timedwait(&g.changed, &g.lock, &soon);
        else
            pthread_cond_timedwait(&g.changed, &g.lock, &until);
    }
    pthread_mutex_unlock(&g.lock);
}

static void on_interrupt(int sig) {
    (void)sig;
}

/* The backing-relative name of a mount path ("/a/b" -> "a/b", "/" -> "."). */
static const char* rel(const char* path) {
    return path[1] ? path + 1 : ".";
}

#define ERR(expr) ((expr) < 0 ? -errno : 0)

static int fs_getattr(const char* path, struct stat* st, struct fuse_file_info* fi) {
    arrive("getattr", path, NULL);
    if (fi)
        return ERR(fstat((int)fi->fh, st));
    return ERR(fstatat(g.base, rel(path), st, AT_SYMLINK_NOFOLLOW));
}

static int fs_access(const char* path, int mask) {
    arrive("access", path, NULL);
    return ERR(faccessat(g.base, rel(path), mask, AT_SYMLINK_NOFOLLOW));
}

static int fs_readlink(const char* path, char* buf, size_t size) {
    arrive("readlink", path, NULL);
    ssize_t n = readlinkat(g.base, rel(path), buf, size - 1);
    if (n < 0)
        return -errno;
    buf[n] = 0;
    return 0;
}

static int fs_opendir(const char* path, struct fuse_file_info* fi) {
    arrive("opendir", path, NULL);
    int fd = openat(g.base, rel(path), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return -errno;
    DIR* dir = fdopendir(fd);
    if (!dir) {
        int e = errno;
        close(fd);
        return -e;
    }
    fi->fh = (uint64_t)(uintptr_t)dir;
    return 0;
}

/* Hands over the whole folder at once (offsets of 0), from its start each time
 * the kernel starts over. */
static int fs_readdir(const char* path, void* buf, fuse_fill_dir_t fill, off_t offset,
                      struct fuse_file_info* fi, enum fuse_readdir_flags flags) {
    (void)flags;
    arrive("readdir", path, NULL);
    DIR* dir = (DIR*)(uintptr_t)fi->fh;
    if (offset == 0)
        rewinddir(dir);
    struct dirent* e;
    while ((e = readdir(dir)) != NULL) {
        struct stat st = {.st_ino = e->d_ino, .st_mode = (mode_t)DTTOIF(e->d_type)};
        if (fill(buf, e->d_name, &st, 0, 0))
            break;
    }
    return 0;
}

static int fs_releasedir(const char* path, struct fuse_file_info* fi) {
    (void)path;
    closedir((DIR*)(uintptr_t)fi->fh);
    return 0;
}

static int fs_open(const char* path, struct fuse_file_info* fi) {
    arrive("open", path, NULL);
    int fd = openat(g.base, rel(path), fi->flags & ~O_NOFOLLOW);
    if (fd < 0)
        return -errno;
    fi->fh = (uint64_t)fd;
    return 0;
}

static int fs_create(const char* path, mode_t mode, struct fuse_file_info* fi) {
    arrive("create", path, NULL);
    int fd = openat(g.base, rel(path), fi->flags | O_CREAT, mode);
    if (fd < 0)
        return -errno;
    fi->fh = (uint64_t)fd;
    return 0;
}

static int fs_read(const char* path, char* buf, size_t size, off_t off, struct fuse_file_info* fi) {
    arrive("read", path, NULL);
    ssize_t n = pread((int)fi->fh, buf, size, off);
    return n < 0 ? -errno : (int)n;
}

static int fs_write(const char* path, const char* buf, size_t size, off_t off,
                    struct fuse_file_info* fi) {
    arrive("write", path, NULL);
    ssize_t n = pwrite((int)fi->fh, buf, size, off);
    return n < 0 ? -errno : (int)n;
}

static int fs_flush(const char* path, struct fuse_file_info* fi) {
    arrive("flush", path, NULL);
    int fd = dup((int)fi->fh);
    return fd < 0 ? -errno : ERR(close(fd));
}

static int fs_fsync(const char* path, int datasync, struct fuse_file_info* fi) {
    arrive("fsync", path, NULL);
    return ERR(datasync ? fdatasync((int)fi->fh) : fsync((int)fi->fh));
}

/* Closing is not waited for: the kernel sends it without waiting itself. */
static int fs_release(const char* path, struct fuse_file_info* fi) {
    (void)path;
    close((int)fi->fh);
    return 0;
}

static int fs_statfs(const char* path, struct statvfs* st) {
    arrive("statfs", path, NULL);
    return ERR(fstatvfs(g.base, st));
}

static int fs_mkdir(const char* path, mode_t mode) {
    arrive("mkdir", path, NULL);
    return ERR(mkdirat(g.base, rel(path), mode));
}

static int fs_unlink(const char* path) {
    arrive("unlink", path, NULL);
    return ERR(unlinkat(g.base, rel(path), 0));
}

static int fs_rmdir(const char* path) {
    arrive("rmdir", path, NULL);
    return ERR(unlinkat(g.base, rel(path), AT_REMOVEDIR));
}

static int fs_symlink(const char* target, const char* path) {
    arrive("symlink", path, target);
    return ERR(symlinkat(target, g.base, rel(path)));
}

static int fs_rename(const char* from, const char* to, unsigned int flags) {
    arrive("rename", from, to);
    return ERR(renameat2(g.base, rel(from), g.base, rel(to), flags));
}

static int fs_link(const char* from, const char* to) {
    arrive("link", from, to);
    return ERR(linkat(g.base, rel(from), g.base, rel(to), 0));
}

static int fs_chmod(const char* path, mode_t mode, struct fuse_file_info* fi) {
    arrive("chmod", path, NULL);
    if (fi)
        return ERR(fchmod((int)fi->fh, mode));
    return ERR(fchmodat(g.base, rel(path), mode, 0));
}

static int fs_chown(const char* path, uid_t uid, gid_t gid, struct fuse_file_info* fi) {
    arrive("chown", path, NULL);
    if (fi)
        return ERR(fchown((int)fi->fh, uid, gid));
    return ERR(fchownat(g.base, rel(path), uid, gid, AT_SYMLINK_NOFOLLOW));
}

static int fs_truncate(const char* path, off_t size, struct fuse_file_info* fi) {
    arrive("truncate", path, NULL);
    if (fi)
        return ERR(ftruncate((int)fi->fh, size));
    int fd = openat(g.base, rel(path), O_WRONLY);
    if (fd < 0)
        return -errno;
    int res = ERR(ftruncate(fd, size));
    close(fd);
    return res;
}

static int fs_utimens(const char* path, const struct timespec tv[2], struct fuse_file_info* fi) {
    arrive("utimens", path, NULL);
    if (fi)
        return ERR(futimens((int)fi->fh, tv));
    return ERR(utimensat(g.base, rel(path), tv, AT_SYMLINK_NOFOLLOW));
}

/* Extended attributes (Wine keeps DOS attributes in one) go through /proc's
 * view of the backing folder, since there are no *at calls for them. */
static void xattr_path(char* out, size_t size, const char* path) {
    snprintf(out, size, "/proc/self/fd/%d/%s", g.base, rel(path));
}

static int fs_getxattr(const char* path, const char* name, char* value, size_t size) {
    arrive("getxattr", path, NULL);
    char p[4096];
    xattr_path(p, sizeof p, path);
    ssize_t n = lgetxattr(p, name, value, size);
    return n < 0 ? -errno : (int)n;
}

static int fs_setxattr(const char* path, const char* name, const char* value, size_t size,
                       int flags) {
    arrive("setxattr", path, NULL);
    char p[4096];
    xattr_path(p, sizeof p, path);
    return ERR(lsetxattr(p, name, value, size, flags));
}

static int fs_listxattr(const char* path, char* list, size_t size) {
    arrive("listxattr", path, NULL);
    char p[4096];
    xattr_path(p, sizeof p, path);
    ssize_t n = llistxattr(p, list, size);
    return n < 0 ? -errno : (int)n;
}

static int fs_removexattr(const char* path, const char* name) {
    arrive("removexattr", path, NULL);
    char p[4096];
    xattr_path(p, sizeof p, path);
    return ERR(lremovexattr(p, name));
}

/* Takes a complete new control content; copies it to the ack file once it
 * holds. Ends slowfs (delay 0 first) when its starter is gone. */
static void* watch(void* unused) {
    (void)unused;
    char seen[64] = "";
    for (;;) {
        if (getppid() != g.parent) {
            set_delay(0, NULL, 0);
            kill(getpid(), SIGTERM);
            return NULL;
        }
        char buf[64];
        int fd = open(g.control, O_RDONLY);
        ssize_t n = fd < 0 ? -1 : read(fd, buf, sizeof buf - 1);
        if (fd >= 0)
            close(fd);
        if (n > 0 && buf[n - 1] == '\n') {
            buf[n] = 0;
            if (strcmp(buf, seen) != 0) {
                /* "<ms> <tag> <ops> quickroot": the third word, if any. */
                char ops[64] = "";
                const char* space = strchr(buf, ' ');
                if (space && (space = strchr(space + 1, ' ')) != NULL) {
                    snprintf(ops, sizeof ops, "%s", space + 1);
                    ops[strcspn(ops, " \n")] = 0;
                }
                set_delay(atoi(buf), ops, strstr(buf, " quickroot") != NULL);
                strcpy(seen, buf);
                char tmp[4200];
                snprintf(tmp, sizeof tmp, "%s.tmp", g.ack);
                FILE* f = fopen(tmp, "w");
                if (f) {
                    fputs(buf, f);
                    fclose(f);
                    rename(tmp, g.ack);
                }
            }
        }
        struct timespec t = {0, 2000000};
        nanosleep(&t, NULL);
    }
}

static void* fs_init(struct fuse_conn_info* conn, struct fuse_config* cfg) {
    (void)conn;
    cfg->attr_timeout = 0;
    cfg->entry_timeout = 0;
    cfg->negative_timeout = 0;
    cfg->kernel_cache = 0;
    cfg->direct_io = 1; /* reads and writes skip the page cache */
    cfg->use_ino = 1;
    /* Calls the kernel interrupts are told so (see arrive). */
    cfg->intr = 1;
    pthread_t t;
    pthread_create(&t, NULL, watch, NULL);
    pthread_detach(t);
    return NULL;
}

static const struct fuse_operations ops = {
    .init = fs_init,
    .getattr = fs_getattr,
    .access = fs_access,
    .readlink = fs_readlink,
    .opendir = fs_opendir,
    .readdir = fs_readdir,
    .releasedir = fs_releasedir,
    .open = fs_open,
    .create = fs_create,
    .read = fs_read,
    .write = fs_write,
    .flush = fs_flush,
    .fsync = fs_fsync,
    .release = fs_release,
    .statfs = fs_statfs,
    .mkdir = fs_mkdir,
    .unlink = fs_unlink,
    .rmdir = fs_rmdir,
    .symlink = fs_symlink,
    .rename = fs_rename,
    .link = fs_link,
    .chmod = fs_chmod,
    .chown = fs_chown,
    .truncate = fs_truncate,
    .utimens = fs_utimens,
    .getxattr = fs_getxattr,
    .setxattr = fs_setxattr,
    .listxattr = fs_listxattr,
    .removexattr = fs_removexattr,
};

int main(int argc, char** argv) {
    if (argc < 5) {
        fprintf(stderr, "usage: %s BACKING MOUNTPOINT CONTROL LOG [fuse options]\n", argv[0]);
        return 2;
    }
    g.base = open(argv[1], O_PATH | O_DIRECTORY);
    if (g.base < 0) {
        perror(argv[1]);
        return 1;
    }
    g.control = argv[3];
    snprintf(g.ack, sizeof g.ack, "%s.ack", g.control);
    g.log = open(argv[4], O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (g.log < 0) {
        perror(argv[4]);
        return 1;
    }
    g.parent = getppid();
    /* An interrupted call's thread is told by SIGUSR1 (see fs_init): it only
     * has to wake, the wait then sees fuse_interrupted(). */
    struct sigaction wake;
    memset(&wake, 0, sizeof wake);
    wake.sa_handler = on_interrupt;
    sigemptyset(&wake.sa_mask);
    sigaction(SIGUSR1, &wake, NULL);
    pthread_condattr_t attr;
    pthread_condattr_init(&attr);
    pthread_condattr_setclock(&attr, CLOCK_MONOTONIC);
    pthread_cond_init(&g.changed, &attr);

    /* fuse gets: program, mount point, then the caller's options. */
    char* fargv[64];
    int fargc = 0;
    fargv[fargc++] = argv[0];
    fargv[fargc++] = argv[2];
    fargv[fargc++] = "-o";
    fargv[fargc++] = "fsname=slowfs,subtype=slowfs,auto_unmount";
    for (int i = 5; i < argc && fargc < 63; i++)
        fargv[fargc++] = argv[i];
    fargv[fargc] = NULL;
    struct fuse_args args = FUSE_ARGS_INIT(fargc, fargv);
    struct fuse_cmdline_opts opts;
    if (fuse_parse_cmdline(&args, &opts) != 0 || !opts.mountpoint)
        return 2;
    struct fuse* fuse = fuse_new(&args, &ops, sizeof ops, NULL);
    if (!fuse)
        return 1;
    int res = 1;
    if (fuse_mount(fuse, opts.mountpoint) == 0) {
        struct fuse_session* se = fuse_get_session(fuse);
        if (fuse_set_signal_handlers(se) == 0) {
            /* fuse_main would stop at 10 threads: 10 waiting calls would hold
             * up the 11th. */
            struct fuse_loop_config* loop = fuse_loop_cfg_create();
            fuse_loop_cfg_set_max_threads(loop, 100);
            fuse_loop_cfg_set_idle_threads(loop, 10);
            res = fuse_loop_mt(fuse, loop) == 0 ? 0 : 1;
            fuse_loop_cfg_destroy(loop);
            fuse_remove_signal_handlers(se);
        }
        fuse_unmount(fuse);
    }
    fuse_destroy(fuse);
    free(opts.mountpoint);
    fuse_opt_free_args(&args);
    return res;
}
