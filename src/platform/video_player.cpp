#include "video_player.h"

#include "mpv_library.h"

#include <QPointer>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

std::atomic<int> g_liveCores{0};
std::atomic<quint64> g_nextSerial{1};

// reply_userdata of the observed properties and of the load command.
enum Reply : quint64 {
    TimePos = 1,
    Duration,
    Pause,
    DisplayWidth,
    DisplayHeight,
    EofReached,
    Speed,
    TrackList,
    AudioId,
    SubtitleId,
    LoadCommand = 100,
};

double doubleProperty(mpv_handle *handle, const char *name)
{
    double value = 0;
    return mpv().get_property(handle, name, MPV_FORMAT_DOUBLE, &value) >= 0 ? value : 0.0;
}

qint64 intProperty(mpv_handle *handle, const char *name)
{
    int64_t value = 0;
    return mpv().get_property(handle, name, MPV_FORMAT_INT64, &value) >= 0 ? value : 0;
}

bool flagProperty(mpv_handle *handle, const char *name)
{
    int value = 0;
    return mpv().get_property(handle, name, MPV_FORMAT_FLAG, &value) >= 0 && value != 0;
}

// A member of a libmpv map node; nullptr when absent.
const mpv_node *member(const mpv_node &map, const char *name)
{
    if (map.format != MPV_FORMAT_NODE_MAP)
        return nullptr;
    for (int i = 0; i < map.u.list->num; ++i) {
        if (qstrcmp(map.u.list->keys[i], name) == 0)
            return &map.u.list->values[i];
    }
    return nullptr;
}

QString textMember(const mpv_node &map, const char *name)
{
    const mpv_node *value = member(map, name);
    return value && value->format == MPV_FORMAT_STRING ? QString::fromUtf8(value->u.string) : QString();
}

// Plenty for any real stream; a hostile one cannot make the lists grow without bound.
constexpr int kMaxTracksPerKind = 32;
constexpr qsizetype kMaxTrackText = 100;

// What each picture shape sets: the aspect override, the crop, keeping the aspect.
struct ShapeSettings {
    const char *aspect;
    const char *panscan;
    const char *keepAspect;
};
ShapeSettings shapeSettings(VideoPlayer::PictureShape shape)
{
    switch (shape) {
    case VideoPlayer::Wide16x9Shape:
        return {"16:9", "0", "yes"};
    case VideoPlayer::Standard4x3Shape:
        return {"4:3", "0", "yes"};
    case VideoPlayer::FillShape:
        return {"-1", "1", "yes"};
    case VideoPlayer::StretchShape:
        return {"-1", "0", "no"};
    case VideoPlayer::OriginalShape:
        break;
    }
    return {"-1", "0", "yes"};
}

} // namespace

std::shared_ptr<MpvCore> MpvCore::create(bool headless)
{
    if (!MpvLibrary::get())
        return nullptr;
    mpv_handle *handle = mpv().create();
    if (!handle)
        return nullptr;
    const std::array<std::pair<const char *, const char *>, 17> options{{
        {"vo", headless ? "null" : "libmpv"},
        // The sound servers and devices of a Linux desktop, in libmpv's own
        // order of preference. ("auto" is not an output: naming it left every
        // stream silent.) SDL's output is left out: it only wraps these, and
        // where there is no sound device it takes 100 ms to give up, which
        // the first picture waits for.
        {"ao", headless ? "null" : "pipewire,pulse,alsa,jack"},
        {"hwdec", "no"},
        {"gpu-hwdec-interop", "no"},
        {"osc", "no"},
        {"input-default-bindings", "no"},
        {"input-vo-keyboard", "no"},
        // The end of a stream pauses on its last frame instead of unloading it.
        {"keep-open", "yes"},
        {"idle", "yes"},
        {"terminal", "no"},
        // No user scripts or youtube-dl fallbacks: a failing URL fails at once.
        {"load-scripts", "no"},
        {"ytdl", "no"},
        // A bounded read-ahead: at least half a minute of a typical stream
        // ahead and a little behind for short rewinds, not the 150 MiB ahead
        // plus 50 MiB behind that mpv would otherwise fill during a long episode.
        {"demuxer-max-bytes", "48MiB"},
        {"demuxer-max-back-bytes", "16MiB"},
        // A stream opens paused; the view starts it.
        {"pause", "yes"},
        {"audio-client-name", "Solvanto"},
        // Other speeds keep the voices' pitch (libmpv's default, said here).
        {"audio-pitch-correction", "yes"},
    }};
    for (const auto &[name, value] : options)
        mpv().set_option_string(handle, name, value); // an option this build lacks is no loss
    if (mpv().initialize(handle) < 0) {
        mpv().terminate_destroy(handle);
        return nullptr;
    }
    ++g_liveCores;
    return std::shared_ptr<MpvCore>(new MpvCore(handle, g_nextSerial++));
}

MpvCore::~MpvCore()
{
    mpv().terminate_destroy(m_handle);
    --g_liveCores;
}

int MpvCore::liveCount()
{
    return g_liveCores.load();
}

bool VideoPlayer::s_headlessByDefault = false;

double VideoPlayer::knownSeconds(double seconds)
{
    // A broken or hostile stream can report NaN, infinities or 1e297 s: none of
    // them is a time anyone can show, store or convert to an integer.
    return std::isfinite(seconds) && seconds >= 0 && seconds <= kMaxSeconds ? seconds : 0.0;
}

VideoPlayer::VideoPlayer(QObject *parent)
    : VideoPlayer(s_headlessByDefault, parent)
{
}

VideoPlayer::VideoPlayer(bool headless, QObject *parent)
    : QObject(parent)
    , m_core(MpvCore::create(headless))
    , m_headless(headless)
{
    m_positionTimer.setInterval(100);
    connect(&m_positionTimer, &QTimer::timeout, this, &VideoPlayer::publishPosition);
    if (!m_core)
        return;
    mpv_handle *handle = m_core->handle();
    mpv().observe_property(handle, TimePos, "time-pos", MPV_FORMAT_DOUBLE);
    mpv().observe_property(handle, Duration, "duration", MPV_FORMAT_DOUBLE);
    mpv().observe_property(handle, Pause, "pause", MPV_FORMAT_FLAG);
    mpv().observe_property(handle, DisplayWidth, "dwidth", MPV_FORMAT_INT64);
    mpv().observe_property(handle, DisplayHeight, "dheight", MPV_FORMAT_INT64);
    mpv().observe_property(handle, EofReached, "eof-reached", MPV_FORMAT_FLAG);
    mpv().observe_property(handle, Speed, "speed", MPV_FORMAT_DOUBLE);
    mpv().observe_property(handle, TrackList, "track-list", MPV_FORMAT_NODE);
    mpv().observe_property(handle, AudioId, "aid", MPV_FORMAT_INT64);
    mpv().observe_property(handle, SubtitleId, "sid", MPV_FORMAT_INT64);
    mpv().set_wakeup_callback(handle, &VideoPlayer::wakeup, this);
}

VideoPlayer::~VideoPlayer()
{
    dispose();
}

void VideoPlayer::setHeadlessByDefault(bool headless)
{
    s_headlessByDefault = headless;
}

void VideoPlayer::open(const QString &url)
{
    if (m_disposed || m_opened)
        return;
    m_opened = true;
    if (!m_core || m_renderFailed) {
        const QString error
            = m_core ? QStringLiteral("no video output") : QStringLiteral("libmpv could not be started");
        QMetaObject::invokeMethod(
            this, [this, error] { fail(error); }, Qt::QueuedConnection);
        return;
    }
    m_pendingUrl = url;
    if (m_headless || m_renderReady)
        loadPending();
}

void VideoPlayer::open(const QString &url, QObject *context, std::function<void(const QString &error)> done)
{
    auto connections = std::make_shared<std::array<QMetaObject::Connection, 2>>();
    auto finish = [connections, done](const QString &error) {
        const auto callback = done; // the connections own this closure
        QObject::disconnect((*connections)[0]);
        QObject::disconnect((*connections)[1]);
        callback(error);
    };
    QObject *receiver = context ? context : this;
    (*connections)[0] = connect(this, &VideoPlayer::initialized, receiver, [finish] { finish(QString()); });
    (*connections)[1] = connect(this, &VideoPlayer::initializationFailed, receiver, finish);
    open(url);
}

void VideoPlayer::loadPending()
{
    if (m_pendingUrl.isNull() || !m_core)
        return;
    const QByteArray url = m_pendingUrl.toUtf8();
    m_pendingUrl = QString();
    const char *command[] = {"loadfile", url.constData(), nullptr};
    const int error = mpv().command_async(m_core->handle(), LoadCommand, command);
    if (error < 0)
        fail(QString::fromUtf8(mpv().error_string(error)));
}

void VideoPlayer::play()
{
    if (!m_initialized || !m_core)
        return;
    mpv_handle *handle = m_core->handle();
    if (m_eof || m_ended) {
        // Playing a finished stream starts it over, as users expect of a player.
        const char *command[] = {"seek", "0", "absolute", nullptr};
        mpv().command_async(handle, 0, command);
    }
    int paused = 0;
    mpv().set_property_async(handle, 0, "pause", MPV_FORMAT_FLAG, &paused);
}

void VideoPlayer::pause()
{
    if (!m_initialized || !m_core)
        return;
    int paused = 1;
    mpv().set_property_async(m_core->handle(), 0, "pause", MPV_FORMAT_FLAG, &paused);
}

void VideoPlayer::seek(double seconds)
{
    if (!m_initialized || !m_core || !std::isfinite(seconds))
        return;
    double target = std::max(0.0, seconds);
    if (m_duration > 0)
        target = std::min(target, m_duration);
    const QByteArray text = QByteArray::number(target, 'f', 3);
    const char *command[] = {"seek", text.constData(), "absolute", nullptr};
    mpv().command_async(m_core->handle(), 0, command);
}

void VideoPlayer::setStringProperty(const char *name, const QByteArray &value)
{
    if (!m_core)
        return;
    const char *text = value.constData();
    mpv().set_property_async(m_core->handle(), 0, name, MPV_FORMAT_STRING, &text);
}

void VideoPlayer::setSpeed(double speed)
{
    if (!m_core || !std::isfinite(speed) || speed <= 0)
        return;
    mpv().set_property_async(m_core->handle(), 0, "speed", MPV_FORMAT_DOUBLE, &speed);
}

void VideoPlayer::setAudioTrack(int id)
{
    if (id > 0)
        setStringProperty("aid", QByteArray::number(id));
}

void VideoPlayer::setSubtitleTrack(int id)
{
    setStringProperty("sid", id > 0 ? QByteArray::number(id) : QByteArrayLiteral("no"));
}

void VideoPlayer::setPictureShape(PictureShape shape)
{
    if (!m_core)
        return;
    const ShapeSettings settings = shapeSettings(shape);
    setStringProperty("video-aspect-override", settings.aspect);
    setStringProperty("panscan", settings.panscan);
    setStringProperty("keepaspect", settings.keepAspect);
    if (m_pictureShape != shape) {
        m_pictureShape = shape;
        emit pictureShapeChanged();
    }
}

QString VideoPlayer::mpvProperty(const char *name) const
{
    if (!m_core)
        return QString();
    char *text = mpv().get_property_string(m_core->handle(), name);
    if (!text)
        return QString();
    const QString value = QString::fromUtf8(text);
    mpv().free(text);
    return value;
}

void VideoPlayer::readTrackList(const mpv_node &list)
{
    QList<MediaTrack> audio, subtitles;
    if (list.format == MPV_FORMAT_NODE_ARRAY) {
        for (int i = 0; i < list.u.list->num; ++i) {
            const mpv_node &entry = list.u.list->values[i];
            const mpv_node *id = member(entry, "id");
            if (!id || id->format != MPV_FORMAT_INT64 || id->u.int64 < 1 || id->u.int64 > 1'000'000)
                continue;
            const QString type = textMember(entry, "type");
            QList<MediaTrack> *tracks = type == QLatin1String("audio") ? &audio
                                        : type == QLatin1String("sub") ? &subtitles
                                                                       : nullptr;
            if (!tracks || tracks->size() >= kMaxTracksPerKind)
                continue;
            const mpv_node *isDefault = member(entry, "default");
            tracks->append({.id = int(id->u.int64),
                            .language = textMember(entry, "lang").left(kMaxTrackText),
                            .title = textMember(entry, "title").left(kMaxTrackText),
                            .isDefault = isDefault && isDefault->format == MPV_FORMAT_FLAG && isDefault->u.flag});
        }
    }
    if (audio == m_audioTracks && subtitles == m_subtitleTracks)
        return;
    m_audioTracks = audio;
    m_subtitleTracks = subtitles;
    emit tracksChanged();
}

void VideoPlayer::setTrackId(int *track, const void *data, bool known)
{
    // "no" (nothing chosen) arrives as a value that is not a number.
    const qint64 id = known ? *static_cast<const int64_t *>(data) : 0;
    const int value = id > 0 && id <= 1'000'000 ? int(id) : 0;
    if (*track == value)
        return;
    *track = value;
    emit selectedTracksChanged();
}

void VideoPlayer::dispose()
{
    if (m_disposed)
        return;
    m_disposed = true;
    m_positionTimer.stop();
    m_pendingUrl = QString();
    if (m_core) {
        mpv_handle *handle = m_core->handle();
        // After this returns no callback is running or will run for this player.
        mpv().set_wakeup_callback(handle, nullptr, nullptr);
        // Synchronous, so the sound has stopped before we return even if a view
        // still holds the core until its render context is freed.
        const char *command[] = {"stop", nullptr};
        mpv().command(handle, command);
        m_core.reset();
    }
    emit released();
}

bool VideoPlayer::isPlaying() const
{
    return m_initialized && !m_disposed && !m_paused && !m_eof && !m_ended;
}

bool VideoPlayer::atEnd() const
{
    return m_initialized && !m_disposed && (m_eof || m_ended);
}

std::shared_ptr<MpvCore> VideoPlayer::renderCore() const
{
    return m_headless ? nullptr : m_core;
}

void VideoPlayer::renderContextReady(quint64 coreSerial, bool ok)
{
    if (!m_core || m_core->serial() != coreSerial || m_renderReady)
        return;
    if (!ok) {
        m_renderFailed = true;
        if (m_opened)
            fail(QStringLiteral("no video output"));
        return;
    }
    m_renderReady = true;
    loadPending();
}

void VideoPlayer::wakeup(void *context)
{
    // Called on a libmpv thread: only hand over to the GUI thread.
    auto *self = static_cast<VideoPlayer *>(context);
    if (!self->m_drainQueued.exchange(true))
        QMetaObject::invokeMethod(self, &VideoPlayer::drainEvents, Qt::QueuedConnection);
}

void VideoPlayer::drainEvents()
{
    m_drainQueued = false;
    const QPointer<VideoPlayer> alive(this);
    // A listener may dispose of (or delete) the player from inside a signal.
    const std::shared_ptr<MpvCore> core = m_core;
    while (alive && m_core) {
        const mpv_event *event = mpv().wait_event(core->handle(), 0);
        if (event->event_id == MPV_EVENT_NONE)
            break;
        handleEvent(*event);
    }
}

void VideoPlayer::handleEvent(const mpv_event &event)
{
    switch (event.event_id) {
    case MPV_EVENT_PROPERTY_CHANGE: {
        const auto *property = static_cast<const mpv_event_property *>(event.data);
        const bool known = property->format != MPV_FORMAT_NONE && property->data;
        switch (event.reply_userdata) {
        case TimePos:
            if (known)
                m_latestTimePos = knownSeconds(*static_cast<const double *>(property->data));
            // Until the first frame is shown the position is not to be trusted.
            if (m_initialized && !isPlaying())
                publishPosition();
            break;
        case Duration:
            if (m_initialized)
                setDuration(known ? *static_cast<const double *>(property->data) : 0.0);
            break;
        case Pause:
            if (known)
                setPlayingState(*static_cast<const int *>(property->data) != 0, m_eof);
            break;
        case EofReached:
            m_eof = known && *static_cast<const int *>(property->data) != 0;
            setPlayingState(m_paused, m_eof);
            break;
        case Speed:
            if (known && *static_cast<const double *>(property->data) != m_speed) {
                m_speed = *static_cast<const double *>(property->data);
                emit speedChanged();
            }
            break;
        case TrackList:
            readTrackList(known && property->format == MPV_FORMAT_NODE ? *static_cast<const mpv_node *>(property->data)
                                                                       : mpv_node{});
            break;
        case AudioId:
            setTrackId(&m_audioTrack, property->data, known && property->format == MPV_FORMAT_INT64);
            break;
        case SubtitleId:
            setTrackId(&m_subtitleTrack, property->data, known && property->format == MPV_FORMAT_INT64);
            break;
        case DisplayWidth:
        case DisplayHeight:
            if (m_initialized && m_core) {
                setVideoSize(
                    QSize(int(intProperty(m_core->handle(), "dwidth")), int(intProperty(m_core->handle(), "dheight"))));
            }
            break;
        default:
            break;
        }
        break;
    }
    case MPV_EVENT_COMMAND_REPLY:
        if (event.reply_userdata == LoadCommand && event.error < 0)
            fail(QString::fromUtf8(mpv().error_string(event.error)));
        break;
    case MPV_EVENT_FILE_LOADED:
        m_fileLoaded = true;
        break;
    case MPV_EVENT_PLAYBACK_RESTART:
        if (m_fileLoaded && !m_initialized && !m_failed) {
            finishInitialisation();
        } else if (m_initialized && m_core) {
            // Playback goes on after a seek: publish where it landed, then say so.
            m_latestTimePos = knownSeconds(doubleProperty(m_core->handle(), "time-pos"));
            const QPointer<VideoPlayer> alive(this);
            publishPosition();
            if (alive && !m_disposed)
                emit seeked();
        }
        break;
    case MPV_EVENT_END_FILE: {
        const auto *end = static_cast<const mpv_event_end_file *>(event.data);
        if (end->reason == MPV_END_FILE_REASON_REDIRECT)
            break;
        if (!m_initialized) {
            fail(end->reason == MPV_END_FILE_REASON_ERROR ? QString::fromUtf8(mpv().error_string(end->error))
                                                          : QStringLiteral("the stream ended before its first frame"));
        } else {
            m_ended = true;
            setPlayingState(m_paused, m_eof);
        }
        break;
    }
    default:
        break;
    }
}

void VideoPlayer::finishInitialisation()
{
    mpv_handle *handle = m_core->handle();
    // Observed values may still be on their way: read the settled ones.
    m_duration = knownSeconds(doubleProperty(handle, "duration"));
    m_videoSize = QSize(int(intProperty(handle, "dwidth")), int(intProperty(handle, "dheight")));
    m_latestTimePos = knownSeconds(doubleProperty(handle, "time-pos"));
    m_position = m_latestTimePos;
    m_paused = flagProperty(handle, "pause");
    m_initialized = true;
    m_wasPlaying = isPlaying();
    updatePositionTimer();
    emit isInitializedChanged();
    emit durationChanged();
    emit videoSizeChanged();
    emit positionChanged();
    if (m_wasPlaying)
        emit isPlayingChanged();
    emit changed();
    emit initialized();
}

void VideoPlayer::fail(const QString &error)
{
    if (m_failed || m_initialized || m_disposed)
        return;
    m_failed = true;
    emit initializationFailed(error.isEmpty() ? QStringLiteral("unplayable stream") : error);
}

void VideoPlayer::setPlayingState(bool paused, bool eof)
{
    m_paused = paused;
    m_eof = eof;
    const bool playing = isPlaying();
    const bool playingChanged = playing != m_wasPlaying;
    const bool endChanged = atEnd() != m_wasAtEnd;
    if (!playingChanged && !endChanged)
        return;
    m_wasPlaying = playing;
    m_wasAtEnd = atEnd();
    if (playingChanged) {
        updatePositionTimer();
        if (!playing)
            publishPosition(); // where it stopped, at once
        emit isPlayingChanged();
    }
    if (endChanged)
        emit atEndChanged();
    emit changed();
}

void VideoPlayer::setDuration(double seconds)
{
    seconds = knownSeconds(seconds);
    if (qFuzzyCompare(1.0 + seconds, 1.0 + m_duration))
        return;
    m_duration = seconds;
    emit durationChanged();
    emit changed();
}

void VideoPlayer::setVideoSize(const QSize &size)
{
    if (size == m_videoSize)
        return;
    m_videoSize = size;
    emit videoSizeChanged();
    emit changed();
}

void VideoPlayer::publishPosition()
{
    // The last frame of a stream can start a few milliseconds past the duration
    // it reports (10.027 s of 10.005 s): the position shown stops at the end.
    const double position = m_duration > 0 ? std::min(m_latestTimePos, m_duration) : m_latestTimePos;
    if (!m_initialized || m_disposed || position == m_position)
        return;
    m_position = position;
    emit positionChanged();
    emit changed();
}

void VideoPlayer::updatePositionTimer()
{
    // time-pos arrives with every frame; listeners get it every 100 ms.
    if (isPlaying())
        m_positionTimer.start();
    else
        m_positionTimer.stop();
}
