#include "video_page_state.h"

#include "common/api.h"
#include "common/debug_log.h"
#include "common/skip_times.h"
#include "common/text_limits.h"
#include "common/watch_history.h"
#include "platform/memory_trim.h"
#include "platform/preferences.h"
#include "video_player.h"
#include "wake_lock.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QUrl>
#include <cmath>

namespace {
constexpr int kHideDelayMs = 3000;
}

VideoPageState::VideoPageState(QObject *parent)
    : QObject(parent)
    , m_sourceModel(new RowListModel<Rows::Source>(this))
    , m_episodeModel(new RowListModel<Rows::Episode>(this))
    , m_wakeLock(new WakeLock(this))
    , m_options(new PlayerOptions(this))
{
    m_endingNoticeTimer.setSingleShot(true);
    m_endingNoticeTimer.setInterval(kEndingNoticeMs);
    connect(&m_endingNoticeTimer, &QTimer::timeout, this, [this] { setEndingNotice(false); });
    connect(this, &VideoPageState::sourcesChanged, this, &VideoPageState::updateSourceModel);
    connect(this, &VideoPageState::episodesChanged, this, &VideoPageState::updateEpisodeModel);
    m_hideTimer.setSingleShot(true);
    m_hideTimer.setInterval(kHideDelayMs);
    connect(&m_hideTimer, &QTimer::timeout, this, [this] { setShowControls(false); });
    m_progressWriteTimer.setSingleShot(true);
    m_progressWriteTimer.setInterval(kProgressWriteIntervalMs);
    connect(&m_progressWriteTimer, &QTimer::timeout, this, &VideoPageState::writeProgress);
    // Quitting the app mid-episode keeps the last position: written and synced
    // while the event loop can no longer do it in the background.
    if (QCoreApplication *app = QCoreApplication::instance()) {
        connect(app, &QCoreApplication::aboutToQuit, this, [this] {
            writeProgress();
            Preferences::instance().sync();
        });
    }
}

VideoPageState::~VideoPageState()
{
    disposePlayer();
    // The player's buffers (or the web page's) are freed by now or soon.
    MemoryTrim::soon();
}

void VideoPageState::setTitleId(const QString &titleId)
{
    if (m_titleId == titleId)
        return;
    m_titleId = titleId;
    emit titleIdChanged();
}

QVariantList VideoPageState::sources() const
{
    QVariantList list;
    for (int i = 0; i < m_sources.size(); ++i)
        list.append(QVariantMap{{QStringLiteral("label"), PlaySources::playerLabel(i)},
                                {QStringLiteral("name"), m_sources[i].name}});
    return list;
}

// Both lists by position: a source change updates the chips and episode
// buttons in place instead of rebuilding the side panel.
void VideoPageState::updateSourceModel()
{
    QVector<Rows::Source> rows;
    for (int i = 0; i < m_sources.size(); ++i)
        rows.append({.key = QString::number(i),
                     .label = PlaySources::playerLabel(i),
                     .name = TextLimits::cut(m_sources[i].name, TextLimits::kName)});
    m_sourceModel->setRows(rows);
}

void VideoPageState::updateEpisodeModel()
{
    QVector<Rows::Episode> rows;
    rows.reserve(m_episodes.size());
    for (int i = 0; i < m_episodes.size(); ++i)
        rows.append({.key = QString::number(i),
                     .name = TextLimits::cut(m_episodes[i].name, TextLimits::kName),
                     .url = m_episodes[i].url});
    m_episodeModel->setRows(rows);
}

QString VideoPageState::episodeName() const
{
    return m_episodeIndex >= 0 && m_episodeIndex < m_episodes.size() ? m_episodes[m_episodeIndex].name : QString();
}

void VideoPageState::setPlayFailed(bool failed)
{
    if (m_playFailed == failed)
        return;
    m_playFailed = failed;
    emit playFailedChanged();
}

bool VideoPageState::wakeLockActive() const
{
    return m_wakeLockWanted;
}

void VideoPageState::setLoading(bool loading)
{
    if (m_isLoading == loading)
        return;
    m_isLoading = loading;
    emit isLoadingChanged();
}

void VideoPageState::setShowControls(bool show)
{
    if (m_showControls == show)
        return;
    m_showControls = show;
    emit showControlsChanged();
}

void VideoPageState::setEpisodeEnded(bool ended)
{
    if (m_episodeEnded == ended)
        return;
    m_episodeEnded = ended;
    emit episodeEndedChanged();
    // At the end the controls come back and stay; playing again restarts the timer.
    resetHideTimer();
}

void VideoPageState::setFullScreen(bool fullScreen)
{
    if (m_isFullScreen == fullScreen)
        return;
    m_isFullScreen = fullScreen;
    emit isFullScreenChanged();
}

// ---- start and the record -------------------------------------------------

void VideoPageState::start(int sourceIndex, int episodeIndex)
{
    m_options->setTitleId(m_titleId);
    m_sourceIndex = qMax(0, sourceIndex);
    m_episodeIndex = qMax(0, episodeIndex);
    emit sourceIndexChanged();
    emit episodeIndexChanged();
    // The first episode's player is made while the record is fetched: its
    // core and render context are ready when the stream's address is known.
    // (Headless players have no picture to prepare.)
    if (!VideoPlayer::headlessByDefault()) {
        m_standby = new VideoPlayer(this);
        emit engineChanged();
    }
    fetchDetail();
    fetchAnnouncement();
    resetHideTimer();
}

void VideoPageState::fetchDetail()
{
    setLoading(true);
    Api::getDetail(m_titleId, this, [this](const QJsonObject &record, const QString &typeError) {
        // A malformed answer stops here: the loading view stays and the user can leave.
        if (!typeError.isEmpty()) {
            qCWarning(lcPlayer).nospace().noquote() << QStringLiteral("Fetch Detail Error: ") + typeError;
            return;
        }
        if (!record.isEmpty()) {
            m_videoDetail = record;
            m_title = Title::fromRecord(record);
            emit videoDetailChanged();
            QVector<PlaySources::UnsplitSource> parsed;
            if (!PlaySources::parseUnsplit(record, &parsed)) {
                qCWarning(lcPlayer).nospace().noquote()
                    << QStringLiteral("Fetch Detail Error: TypeError: the play sources are not texts");
                return;
            }
            m_sources = std::move(parsed);
            emit sourcesChanged();
            if (!m_sources.isEmpty()) {
                if (m_sourceIndex >= m_sources.size())
                    m_sourceIndex = 0;
                switchSource(m_sourceIndex, m_episodeIndex);
            }
        }
        setLoading(false);
    });
}

void VideoPageState::fetchAnnouncement()
{
    Api::getConfig(this, [this](const QJsonObject &envelope) {
        const QJsonValue data = envelope.value(QStringLiteral("data"));
        if (data.isUndefined() || data.isNull())
            return;
        if (!data.isObject()) {
            qCWarning(lcPlayer).nospace().noquote()
                << QStringLiteral("Fetch Announcement Error: TypeError: data is not an object");
            return;
        }
        const QJsonValue notice = data.toObject().value(QStringLiteral("app_notice"));
        if (!notice.isUndefined() && !notice.isNull() && !notice.isString()) {
            qCWarning(lcPlayer).nospace().noquote()
                << QStringLiteral("Fetch Announcement Error: TypeError: app_notice is not a text");
            return;
        }
        const QString text = TextLimits::cut(notice.toString(), TextLimits::kSynopsis);
        if (m_appNotice != text) {
            m_appNotice = text;
            emit appNoticeChanged();
        }
    });
}

// ---- sources and episodes ---------------------------------------------------

void VideoPageState::switchSource(int sourceIndex, int episodeIndex)
{
    if (sourceIndex < 0 || sourceIndex >= m_sources.size())
        return;
    m_sourceIndex = sourceIndex;
    m_episodes = PlaySources::episodes(m_sources[sourceIndex].urls);
    emit sourceIndexChanged();
    emit episodesChanged();
    emit episodeNameChanged();
    if (m_episodes.isEmpty())
        return;
    int episode = episodeIndex >= 0 ? episodeIndex : 0;
    if (episode >= m_episodes.size())
        episode = 0;
    playEpisode(episode);
}

void VideoPageState::playEpisode(int episodeIndex)
{
    if (episodeIndex < 0 || episodeIndex >= m_episodes.size())
        return;
    // Kept out of the disposal below: the first stream plays in it.
    VideoPlayer *standby = m_standby.data();
    m_standby.clear();
    disposePlayer();
    m_wakeLock->acquire(QStringLiteral("Playing a video"));
    m_wakeLockWanted = true;
    emit wakeLockActiveChanged();

    m_episodeIndex = episodeIndex;
    emit episodeIndexChanged();
    emit episodeNameChanged();
    const QString url = m_episodes[episodeIndex].url;
    m_useVideoPlayer = playsInVideoPlayer(url);
    if (m_useVideoPlayer) {
        initVideoPlayer(url, standby);
    } else {
        discardPlayer(standby);
        initWebView(url);
    }
    emit engineChanged();
    resetHideTimer();
}

bool VideoPageState::playsInVideoPlayer(const QString &url)
{
    return url.contains(QLatin1String(".m3u8")) || url.contains(QLatin1String(".mp4"));
}

QString VideoPageState::playableUrl(const QString &url)
{
    // Tolerant reading accepts what browsers accept and escapes it; the scheme
    // comes out in lower case, so "HTTP://" is http.
    const QUrl parsed(url.trimmed(), QUrl::TolerantMode);
    const QString scheme = parsed.scheme();
    if (!parsed.isValid() || parsed.host().isEmpty()
        || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return QString();
    return parsed.toString(QUrl::FullyEncoded);
}

bool VideoPageState::isWebUrl(const QString &url)
{
    return !playableUrl(url).isEmpty();
}

// ---- engines ----------------------------------------------------------------

void VideoPageState::disposePlayer()
{
    // What the stream reached is written before it goes (episode or source
    // change, the screen closing).
    writeProgress();
    m_progressWriteTimer.stop();
    setPlayFailed(false);
    if (m_wakeLockWanted) {
        m_wakeLock->release();
        m_wakeLockWanted = false;
        emit wakeLockActiveChanged();
    }
    m_hideTimer.stop();
    const bool hadEngine = m_player || m_standby || !m_webUrl.isEmpty();
    // Cleared before they go, so nothing reads them while they are disposed.
    VideoPlayer *standby = m_standby.data();
    VideoPlayer *player = m_player.data();
    m_standby.clear();
    m_player.clear();
    discardPlayer(standby);
    discardPlayer(player);
    m_webUrl.clear();
    m_progressKey.clear();
    m_options->setPlayer(nullptr);
    m_endingReached = false;
    m_endingNoticeTimer.stop();
    setEndingNotice(false);
    if (m_episodeEnded) {
        m_episodeEnded = false;
        emit episodeEndedChanged();
    }
    if (m_playerReady) {
        m_playerReady = false;
        emit playerReadyChanged();
    }
    if (hadEngine)
        emit engineChanged();
}

void VideoPageState::initVideoPlayer(const QString &url, VideoPlayer *standby)
{
    // Only http/https streams play; anything else fails at once, no player is made.
    const QString address = playableUrl(url);
    if (address.isEmpty()) {
        discardPlayer(standby);
        setPlayFailed(true);
        return;
    }
    VideoPlayer *player = standby ? standby : new VideoPlayer(this);
    m_player = player;
    // The session's speed and picture shape apply from the first frame.
    m_options->setPlayer(player);
    // The player is the context: once it is replaced or released, its late
    // initialisation is dropped and touches nothing.
    player->open(address, player, [this, player](const QString &error) {
        if (m_player != player)
            return;
        if (!error.isEmpty()) {
            // It will never play: let go of it and show the failure. Nothing was
            // stored, as the progress listener was never attached.
            m_player.clear();
            discardPlayer(player);
            setPlayFailed(true);
            emit engineChanged();
            return;
        }
        m_progressKey = WatchHistory::progressKey(m_titleId, m_sourceIndex, m_episodeIndex);
        // An episode watched to (nearly) its end starts over instead of showing its last frame.
        const qint64 resumeAt
            = WatchHistory::startPosition(WatchHistory::resumePosition(m_progressKey), player->duration());
        // With the title's opening set, a fresh episode starts after it.
        const double startAt = SkipTimes::startPosition(double(resumeAt), m_options->skipLengths(), player->duration());
        if (startAt > 0)
            player->seek(startAt);
        player->play();
        connect(player, &VideoPlayer::changed, this, &VideoPageState::onPlayerChanged);
        connect(player, &VideoPlayer::seeked, this, &VideoPageState::writeProgress);
        connect(player, &VideoPlayer::atEndChanged, this, [this, player] { setEpisodeEnded(player->atEnd()); });
        m_playerReady = true;
        emit playerReadyChanged();
        resetHideTimer();
    });
}

void VideoPageState::discardPlayer(VideoPlayer *player)
{
    if (!player)
        return;
    player->disconnect(this);
    player->dispose();
    player->deleteLater();
}

void VideoPageState::initWebView(const QString &url)
{
    m_webUrl = playableUrl(url);
    if (m_webUrl.isEmpty())
        setPlayFailed(true);
}

void VideoPageState::setEndingNotice(bool notice)
{
    if (m_endingNotice == notice)
        return;
    m_endingNotice = notice;
    emit endingNoticeChanged();
}

void VideoPageState::checkEnding()
{
    if (!m_player || !m_playerReady || m_endingReached || !hasNextEpisode())
        return;
    const double endingStart = SkipTimes::endingStart(m_options->skipLengths(), m_player->duration());
    if (endingStart < 0 || m_player->position() < endingStart)
        return;
    m_endingReached = true;
    setEndingNotice(true);
    m_endingNoticeTimer.start();
    resetHideTimer();
    emit endingStarted();
}

void VideoPageState::onPlayerChanged()
{
    if (!m_player)
        return;
    checkEnding();
    if (!m_player)
        return;
    const qint64 seconds = storedSeconds(m_player->position());
    if (seconds > 5) {
        // Kept in memory on every notification: the indices and the episode name
        // are those of this moment, even if a source change follows before the write.
        WatchHistory::Snapshot &pending = m_pendingProgress;
        pending.record = m_videoDetail;
        pending.titleId = m_titleId;
        pending.sourceIndex = m_sourceIndex;
        pending.episodeIndex = m_episodeIndex;
        pending.episodeName = episodeName();
        pending.positionSeconds = seconds;
        pending.durationSeconds = storedSeconds(m_player->duration());
        m_pendingProgressKey = m_progressKey;
        m_progressPending = true;
    }
    if (!m_progressPending)
        return;
    // A pause (or the end of the stream) writes at once; while playing, at most
    // once per interval, so a crash loses at most the last interval.
    if (!m_player->isPlaying())
        writeProgress();
    else if (!m_progressWriteTimer.isActive())
        m_progressWriteTimer.start();
}

void VideoPageState::writeProgress()
{
    m_progressWriteTimer.stop();
    if (!m_progressPending)
        return;
    m_progressPending = false;
    m_pendingProgress.timeMs = QDateTime::currentMSecsSinceEpoch();
    // On the store's writer thread: the file's rewrite, once a second while
    // playing, never holds up the screen. A read of the store waits for it.
    Preferences::instance().inBackground([key = m_pendingProgressKey, snapshot = m_pendingProgress] {
        WatchHistory::storeProgress(key, snapshot.positionSeconds);
        WatchHistory::save(snapshot);
    });
}

// ---- controls -----------------------------------------------------------------

void VideoPageState::resetHideTimer()
{
    setShowControls(true);
    if (m_episodeEnded)
        m_hideTimer.stop();
    else
        m_hideTimer.start();
}

void VideoPageState::togglePlayPause()
{
    if (!m_player || !m_playerReady)
        return;
    if (m_player->isPlaying())
        m_player->pause();
    else
        m_player->play();
}

void VideoPageState::seekFrom(double shownPosition, double offsetSeconds)
{
    if (m_player && m_playerReady)
        m_player->seek(shownPosition + offsetSeconds);
}

void VideoPageState::toggleFullScreen()
{
    setFullScreen(!m_isFullScreen);
    resetHideTimer();
}

bool VideoPageState::areaKeyPressed(int key, bool autoRepeat)
{
    resetHideTimer();
    const bool ok = key == Qt::Key_Select || key == Qt::Key_Enter || key == Qt::Key_Return;
    if (!ok || autoRepeat)
        return false;
    // Consumed also without a picture (web page, stream still opening).
    togglePlayPause();
    return true;
}

int VideoPageState::hintTarget(int key) const
{
    switch (key) {
    case Qt::Key_Down:
        // The progress panel is there from the moment a stream starts opening.
        return !m_isLoading && m_useVideoPlayer && m_player ? ProgressBarTarget : NothingToFocus;
    case Qt::Key_Left:
        // The side panel is hidden in full-screen mode.
        return m_isFullScreen ? NoHintTarget : CurrentEpisodeTarget;
    default:
        return NoHintTarget;
    }
}

bool VideoPageState::barKeyPressed(int key, double shownPosition)
{
    resetHideTimer();
    if (key != Qt::Key_Left && key != Qt::Key_Right)
        return false;
    seekFrom(shownPosition, key == Qt::Key_Left ? -10 : 10);
    return true;
}

bool VideoPageState::mediaKeyPressed(int key)
{
    const bool playing = m_player && m_player->isPlaying();
    switch (key) {
    case Qt::Key_MediaTogglePlayPause:
        togglePlayPause();
        break;
    case Qt::Key_MediaPlay:
        if (!playing)
            togglePlayPause();
        break;
    case Qt::Key_MediaPause:
        if (playing)
            togglePlayPause();
        break;
    case Qt::Key_MediaNext:
        if (m_episodeIndex < m_episodes.size() - 1)
            playEpisode(m_episodeIndex + 1);
        break;
    case Qt::Key_MediaPrevious:
        if (m_episodeIndex > 0)
            playEpisode(m_episodeIndex - 1);
        break;
    default:
        return false;
    }
    resetHideTimer();
    return true;
}

bool VideoPageState::backButton()
{
    if (m_isFullScreen) {
        setFullScreen(false);
        return true;
    }
    emit leaveRequested();
    return false;
}

bool VideoPageState::refuseBack()
{
    if (m_options->openList() != PlayerOptions::NoList) {
        m_options->closeList();
        return true;
    }
    if (!m_isFullScreen)
        return false;
    setFullScreen(false);
    return true;
}

qint64 VideoPageState::storedSeconds(double seconds)
{
    return qint64(std::floor(VideoPlayer::knownSeconds(seconds)));
}

QString VideoPageState::formatDuration(double seconds)
{
    const qint64 total = storedSeconds(seconds);
    const qint64 hours = total / 3600;
    const QString mmss = QStringLiteral("%1:%2")
                             .arg((total / 60) % 60, 2, 10, QLatin1Char('0'))
                             .arg(total % 60, 2, 10, QLatin1Char('0'));
    return hours < 1 ? mmss : QStringLiteral("%1:").arg(hours, 2, 10, QLatin1Char('0')) + mmss;
}

double VideoPageState::progressFraction(double position, double duration)
{
    // Both at most kMaxSeconds, so the milliseconds stay far inside qint64.
    const qint64 durationMs = qint64(std::floor(VideoPlayer::knownSeconds(duration) * 1000));
    if (durationMs < 1)
        return 0;
    const qint64 positionMs = qint64(std::floor(VideoPlayer::knownSeconds(position) * 1000));
    return qBound(0.0, double(positionMs) / double(durationMs), 1.0);
}
