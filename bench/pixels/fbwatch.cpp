// fbwatch: times what reaches the screen, read from the framebuffer file that
// `Xvfb -fbdir DIR` keeps (DIR/Xvfb_screen0, an XWD image, 32 bits a pixel).
// Reading that shared mapping costs no X request, so polling it every 10 ms
// disturbs the measured program far less than grabbing the screen would.
//
//   fbwatch start FB X0,Y0,X1,Y1 [options] -- CMD ARGS...
//       Starts CMD in a session of its own and waits until the region (the
//       first row of cards) has been still for --settle ms after it changed.
//       Prints one line:
//         first_s=  first change of the whole screen after the start
//         home_s=   start of the frame from which the region kept its final look
//         rss_kb= pss_kb= the process tree --mem-delay ms after that
//         pid=      with --keep: CMD is left running (its session id = pid)
//   fbwatch video FB X0,Y0,X1,Y1 [options] -- CMD ARGS...
//       Starts CMD (a key press for a running app, or a player) and waits
//       until at least a quarter of the samples in the region are strongly
//       coloured (the test clips are colour bars; every screen of the app is
//       dark or grey). Prints video_s=, and pid= with --keep.
//   fbwatch probe FB X0,Y0,X1,Y1
//       Prints video=1 if the region shows video now (as above), else video=0.
//   fbwatch mem PID
//       Prints rss_kb= pss_kb= procs= of PID and all its descendants.
//
// Options: --interval MS (10), --settle MS (2500), --timeout S (20),
//          --mem-delay MS (3000), --keep, --min-lit PCT (0: the settled region
//          must have that share of samples brighter than a dark background, so
//          an empty frame or a loading view held still does not count as home),
//          --log FILE (where CMD's output goes; /dev/null).
// Times are seconds from just before fork() to the first poll that saw the
// change, so they err late by at most one interval.
#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

double monotonic()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

uint32_t bigEndian(const unsigned char *p)
{
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

struct Rect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// The framebuffer as Xvfb maps it; pixels change under our feet, which is the point.
class Framebuffer {
public:
    bool open(const char *path)
    {
        const int fd = ::open(path, O_RDONLY);
        if (fd < 0) {
            std::perror(path);
            return false;
        }
        struct stat st { };
        fstat(fd, &st);
        void *map = mmap(nullptr, size_t(st.st_size), PROT_READ, MAP_SHARED, fd, 0);
        close(fd);
        if (map == MAP_FAILED) {
            std::perror("mmap");
            return false;
        }
        const auto *bytes = static_cast<const unsigned char *>(map);
        const uint32_t headerSize = bigEndian(bytes);
        width = int(bigEndian(bytes + 16));
        height = int(bigEndian(bytes + 20));
        const uint32_t bitsPerPixel = bigEndian(bytes + 44);
        bytesPerLine = bigEndian(bytes + 48);
        const uint32_t colours = bigEndian(bytes + 76);
        if (bitsPerPixel != 32) {
            std::fprintf(stderr, "fbwatch: %u bits a pixel; start Xvfb with a 24-bit screen\n", bitsPerPixel);
            return false;
        }
        pixels = bytes + headerSize + colours * 12;
        return true;
    }

    uint32_t at(int x, int y) const
    {
        uint32_t value;
        std::memcpy(&value, pixels + size_t(y) * bytesPerLine + size_t(x) * 4, 4);
        return value & 0xffffffu;
    }

    // FNV-1a over every step-th pixel of every step-th line: with 2, a poster
    // or a glyph cannot change without touching some of them; the first
    // paint of a window changes so much that 8 will do.
    uint64_t hash(const Rect &r, int step = 2) const
    {
        uint64_t h = 0xcbf29ce484222325ull;
        for (int y = r.y0; y < r.y1; y += step) {
            for (int x = r.x0; x < r.x1; x += step) {
                h ^= at(x, y);
                h *= 0x100000001b3ull;
            }
        }
        return h;
    }

    // True when a quarter of a 20-pixel grid is strongly saturated.
    bool showsVideo(const Rect &r) const
    {
        int coloured = 0, samples = 0;
        for (int y = r.y0; y < r.y1; y += 20) {
            for (int x = r.x0; x < r.x1; x += 20) {
                const uint32_t p = at(x, y);
                const int b = int(p & 0xff), g = int(p >> 8 & 0xff), red = int(p >> 16 & 0xff);
                const int hi = std::max(red, std::max(g, b)), lo = std::min(red, std::min(g, b));
                ++samples;
                coloured += hi - lo > 120;
            }
        }
        return samples > 0 && coloured * 4 >= samples;
    }

    // Percentage of a 4-pixel grid brighter than the dark backgrounds.
    int litPercent(const Rect &r) const
    {
        int lit = 0, samples = 0;
        for (int y = r.y0; y < r.y1; y += 4) {
            for (int x = r.x0; x < r.x1; x += 4) {
                const uint32_t p = at(x, y);
                ++samples;
                lit += std::max(int(p >> 16 & 0xff), std::max(int(p >> 8 & 0xff), int(p & 0xff))) > 60;
            }
        }
        return samples ? lit * 100 / samples : 0;
    }

    Rect whole() const { return {0, 0, width, height}; }

    int width = 0, height = 0;

private:
    const unsigned char *pixels = nullptr;
    uint32_t bytesPerLine = 0;
};

struct Options {
    int intervalMs = 10;
    int settleMs = 2500;
    double timeoutS = 20;
    int memDelayMs = 3000;
    int minLitPercent = 0;
    bool keep = false;
    const char *log = "/dev/null";
    char **command = nullptr;
};

pid_t launch(char **command, const char *log)
{
    const pid_t pid = fork();
    if (pid == 0) {
        setsid(); // one process group, so the whole tree can be ended together
        // Our stdout carries the figures; the command's output goes to the log.
        const int out = ::open(log, O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (out >= 0) {
            dup2(out, STDOUT_FILENO);
            dup2(out, STDERR_FILENO);
            close(out);
        }
        execvp(command[0], command);
        std::perror(command[0]);
        _exit(127);
    }
    return pid;
}

void endTree(pid_t pid)
{
    kill(-pid, SIGTERM);
    for (int i = 0; i < 100; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid)
            return;
        usleep(50000);
    }
    kill(-pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

long statusField(const std::string &path, const char *key)
{
    FILE *file = std::fopen(path.c_str(), "r");
    if (!file)
        return 0;
    char line[256];
    long value = 0;
    const size_t keyLength = std::strlen(key);
    while (std::fgets(line, sizeof line, file)) {
        if (std::strncmp(line, key, keyLength) == 0) {
            value = std::strtol(line + keyLength, nullptr, 10);
            break;
        }
    }
    std::fclose(file);
    return value;
}

// RSS and PSS summed over the process and every descendant (web engine
// helpers, shell wrappers), from smaps_rollup.
void printTreeMemory(pid_t root)
{
    std::multimap<long, long> children;
    if (DIR *proc = opendir("/proc")) {
        while (dirent *entry = readdir(proc)) {
            const long pid = std::strtol(entry->d_name, nullptr, 10);
            if (pid <= 0)
                continue;
            const long parent = statusField("/proc/" + std::to_string(pid) + "/status", "PPid:");
            children.emplace(parent, pid);
        }
        closedir(proc);
    }
    long rss = 0, pss = 0, count = 0;
    std::vector<long> todo{root};
    while (!todo.empty()) {
        const long pid = todo.back();
        todo.pop_back();
        const std::string rollup = "/proc/" + std::to_string(pid) + "/smaps_rollup";
        rss += statusField(rollup, "Rss:");
        pss += statusField(rollup, "Pss:");
        ++count;
        const auto range = children.equal_range(pid);
        for (auto it = range.first; it != range.second; ++it)
            todo.push_back(it->second);
    }
    std::printf(" rss_kb=%ld pss_kb=%ld procs=%ld", rss, pss, count);
}

bool parseRect(const char *text, Rect *rect)
{
    return std::sscanf(text, "%d,%d,%d,%d", &rect->x0, &rect->y0, &rect->x1, &rect->y1) == 4 && rect->x0 < rect->x1
           && rect->y0 < rect->y1;
}

int usage()
{
    std::fprintf(stderr, "usage: fbwatch start|video FB X0,Y0,X1,Y1 [--interval MS] [--settle MS] "
                         "[--timeout S] [--mem-delay MS] [--min-lit PCT] [--keep] [--log FILE] -- CMD...\n"
                         "       fbwatch probe FB X0,Y0,X1,Y1\n"
                         "       fbwatch mem PID\n");
    return 2;
}

int watchStart(const Framebuffer &fb, const Rect &region, const Options &options)
{
    const Rect screen = fb.whole();
    const uint64_t screenBefore = fb.hash(screen, 8);
    const uint64_t regionBefore = fb.hash(region);
    const double t0 = monotonic();
    const pid_t pid = launch(options.command, options.log);
    double firstChange = -1, regionSince = -1;
    uint64_t regionNow = regionBefore;
    bool settled = false;
    while (monotonic() - t0 < options.timeoutS) {
        usleep(useconds_t(options.intervalMs) * 1000);
        const double t = monotonic() - t0;
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            std::printf("error=exited_at_%.3f\n", t);
            return 1;
        }
        if (firstChange < 0 && fb.hash(screen, 8) != screenBefore)
            firstChange = t;
        const uint64_t h = fb.hash(region);
        if (h != regionNow) {
            regionNow = h;
            regionSince = t;
        }
        if (regionSince >= 0 && t - regionSince >= options.settleMs / 1000.0
            && fb.litPercent(region) >= options.minLitPercent) {
            settled = true;
            break;
        }
    }
    if (!settled) {
        std::printf("error=not_settled first_s=%.3f\n", firstChange);
        endTree(pid);
        return 1;
    }
    std::printf("first_s=%.3f home_s=%.3f", firstChange, regionSince);
    const double waited = (monotonic() - t0 - regionSince) * 1000;
    if (options.memDelayMs > waited)
        usleep(useconds_t((options.memDelayMs - waited) * 1000));
    printTreeMemory(pid);
    if (options.keep)
        std::printf(" pid=%d\n", int(pid));
    else {
        std::printf("\n");
        endTree(pid);
    }
    return 0;
}

int watchVideo(const Framebuffer &fb, const Rect &region, const Options &options)
{
    const double t0 = monotonic();
    const pid_t pid = launch(options.command, options.log);
    bool reaped = false;
    while (monotonic() - t0 < options.timeoutS) {
        if (fb.showsVideo(region)) {
            std::printf("video_s=%.3f", monotonic() - t0);
            if (options.keep)
                std::printf(" pid=%d\n", int(pid));
            else if (reaped)
                std::printf("\n");
            else {
                std::printf("\n");
                endTree(pid);
            }
            return 0;
        }
        if (!reaped && waitpid(pid, nullptr, WNOHANG) == pid)
            reaped = true; // a key press is done at once; the app keeps going
        usleep(useconds_t(options.intervalMs) * 1000);
    }
    std::printf("error=no_video\n");
    if (!reaped && !options.keep)
        endTree(pid);
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    if (argc == 3 && std::strcmp(argv[1], "mem") == 0) {
        printTreeMemory(pid_t(std::atol(argv[2])));
        std::printf("\n");
        return 0;
    }
    if (argc == 4 && std::strcmp(argv[1], "probe") == 0) {
        Framebuffer fb;
        Rect region;
        if (!parseRect(argv[3], &region))
            return usage();
        if (!fb.open(argv[2]))
            return 1;
        std::printf("video=%d\n", fb.showsVideo(region) ? 1 : 0);
        return 0;
    }
    if (argc < 6)
        return usage();
    const std::string mode = argv[1];
    Rect region;
    if ((mode != "start" && mode != "video") || !parseRect(argv[3], &region))
        return usage();
    Options options;
    for (int i = 4; i < argc; ++i) {
        const std::string arg = argv[i];
        auto number = [&](double *out) {
            if (i + 1 >= argc)
                return false;
            *out = std::atof(argv[++i]);
            return true;
        };
        double value = 0;
        if (arg == "--") {
            options.command = argv + i + 1;
            break;
        } else if (arg == "--keep") {
            options.keep = true;
        } else if (arg == "--log" && i + 1 < argc) {
            options.log = argv[++i];
        } else if (arg == "--interval" && number(&value)) {
            options.intervalMs = std::max(1, int(value));
        } else if (arg == "--settle" && number(&value)) {
            options.settleMs = int(value);
        } else if (arg == "--timeout" && number(&value)) {
            options.timeoutS = value;
        } else if (arg == "--min-lit" && number(&value)) {
            options.minLitPercent = int(value);
        } else if (arg == "--mem-delay" && number(&value)) {
            options.memDelayMs = int(value);
        } else {
            return usage();
        }
    }
    if (!options.command || !options.command[0])
        return usage();
    Framebuffer fb;
    if (!fb.open(argv[2]))
        return 1;
    if (region.x1 > fb.width || region.y1 > fb.height) {
        std::fprintf(stderr, "fbwatch: region outside the %dx%d screen\n", fb.width, fb.height);
        return 2;
    }
    signal(SIGPIPE, SIG_IGN);
    return mode == "start" ? watchStart(fb, region, options) : watchVideo(fb, region, options);
}
