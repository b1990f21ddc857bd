#pragma once

#include <QList>
#include <QObject>
#include <QSize>
#include <QString>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <atomic>
#include <functional>
#include <memory>

struct mpv_handle;
struct mpv_event;
struct mpv_node;

// One libmpv core. Shared between the player and the view's renderer, because the
// renderer must free its render context (on the render thread) before the core is
// destroyed: whichever lets go last destroys it.
class MpvCore {
public:
    // nullptr when libmpv refuses to start (e.g. a non-C numeric locale).
    static std::shared_ptr<MpvCore> create(bool headless);
    ~MpvCore();
    MpvCore(const MpvCore &) = delete;
    MpvCore &operator=(const MpvCore &) = delete;

    mpv_handle *handle() const { return m_handle; }
    // Tells cores apart even when one is allocated where a destroyed one was.
    quint64 serial() const { return m_serial; }

    // Cores alive in this process, for leak checks.
    static int liveCount();

private:
    MpvCore(mpv_handle *handle, quint64 serial)
        : m_handle(handle)
        , m_serial(serial)
    {
    }
    mpv_handle *m_handle;
    quint64 m_serial;
};

// An audio or subtitle track of the stream, as libmpv lists it (`track-list`).
struct MediaTrack {
    int id = 0; // what `aid` / `sid` take
    QString language; // as the file names it ("chi", "eng"), may be empty
    QString title; // may be empty
    bool isDefault = false;
    bool operator==(const MediaTrack &) const = default;
};

// The video player for network (or local) streams: HLS, MP4, whatever libmpv plays.
// open() loads the stream paused; initialized() says it is ready (first frame decoded,
// duration and size known) or initializationFailed() says it never will be. The state
// (position, duration, playing, video size) notifies on every change, and while
// playing the position is published every 100 ms: changed() fires for all of it.
//
// Unless headless, the picture goes to an MpvVideoItem, and the stream is only loaded
// once such an item has a render context for the player (libmpv ends a file at once
// when it has nowhere to draw): give the item the player before or right after
// open(), in a window that is shown (the item itself may be hidden meanwhile).
class VideoPlayer : public QObject {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(double position READ position NOTIFY positionChanged)
    Q_PROPERTY(double duration READ duration NOTIFY durationChanged)
    Q_PROPERTY(bool isPlaying READ isPlaying NOTIFY isPlayingChanged)
    // Stopped at the stream's end (or where a broken stream ended); play() starts it over.
    Q_PROPERTY(bool atEnd READ atEnd NOTIFY atEndChanged)
    Q_PROPERTY(QSize videoSize READ videoSize NOTIFY videoSizeChanged)
    Q_PROPERTY(bool isInitialized READ isInitialized NOTIFY isInitializedChanged)
    Q_PROPERTY(bool headless READ headless CONSTANT)
    // Playback speed, 1.0 normal; the sound keeps its pitch at other speeds.
    Q_PROPERTY(double speed READ speed NOTIFY speedChanged)
    // The tracks of the loaded stream, and the ids of those playing (0: none).
    Q_PROPERTY(int audioTrack READ audioTrack NOTIFY selectedTracksChanged)
    Q_PROPERTY(int subtitleTrack READ subtitleTrack NOTIFY selectedTracksChanged)
    Q_PROPERTY(PictureShape pictureShape READ pictureShape NOTIFY pictureShapeChanged)

public:
    // How the picture fills the view: the stream's own aspect, a forced 16:9 or
    // 4:3, cropped to fill the view, or stretched over it.
    enum PictureShape { OriginalShape, Wide16x9Shape, Standard4x3Shape, FillShape, StretchShape };
    Q_ENUM(PictureShape)

    // Headless players have no picture and no sound (tests, measurements).
    explicit VideoPlayer(QObject *parent = nullptr);
    VideoPlayer(bool headless, QObject *parent);
    ~VideoPlayer() override;

    // What players built by QML (or with the one-argument constructor) use.
    static void setHeadlessByDefault(bool headless);
    static bool headlessByDefault() { return s_headlessByDefault; }

    // Loads url (a URL or a local path); one stream per player. Answers with
    // initialized() or initializationFailed(error), never both, never after dispose().
    Q_INVOKABLE void open(const QString &url);
    // The same with a callback, called once on the GUI thread unless context is gone
    // or the player is disposed first. error is empty on success.
    void open(const QString &url, QObject *context, std::function<void(const QString &error)> done);

    Q_INVOKABLE void play();
    Q_INVOKABLE void pause();
    // Absolute, clamped to [0, duration]; does not wait. Ignored until initialised
    // and for a target that is not a finite number.
    Q_INVOKABLE void seek(double seconds);
    // Stops playback and lets go of the core; the player stays a quiet, empty object.
    Q_INVOKABLE void dispose();

    // These apply at once or, before the stream is loaded, to the stream when it
    // comes; each is read back from libmpv as it changes.
    void setSpeed(double speed);
    // An id from audioTracks() / subtitleTracks(); a subtitle id of 0 turns them off.
    void setAudioTrack(int id);
    void setSubtitleTrack(int id);
    void setPictureShape(PictureShape shape);

    // Seconds; 0 while unknown. A value the stream reports that is not a finite
    // number from 0 to kMaxSeconds counts as unknown.
    double position() const { return m_position; }
    double duration() const { return m_duration; }
    static constexpr double kMaxSeconds = 1e10;
    // seconds when it is a usable time, else 0.
    static double knownSeconds(double seconds);
    bool isPlaying() const;
    bool atEnd() const;
    QSize videoSize() const { return m_videoSize; }
    bool isInitialized() const { return m_initialized; }
    bool headless() const { return m_headless; }
    bool isDisposed() const { return m_disposed; }
    double speed() const { return m_speed; }
    QList<MediaTrack> audioTracks() const { return m_audioTracks; }
    QList<MediaTrack> subtitleTracks() const { return m_subtitleTracks; }
    int audioTrack() const { return m_audioTrack; }
    int subtitleTrack() const { return m_subtitleTrack; }
    PictureShape pictureShape() const { return m_pictureShape; }
    // libmpv's own current value of a property or option as text ("" when it
    // has none, or without a core): what the settings above did, as libmpv sees it.
    QString mpvProperty(const char *name) const;

    // For MpvVideoItem: the core to draw (nullptr when headless or disposed), and the
    // report that a render context for the core with this serial exists (or failed).
    std::shared_ptr<MpvCore> renderCore() const;
    void renderContextReady(quint64 coreSerial, bool ok);

signals:
    void initialized();
    void initializationFailed(const QString &error);
    // Any of the properties below changed (position: at most every 100 ms while playing).
    void changed();
    void positionChanged();
    void durationChanged();
    void isPlayingChanged();
    void atEndChanged();
    void videoSizeChanged();
    void isInitializedChanged();
    // dispose() ran: views showing the player let go of the core.
    void released();
    // A seek has landed: position() is already the new one.
    void seeked();
    void speedChanged();
    void tracksChanged();
    void selectedTracksChanged();
    void pictureShapeChanged();

private:
    void drainEvents();
    void handleEvent(const mpv_event &event);
    void loadPending();
    void fail(const QString &error);
    void finishInitialisation();
    void setPlayingState(bool paused, bool eof);
    void setDuration(double seconds);
    void setVideoSize(const QSize &size);
    void publishPosition();
    void updatePositionTimer();
    void readTrackList(const mpv_node &list);
    void setTrackId(int *track, const void *data, bool known);
    void setStringProperty(const char *name, const QByteArray &value);
    static void wakeup(void *context);

    std::shared_ptr<MpvCore> m_core;
    bool m_headless = false;
    bool m_disposed = false;
    bool m_renderReady = false;
    bool m_renderFailed = false;
    QString m_pendingUrl; // waits here for a render context
    bool m_opened = false;
    bool m_fileLoaded = false;
    bool m_initialized = false;
    bool m_failed = false;
    bool m_paused = true;
    bool m_eof = false; // paused on the last frame
    bool m_ended = false; // unloaded after it was playing (a broken stream)
    bool m_wasPlaying = false;
    bool m_wasAtEnd = false;
    double m_position = 0;
    double m_latestTimePos = 0;
    double m_duration = 0;
    QSize m_videoSize;
    double m_speed = 1.0;
    QList<MediaTrack> m_audioTracks;
    QList<MediaTrack> m_subtitleTracks;
    int m_audioTrack = 0;
    int m_subtitleTrack = 0;
    PictureShape m_pictureShape = OriginalShape;
    QTimer m_positionTimer;
    std::atomic<bool> m_drainQueued{false};

    static bool s_headlessByDefault;
};
