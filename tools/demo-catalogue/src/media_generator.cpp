/*
 * Makes three small test clips by running the ffmpeg command-line tool, skipping those already on
 * disk. generateMedia() tests the three fixed paths, looks up ffmpeg only if something is missing,
 * then runs the makers in turn until one fails. Each maker builds its argument list, hands it to
 * runFfmpeg() and renames the .part result to its final name, so the mere existence of a final
 * path is the sign that the clip is finished. They share one error string, written on failure
 * only, so the pointer must be valid.
 */
#include "media_generator.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace {

constexpr int kFfmpegTimeoutMs = 180'000;
// Drives both the clip length and the number of cues; subtitleText() writes the minutes as 00, so
// keep this within one minute.
constexpr int kDualTrackSeconds = 30;

// Holds the global options, both inputs and the encoder settings but no output. In ffmpeg, options
// apply to the next file named, so callers append the muxer and path last. At 25 frames per
// second, -g 50 gives key frames at 0, 2, 4, 6 and 8 s, and -sc_threshold 0 stops scene changes
// from adding more.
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
    // ffmpeg reports on stderr; merging the channels lets readAll() below return those messages
    // for the error text.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(ffmpeg, args);
    if (!process.waitForStarted() || !process.waitForFinished(kFfmpegTimeoutMs)) {
        // A timed-out ffmpeg is still running here and would go on writing the .part file, so it
        // is killed and waited for before the caller goes on.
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
    // Playlist and segments move together in one directory rename, which needs the target gone;
    // that is why finalDir was removed above.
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
    // The .part ending tells ffmpeg nothing about the container, so -f mp4 is required; faststart
    // puts the index at the front so playback can begin before the whole file has arrived.
    args << u"-movflags"_qs << u"+faststart"_qs << u"-f"_qs << u"mp4"_qs << workPath;
    if (!runFfmpeg(ffmpeg, args, error))
        return false;
    // QFile::rename() refuses to overwrite, so an existing target has to go first.
    QFile::remove(finalPath);
    if (!QFile::rename(workPath, finalPath)) {
        *error = u"cannot move %1 into place"_qs.arg(workPath);
        return false;
    }
    return true;
}

// One cue every 3 s, each on screen for 2 s, in both languages so either
// audio track has something to read along with.
QByteArray subtitleText()
{
    QByteArray srt;
    // With 30 s, i runs from 0 to 9: the first cue shows from 0.5 to 2.5 s, the last from 27.5 to
    // 29.5 s, inside the clip.
    for (int i = 0; i * 3 + 3 <= kDualTrackSeconds; ++i) {
        const int start = i * 3;
        srt += QByteArray::number(i + 1) + '\n';
        srt += u"00:00:%1,500 --> 00:00:%2,500\n"_qs.arg(start, 2, 10, QLatin1Char('0'))
                   .arg(start + 2, 2, 10, QLatin1Char('0'))
                   .toUtf8();
        srt += u"字幕第%1句 · Subtitle line %1\n\n"_qs.arg(i + 1).toUtf8();
    }
    return srt;
}

// ffmpeg numbers inputs in the order given: 0 is the picture, 1 and 2 the tones, 3 the subtitle
// file. The explicit -map options are needed because automatic selection would keep a single audio
// stream. The language tags count output streams, a:0 being the 440 Hz tone.
bool makeDualTrack(const QString &ffmpeg, const QString &mediaDir, QString *error)
{
    const QString finalPath = dualTrackPath(mediaDir);
    const QString workPath = finalPath + u".part"_qs;
    const QString subtitlePath = finalPath + u".srt"_qs;
    QFile subtitles(subtitlePath);
    if (!subtitles.open(QIODevice::WriteOnly) || subtitles.write(subtitleText()) < 0) {
        *error = u"cannot write %1"_qs.arg(subtitlePath);
        return false;
    }
    subtitles.close();
    const QString seconds = QString::number(kDualTrackSeconds);
    // A smaller picture and the fastest x264 preset: three times as long as
    // the other clip, made in about the same time.
    const QStringList args = {u"-hide_banner"_qs,
                              u"-loglevel"_qs,
                              u"error"_qs,
                              u"-y"_qs,
                              u"-f"_qs,
                              u"lavfi"_qs,
                              u"-i"_qs,
                              u"testsrc=size=480x270:rate=25:duration="_qs + seconds,
                              u"-f"_qs,
                              u"lavfi"_qs,
                              u"-i"_qs,
                              u"sine=frequency=440:sample_rate=48000:duration="_qs + seconds,
                              u"-f"_qs,
                              u"lavfi"_qs,
                              u"-i"_qs,
                              u"sine=frequency=880:sample_rate=48000:duration="_qs + seconds,
                              u"-i"_qs,
                              subtitlePath,
                              u"-map"_qs,
                              u"0:v"_qs,
                              u"-map"_qs,
                              u"1:a"_qs,
                              u"-map"_qs,
                              u"2:a"_qs,
                              u"-map"_qs,
                              u"3:s"_qs,
                              u"-c:v"_qs,
                              u"libx264"_qs,
                              u"-preset"_qs,
                              u"ultrafast"_qs,
                              u"-pix_fmt"_qs,
                              u"yuv420p"_qs,
                              u"-g"_qs,
                              u"50"_qs,
                              u"-c:a"_qs,
                              u"aac"_qs,
                              u"-b:a"_qs,
                              u"64k"_qs,
                              u"-c:s"_qs,
                              u"mov_text"_qs,
                              u"-metadata:s:a:0"_qs,
                              u"language=chi"_qs,
                              u"-metadata:s:a:1"_qs,
                              u"language=eng"_qs,
                              u"-metadata:s:s:0"_qs,
                              u"language=chi"_qs,
                              u"-disposition:a:0"_qs,
                              u"default"_qs,
                              u"-disposition:a:1"_qs,
                              u"0"_qs,
                              u"-movflags"_qs,
                              u"+faststart"_qs,
                              u"-shortest"_qs,
                              u"-f"_qs,
                              u"mp4"_qs,
                              workPath};
    const bool made = runFfmpeg(ffmpeg, args, error);
    // Runs before the result is tested, so the temporary subtitle file goes away on failure as
    // well.
    QFile::remove(subtitlePath);
    if (!made)
        return false;
    QFile::remove(finalPath);
    if (!QFile::rename(workPath, finalPath)) {
        *error = u"cannot move %1 into place"_qs.arg(workPath);
        return false;
    }
    return true;
}

} // namespace

QString dualTrackPath(const QString &mediaDir)
{
    return QDir(mediaDir).filePath(u"dual.mp4"_qs);
}

QString hlsPlaylistPath(const QString &mediaDir)
{
    // makeHls() spells out the same folder and file name; change both together, or the playlist is
    // never found and is rebuilt on each call.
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
    const bool needDual = !QFileInfo::exists(dualTrackPath(mediaDir));
    if (!needHls && !needMp4 && !needDual)
        return true;

    const QString ffmpeg = QStandardPaths::findExecutable(u"ffmpeg"_qs);
    if (ffmpeg.isEmpty()) {
        *error = u"ffmpeg is not installed"_qs;
        return false;
    }
    QDir().mkpath(mediaDir);
    // Short-circuits at the first failure; clips finished before it stay in place, so the next
    // call only makes the rest.
    return (!needHls || makeHls(ffmpeg, mediaDir, error)) && (!needMp4 || makeMp4(ffmpeg, mediaDir, error))
           && (!needDual || makeDualTrack(ffmpeg, mediaDir, error));
}
