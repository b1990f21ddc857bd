#pragma once

#include "common/play_sources.h"
#include "common/watch_history.h"

#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include "common/title.h"
#include "list_rows.h"
#include "player_options.h"
#include "video_player.h"

class WakeLock;

// The player screen: fetches the title again, keeps its sources in the player form,
// plays one episode at a time in the video player (".m3u8"/".mp4") or the web view
// (anything else), resumes and records the watch history, keeps the display awake
// and hides the controls three seconds after the last key or click.
class VideoPageState : public QObject {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QString titleId READ titleId WRITE setTitleId NOTIFY titleIdChanged)
    Q_PROPERTY(Title videoDetail READ videoDetail NOTIFY videoDetailChanged)
    Q_PROPERTY(bool hasDetail READ hasDetail NOTIFY videoDetailChanged)
    // The side panel's chips: roles label, name.
    Q_PROPERTY(KeyedListModel *sources READ sourceModel CONSTANT)
    // The current source's episodes: roles name, url.
    Q_PROPERTY(KeyedListModel *episodes READ episodeModel CONSTANT)
    Q_PROPERTY(int sourceIndex READ sourceIndex NOTIFY sourceIndexChanged)
    Q_PROPERTY(int episodeIndex READ episodeIndex NOTIFY episodeIndexChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(bool useVideoPlayer READ useVideoPlayer NOTIFY engineChanged)
    // The current video player, or null (web view, nothing playing).
    Q_PROPERTY(VideoPlayer *player READ player NOTIFY engineChanged)
    // What the picture shows: the player, or before the first stream is known
    // the standby player made for it (so its render context is ready in time).
    Q_PROPERTY(VideoPlayer *picturePlayer READ picturePlayer NOTIFY engineChanged)
    // The player's stream is initialised: its picture replaces the spinner.
    Q_PROPERTY(bool playerReady READ playerReady NOTIFY playerReadyChanged)
    // The page the web view shows; empty when there is none (only http/https load).
    Q_PROPERTY(QString webUrl READ webUrl NOTIFY engineChanged)
    // The current episode cannot play: its stream could not be opened, or its
    // URL is not an http/https address. The area shows a short message instead
    // of the spinner; a stream that is merely slow keeps the spinner.
    Q_PROPERTY(bool playFailed READ playFailed NOTIFY playFailedChanged)
    // The name of the current episode ("" when there is none).
    Q_PROPERTY(QString episodeName READ episodeName NOTIFY episodeNameChanged)
    Q_PROPERTY(bool showControls READ showControls NOTIFY showControlsChanged)
    // The stream stopped at its end: the controls show and stay until it plays
    // again (play/pause starts it over from 0); the next episode does not start.
    Q_PROPERTY(bool episodeEnded READ episodeEnded NOTIFY episodeEndedChanged)
    Q_PROPERTY(bool hasNextEpisode READ hasNextEpisode NOTIFY episodeIndexChanged)
    Q_PROPERTY(bool isFullScreen READ isFullScreen WRITE setFullScreen NOTIFY isFullScreenChanged)
    Q_PROPERTY(QString appNotice READ appNotice NOTIFY appNoticeChanged)
    Q_PROPERTY(bool wakeLockActive READ wakeLockActive NOTIFY wakeLockActiveChanged)
    // Speed, tracks, picture shape, the title's opening and ending lengths.
    Q_PROPERTY(PlayerOptions *options READ options CONSTANT)
    // The ending (as the title's ending length puts it) has started and another
    // episode follows: "即将跳过片尾" shows for kEndingNoticeMs while the focus
    // waits on next episode; nothing starts by itself.
    Q_PROPERTY(bool endingNotice READ endingNotice NOTIFY endingNoticeChanged)

public:
    // Where an arrow key goes while no control has the focus, as the key hints
    // promise: Down to the progress bar, Left to the side panel's current episode.
    enum HintTarget { NoHintTarget, ProgressBarTarget, CurrentEpisodeTarget, NothingToFocus };
    Q_ENUM(HintTarget)

    explicit VideoPageState(QObject *parent = nullptr);
    ~VideoPageState() override;

    QString titleId() const { return m_titleId; }
    void setTitleId(const QString &titleId);
    Title videoDetail() const { return m_title; }
    KeyedListModel *sourceModel() const { return m_sourceModel; }
    KeyedListModel *episodeModel() const { return m_episodeModel; }
    bool hasDetail() const { return !m_videoDetail.isEmpty(); }
    // The same lists as plain data (tests): [{label, name}], [{name, url}].
    QVariantList sources() const;
    QVariantList episodes() const { return PlaySources::toVariant(m_episodes); }
    int sourceIndex() const { return m_sourceIndex; }
    int episodeIndex() const { return m_episodeIndex; }
    bool isLoading() const { return m_isLoading; }
    bool useVideoPlayer() const { return m_useVideoPlayer; }
    VideoPlayer *player() const { return m_player; }
    VideoPlayer *picturePlayer() const { return m_player ? m_player.data() : m_standby.data(); }
    bool playerReady() const { return m_playerReady; }
    QString webUrl() const { return m_webUrl; }
    bool playFailed() const { return m_playFailed; }
    QString episodeName() const;
    bool showControls() const { return m_showControls; }
    bool episodeEnded() const { return m_episodeEnded; }
    bool hasNextEpisode() const { return m_episodeIndex < m_episodes.size() - 1; }
    bool isFullScreen() const { return m_isFullScreen; }
    void setFullScreen(bool fullScreen);
    QString appNotice() const { return m_appNotice; }
    bool wakeLockActive() const;
    PlayerOptions *options() const { return m_options; }
    bool endingNotice() const { return m_endingNotice; }
    static constexpr int kEndingNoticeMs = 5000;

    // Start: the requested source and episode, the fetches, the hide timer.
    Q_INVOKABLE void start(int sourceIndex, int episodeIndex);
    // A source from the side panel starts at its first episode.
    Q_INVOKABLE void switchSource(int sourceIndex, int episodeIndex = -1);
    Q_INVOKABLE void playEpisode(int episodeIndex);
    Q_INVOKABLE void resetHideTimer();
    Q_INVOKABLE void togglePlayPause();
    // Relative seeks from the position the controls last showed.
    Q_INVOKABLE void seekFrom(double shownPosition, double offsetSeconds);
    // The full-screen toggle of the progress panel.
    Q_INVOKABLE void toggleFullScreen();
    // A key press that reached the player area: shows the controls; OK (Select,
    // Enter, keypad Enter, not a repeat) toggles play/pause. True when consumed.
    Q_INVOKABLE bool areaKeyPressed(int key, bool autoRepeat);
    // A key press on the progress bar: shows the controls; Left and Right
    // (repeats too) seek 10 s from the shown position. True when consumed.
    Q_INVOKABLE bool barKeyPressed(int key, double shownPosition);
    // An arrow key pressed while no control has the focus: the control the key
    // hints name (Down: the progress bar; Left: the side panel's current episode),
    // NothingToFocus for Down without a progress bar (the key is swallowed, so it
    // cannot land on a control that leaves the screen), NoHintTarget otherwise
    // (the arrows move the focus by position).
    Q_INVOKABLE int hintTarget(int key) const;
    // A remote's media keys do what the matching controls do. True when handled.
    Q_INVOKABLE bool mediaKeyPressed(int key);
    // The back button: leaves full-screen first; returns true when the screen stays.
    Q_INVOKABLE bool backButton();
    // A system back request: refused while an option list is open (which it
    // closes) and in full-screen mode (which it leaves).
    Q_INVOKABLE bool refuseBack();
    // Tears the engine down; the screen calls it when it closes.
    Q_INVOKABLE void disposePlayer();

    // "05:07", "01:02:03"; whole seconds. A time that is not a finite number from
    // 0 to VideoPlayer::kMaxSeconds is unknown and shows as "00:00".
    Q_INVOKABLE static QString formatDuration(double seconds);
    // Position over duration in whole milliseconds, 0 without a duration, clamped to 0..1.
    // An unknown position or duration (see formatDuration) gives 0.
    Q_INVOKABLE static double progressFraction(double position, double duration);
    // Whole seconds of a position or duration as the history and the progress
    // key store them: truncated; 0 for an unknown time (see formatDuration).
    static qint64 storedSeconds(double seconds);
    // The engine a URL plays in: case-sensitive ".m3u8" / ".mp4" anywhere in it.
    static bool playsInVideoPlayer(const QString &url);
    // The address either engine is given for an episode URL, read as a browser
    // reads what it is handed: surrounding spaces dropped, characters a URL may
    // not hold literally (space, '|', '{', '"', a '%' not starting an escape)
    // percent-encoded. Only http and https with a host are played; anything else
    // (file:, other schemes, local paths, no scheme) gives "".
    static QString playableUrl(const QString &url);
    // Only web pages: other schemes (and no scheme) load nothing.
    static bool isWebUrl(const QString &url);

    // While a stream plays, its position is kept in memory on every notification
    // and written to the store at most this often; pauses, seeks, episode and
    // source changes, closing the screen and quitting the app write at once.
    static constexpr int kProgressWriteIntervalMs = 1000;

    void setHideDelayMs(int ms) { m_hideTimer.setInterval(ms); }
    int hideDelayMs() const { return m_hideTimer.interval(); }

signals:
    void titleIdChanged();
    void videoDetailChanged();
    void sourcesChanged();
    void episodesChanged();
    void sourceIndexChanged();
    void episodeIndexChanged();
    void isLoadingChanged();
    void engineChanged();
    void playerReadyChanged();
    void showControlsChanged();
    void episodeEndedChanged();
    void isFullScreenChanged();
    void appNoticeChanged();
    void wakeLockActiveChanged();
    void playFailedChanged();
    void episodeNameChanged();
    void endingNoticeChanged();
    // The ending of an episode with another after it has started: the view
    // gives next episode the focus.
    void endingStarted();
    // The screen is to be left (back arrow, back button outside full-screen).
    void leaveRequested();

private:
    void fetchDetail();
    void fetchAnnouncement();
    void initVideoPlayer(const QString &url, VideoPlayer *standby);
    void discardPlayer(VideoPlayer *player);
    void initWebView(const QString &url);
    void onPlayerChanged();
    void setEpisodeEnded(bool ended);
    void checkEnding();
    void setEndingNotice(bool notice);
    // Writes the position and history entry kept since the last write, if any.
    void writeProgress();
    void setPlayFailed(bool failed);
    void setLoading(bool loading);
    void setShowControls(bool show);

    void updateSourceModel();
    void updateEpisodeModel();

    QString m_titleId;
    QJsonObject m_videoDetail;
    Title m_title;
    RowListModel<Rows::Source> *m_sourceModel;
    RowListModel<Rows::Episode> *m_episodeModel;
    QVector<PlaySources::UnsplitSource> m_sources;
    QVector<PlaySources::Episode> m_episodes;
    int m_sourceIndex = 0;
    int m_episodeIndex = 0;
    bool m_isLoading = true;
    bool m_useVideoPlayer = false;
    bool m_showControls = true;
    bool m_episodeEnded = false;
    bool m_isFullScreen = false;
    QString m_appNotice;
    QTimer m_hideTimer;
    QPointer<VideoPlayer> m_player;
    QPointer<VideoPlayer> m_standby;
    bool m_playerReady = false;
    QString m_progressKey;
    // The newest position past 5 s and its history entry, not yet written.
    WatchHistory::Snapshot m_pendingProgress;
    QString m_pendingProgressKey;
    bool m_progressPending = false;
    QTimer m_progressWriteTimer;
    bool m_playFailed = false;
    QString m_webUrl;
    WakeLock *m_wakeLock = nullptr;
    bool m_wakeLockWanted = false;
    PlayerOptions *m_options = nullptr;
    bool m_endingReached = false; // this episode's ending has been announced
    bool m_endingNotice = false;
    QTimer m_endingNoticeTimer;
};
