#include "media_generator.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace {

constexpr int kFfmpegTimeoutMs = 180'000;

QStringList testSourceInputs()
{
    return {u"-hide_banner"_qs, u"-loglevel"_qs, u"error"_qs, u"-y"_qs, u"-f"_qs, u"lavfi"_qs, u"-i"_qs,
            u"testsrc=size=640x360:rate=25:duration=10"_qs, u"-f"_qs, u"lavfi"_qs, u"-i"_qs,
            u"sine=frequency=440:sample_rate=48000:duration=10"_qs,
            // A key frame every 2 s so each HLS segment starts on one.
            u"-c:v"_qs, u"libx264"_qs, u"-preset"_qs, u"veryfast"_qs, u"-pix_fmt"_qs, u"yuv420p"_qs, u"-g"_qs, u"50"_qs,
            u"-keyint_min"_qs, u"50"_qs, u"-sc_threshold"_qs, u"0"_qs, u"-c:a"_qs, u"aac"_qs, u"-b:a"_qs, u"96k"_qs,
            u"-shortest"_qs};
}

bool runFfmpeg(const QString &ffmpeg, const QStringList &args, QString *error)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(ffmpeg, args);
    if (!process.waitForStarted() || !process.waitForFinished(kFfmpegTimeoutMs)) {
        process.kill();
        process.waitForFinished();
        *error = u"ffmpeg did not run to the end: "_qs + process.errorString();
        return false;
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        *error = u"ffmpeg failed: "_qs + QString::fromLocal8Bit(process.readAll()).trimmed();
        return false;
    }
    return true;
}

bool makeHls(const QString &ffmpeg, const QString &mediaDir, QString *error)
{
    const QString finalDir = QDir(mediaDir).filePath(u"hls"_qs);
    const QString workDir = finalDir + u".part"_qs;
    QDir(workDir).removeRecursively();
    QDir(finalDir).removeRecursively(); // a playlist-less folder is an old broken run
    QDir().mkpath(workDir);

    QStringList args = testSourceInputs();
    args << u"-f"_qs << u"hls"_qs << u"-hls_time"_qs << u"2"_qs << u"-hls_playlist_type"_qs << u"vod"_qs
         << u"-hls_segment_filename"_qs << QDir(workDir).filePath(u"segment%03d.ts"_qs)
         << QDir(workDir).filePath(u"index.m3u8"_qs);
    if (!runFfmpeg(ffmpeg, args, error))
        return false;
    if (!QDir().rename(workDir, finalDir)) {
        *error = u"cannot move %1 into place"_qs.arg(workDir);
        return false;
    }
    return true;
}

bool makeMp4(const QString &ffmpeg, const QString &mediaDir, QString *error)
{
    const QString finalPath = mp4Path(mediaDir);
    const QString workPath = finalPath + u".part"_qs;
    QStringList args = testSourceInputs();
    args << u"-movflags"_qs << u"+faststart"_qs << u"-f"_qs << u"mp4"_qs << workPath;
    if (!runFfmpeg(ffmpeg, args, error))
        return false;
    QFile::remove(finalPath);
    if (!QFile::rename(workPath, finalPath)) {
        *error = u"cannot move %1 into place"_qs.arg(workPath);
        return false;
    }
    return true;
}

} // namespace

QString hlsPlaylistPath(const QString &mediaDir)
{
    return QDir(mediaDir).filePath(u"hls/index.m3u8"_qs);
}

QString mp4Path(const QString &mediaDir)
{
    return QDir(mediaDir).filePath(u"clip.mp4"_qs);
}

bool generateMedia(const QString &mediaDir, QString *error)
{
    const bool needHls = !QFileInfo::exists(hlsPlaylistPath(mediaDir));
    const bool needMp4 = !QFileInfo::exists(mp4Path(mediaDir));
    if (!needHls && !needMp4)
        return true;

    const QString ffmpeg = QStandardPaths::findExecutable(u"ffmpeg"_qs);
    if (ffmpeg.isEmpty()) {
        *error = u"ffmpeg is not installed"_qs;
        return false;
    }
    QDir().mkpath(mediaDir);
    return (!needHls || makeHls(ffmpeg, mediaDir, error)) && (!needMp4 || makeMp4(ffmpeg, mediaDir, error));
}
