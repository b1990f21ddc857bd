#pragma once

#include <QString>

// The short test stream every demo episode plays: 10 s of 640x360 testsrc with
// a sine tone, H.264 + AAC, as HLS (mediaDir/hls/index.m3u8) and as MP4
// (mediaDir/clip.mp4); and the stream of the title with a choice of tracks:
// 30 s of 480x270, two audio tracks (Chinese at 440 Hz, the default, and English at 880 Hz)
// and one Chinese subtitle track (mediaDir/dual.mp4). Each output is produced
// under a temporary name and moved into place, so an interrupted run is redone
// instead of served half-made.

QString hlsPlaylistPath(const QString &mediaDir);
QString mp4Path(const QString &mediaDir);
QString dualTrackPath(const QString &mediaDir);

// Blocking. Generates whatever is missing; true when both outputs exist.
bool generateMedia(const QString &mediaDir, QString *error);
