/*
 * Drives VideoPlayer, and in one test a bare MpvCore, through loading, playing, seeking, track
 * choice, failure and release, using streams served from this same process. initTestCase() starts
 * the server and the URL helpers read its address. Because the server answers on the test's own
 * thread, waits have to keep the event loop turning, or the stream being waited for would not
 * arrive. Commands to a player take effect later, so tests attach signal spies first, then act,
 * then poll the state.
 */
#include "catalogue_server.h"
#include "platform/mpv_library.h"
#include "platform/video_player.h"

#include <QFile>
#include <QGuiApplication>
#include <QLibrary>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <clocale>
#include <memory>

// The player against real libmpv (no picture, no sound) and the demo catalogue's
// 10-second test media on loopback.
class TestVideoPlayer : public QObject {
    Q_OBJECT

private:
    // Declared before the server so that it is destroyed after it: the media directory is removed
    // once nothing serves from it.
    QTemporaryDir m_dataDir;
    std::unique_ptr<CatalogueServer> m_server;
    QString m_textFile;

    // Joined as plain text, so path brings its own leading slash and may carry a query. Valid once
    // initTestCase() has the server listening.
    QString served(const QString &path) const { return m_server->baseUrl().toString() + path; }
    QString hls() const { return served(QStringLiteral("/media/hls/index.m3u8")); }

    // Gives null when the stream is not ready within 20 seconds, so callers check the result
    // before using it. QVERIFY cannot do that here: on failure it returns without a value.
    static std::unique_ptr<VideoPlayer> initialisedPlayer(const QString &url)
    {
        auto player = std::make_unique<VideoPlayer>(true, nullptr);
        // wait() below counts signals emitted after it is called, so this relies on open()
        // returning before the answer is given.
        QSignalSpy ready(player.get(), &VideoPlayer::initialized);
        player->open(url);
        if (!ready.wait(20000))
            return nullptr;
        return player;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dataDir.isValid());
        m_server = std::make_unique<CatalogueServer>(m_dataDir.filePath(QStringLiteral("catalogue")));
        QVERIFY(m_server->ensureMedia());
        // Port 0 lets the system pick a free port, so the address is known from here on and
        // differs between runs.
        QVERIFY(m_server->listen(0));
        // A file that exists and can be read but holds no media, so its row fails on the content
        // and not on a missing path.
        m_textFile = m_dataDir.filePath(QStringLiteral("notes.txt"));
        QFile text(m_textFile);
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("These are notes, not a video.\n");
    }

    // The app starts without libmpv and its codec libraries: the first player
    // (or a preload) brings them in. Runs before any other test makes a player.
    void libmpvIsLoadedByTheFirstPlayer()
    {
        // Searches this process's memory map for the library; a versioned name such as
        // /libmpv.so.2 matches too. An unreadable map gives false, which passes the first check
        // but fails the second, so it cannot go unnoticed.
        const auto libmpvMapped = [] {
            QFile maps(QStringLiteral("/proc/self/maps"));
            return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("/libmpv.so");
        };
        QVERIFY(!libmpvMapped());
        VideoPlayer player(true, nullptr);
        // Constructing the player is enough to load the library; no stream has been opened yet.
        QVERIFY(libmpvMapped());
        QSignalSpy ready(&player, &VideoPlayer::initialized);
        player.open(hls());
        QVERIFY(ready.wait(20000));
    }

    void opensPausedOnTheFirstFrame_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("hls") << QStringLiteral("/media/hls/index.m3u8");
        QTest::newRow("mp4") << QStringLiteral("/media/clip.mp4");
    }

    void opensPausedOnTheFirstFrame()
    {
        QFETCH(QString, path);
        VideoPlayer player(true, nullptr);
        QSignalSpy ready(&player, &VideoPlayer::initialized);
        QSignalSpy failed(&player, &VideoPlayer::initializationFailed);
        player.open(served(path));
        // No events have been processed since open(), so the player must still report itself as
        // empty.
        QVERIFY(!player.isInitialized());
        QCOMPARE(player.duration(), 0.0);
        QVERIFY(ready.wait(20000));
        QCOMPARE(ready.count(), 1);
        QCOMPARE(failed.count(), 0);
        QVERIFY(player.isInitialized());
        // Half a second of slack for the container's idea of its length: 9.6 passes, 10.5 does
        // not.
        QVERIFY2(qAbs(player.duration() - 10.0) < 0.5, qPrintable(QString::number(player.duration())));
        QCOMPARE(player.videoSize(), QSize(640, 360));
        QVERIFY(!player.isPlaying());
        // At 25 frames a second a frame lasts 0.04 s, so a player that had run on for even three
        // frames, to 0.12, would fail.
        QVERIFY(player.position() < 0.1);
    }

    void playingAdvancesAndNotifiesEveryTenthOfASecond()
    {
        auto player = initialisedPlayer(hls());
        QVERIFY(player);
        QSignalSpy playing(player.get(), &VideoPlayer::isPlayingChanged);
        player->play();
        QTRY_VERIFY(player->isPlaying());
        QCOMPARE(playing.count(), 1);
        // Gets past the start of playback, so its extra signals stay out of the count below.
        QTRY_VERIFY(player->position() > 0.3);

        // time-pos comes with every frame (25/s); listeners hear of it every 100 ms.
        QSignalSpy changed(player.get(), &VideoPlayer::changed);
        QTest::qWait(1000);
        // One second at one signal per 100 ms makes about 10. Passing on all 25 frames would
        // exceed 15, while the lower bound leaves room for a slow machine.
        QVERIFY2(changed.count() >= 5 && changed.count() <= 15, qPrintable(QString::number(changed.count())));
    }

    void pauseHoldsThePosition()
    {
        auto player = initialisedPlayer(hls());
        QVERIFY(player);
        player->play();
        QTRY_VERIFY(player->position() > 0.5);
        QSignalSpy changed(player.get(), &VideoPlayer::changed);
        player->pause();
        QTRY_VERIFY(!player->isPlaying());
        QVERIFY(changed.count() >= 1);
        // Read after the pause has been confirmed, because the position may still move between
        // pause() and that moment.
        const double held = player->position();
        QSignalSpy moved(player.get(), &VideoPlayer::positionChanged);
        QTest::qWait(500);
        QCOMPARE(moved.count(), 0);
        QCOMPARE(player->position(), held);
    }

    void seekIsClampedToTheStream_data()
    {
        QTest::addColumn<double>("target");
        QTest::addColumn<double>("expected");
        QTest::newRow("before the start") << -5.0 << 0.0;
        QTest::newRow("inside") << 4.0 << 4.0;
        QTest::newRow("beyond the end") << 999.0 << 10.0;
    }

    void seekIsClampedToTheStream()
    {
        QFETCH(double, target);
        QFETCH(double, expected);
        auto player = initialisedPlayer(hls());
        QVERIFY(player);
        // A new player stands at 0, so without this the "before the start" row would pass even if
        // its seek did nothing.
        player->seek(2.0); // start away from both ends
        QTRY_VERIFY(qAbs(player->position() - 2.0) < 0.3);
        player->seek(target);
        // The slack is needed at the end of the stream, where the last frame begins a little
        // before 10.0.
        QTRY_VERIFY2(qAbs(player->position() - expected) < 0.5, qPrintable(QString::number(player->position())));
        QVERIFY(player->position() >= 0.0);
        // No slack here: a position of 10.02 in a 10.0 second stream passes the check above but
        // fails this one. Seventeen digits make even the smallest overshoot visible in the
        // message.
        QVERIFY2(
            player->position() <= player->duration(),
            qPrintable(QString("%1 > %2").arg(player->position(), 0, 'g', 17).arg(player->duration(), 0, 'g', 17)));
    }

    void theEndPausesOnTheLastFrameAndPlayStartsOver()
    {
        auto player = initialisedPlayer(served(QStringLiteral("/media/clip.mp4")));
        QVERIFY(player);
        // Leaves about one second to play before the end.
        player->seek(9.0);
        QTRY_VERIFY(player->position() > 8.5);
        player->play();
        // Playback must be seen to start first; otherwise the next wait could succeed at once on a
        // player that is still paused.
        QTRY_VERIFY(player->isPlaying());
        QTRY_VERIFY_WITH_TIMEOUT(!player->isPlaying(), 10000);
        QVERIFY(player->isInitialized());
        QVERIFY(player->position() > 9.5);

        player->play();
        // Both conditions are polled together, since the player may report playing before its
        // position has gone back. The limit is 5.0 and not 0 because playback moves on while this
        // polls.
        QTRY_VERIFY(player->isPlaying() && player->position() < 5.0);
    }

    // The demo's two-track stream as libmpv lists it: both audio tracks by
    // language, the default one playing, and the subtitle track, which the
    // player turns off and on again.
    void tracksOfTheStream()
    {
        auto player = initialisedPlayer(served(QStringLiteral("/media/dual.mp4")));
        QVERIFY(player);
        // Track numbers start at 1 separately for each kind, so audio 1 and subtitle 1 are
        // different tracks.
        const QList<MediaTrack> audio{{1, QStringLiteral("chi"), QString(), true},
                                      {2, QStringLiteral("eng"), QString(), false}};
        QTRY_COMPARE(player->audioTracks(), audio);
        QCOMPARE(player->subtitleTracks().size(), 1);
        QCOMPARE(player->subtitleTracks().first().language, QString("chi"));
        QTRY_COMPARE(player->audioTrack(), 1);
        QTRY_COMPARE(player->subtitleTrack(), 1);

        QSignalSpy selected(player.get(), &VideoPlayer::selectedTracksChanged);
        // 0 means no subtitles, which mpv calls "no". Reading sid below asks mpv itself, so the
        // check does not rest on the player's own record.
        player->setSubtitleTrack(0);
        QTRY_COMPARE(player->subtitleTrack(), 0);
        QCOMPARE(player->mpvProperty("sid"), QString("no"));
        player->setAudioTrack(2);
        QTRY_COMPARE(player->audioTrack(), 2);
        player->setSubtitleTrack(1);
        QTRY_COMPARE(player->subtitleTrack(), 1);
        // Subtitles off, audio to 2 and subtitles on make three changes; further signals do no
        // harm.
        QVERIFY(selected.count() >= 3);
        // The 10-second clip has one audio track and no subtitles.
        auto single = initialisedPlayer(served(QStringLiteral("/media/clip.mp4")));
        QVERIFY(single);
        QTRY_COMPARE(single->audioTracks().size(), 1);
        QVERIFY(single->subtitleTracks().isEmpty());
    }

    // Qt Test calls this after initTestCase(), so the server address and the text file path are
    // already set.
    void unplayableStreamsFailToInitialise_data()
    {
        QTest::addColumn<QString>("url");
        QTest::newRow("nothing listens") << QStringLiteral("http://127.0.0.1:1/x.m3u8");
        QTest::newRow("not on the server") << served(QStringLiteral("/media/missing.m3u8"));
        QTest::newRow("JSON, not media") << served(QStringLiteral("/api.php/provide/vod?ac=list"));
        QTest::newRow("local text file") << m_textFile;
    }

    void unplayableStreamsFailToInitialise()
    {
        QFETCH(QString, url);
        VideoPlayer player(true, nullptr);
        QSignalSpy ready(&player, &VideoPlayer::initialized);
        QSignalSpy failed(&player, &VideoPlayer::initializationFailed);
        player.open(url);
        QVERIFY(failed.wait(20000));
        QCOMPARE(failed.count(), 1);
        // The signal's first argument is the error text, which must not be empty.
        QVERIFY(!failed.first().first().toString().isEmpty());
        QCOMPARE(ready.count(), 0);
        QVERIFY(!player.isInitialized());
        // Nothing to act on: these are ignored.
        player.play();
        player.seek(3.0);
        QVERIFY(!player.isPlaying());
        QCOMPARE(player.position(), 0.0);
    }

    void callbackFormAnswersOnce_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("playable");
        QTest::newRow("playable") << hls() << true;
        QTest::newRow("unreachable") << QStringLiteral("http://127.0.0.1:1/x.m3u8") << false;
    }

    void callbackFormAnswersOnce()
    {
        QFETCH(QString, url);
        QFETCH(bool, playable);
        VideoPlayer player(true, nullptr);
        QObject context;
        QStringList answers;
        player.open(url, &context, [&answers](const QString &error) { answers << error; });
        QTRY_COMPARE_WITH_TIMEOUT(answers.size(), 1, 20000);
        // An empty answer means success, so emptiness has to match the row: true for the playable
        // stream, false for the unreachable one.
        QCOMPARE(answers.first().isEmpty(), playable);
        QCOMPARE(player.isInitialized(), playable);
    }

    void callbackIsDroppedWithItsContext()
    {
        VideoPlayer player(true, nullptr);
        QSignalSpy ready(&player, &VideoPlayer::initialized);
        int calls = 0;
        {
            // The block ends before any event is processed, so the context is gone before the load
            // can answer. The ready signal afterwards shows that an answer did come and the
            // callback was left out.
            QObject context;
            player.open(hls(), &context, [&calls](const QString &) { ++calls; });
        }
        QVERIFY(ready.wait(20000));
        QCOMPARE(calls, 0);
    }

    // A second player on the same URL tells when the first would have answered.
    void disposeBeforeTheAnswerSilencesThePlayer_data()
    {
        QTest::addColumn<QString>("url");
        QTest::newRow("would have succeeded") << hls();
        QTest::newRow("would have failed") << QStringLiteral("http://127.0.0.1:1/x.m3u8");
    }

    void disposeBeforeTheAnswerSilencesThePlayer()
    {
        QFETCH(QString, url);
        VideoPlayer disposed(true, nullptr);
        QSignalSpy ready(&disposed, &VideoPlayer::initialized);
        QSignalSpy failed(&disposed, &VideoPlayer::initializationFailed);
        QSignalSpy changed(&disposed, &VideoPlayer::changed);
        VideoPlayer reference(true, nullptr);
        QSignalSpy referenceReady(&reference, &VideoPlayer::initialized);
        QSignalSpy referenceFailed(&reference, &VideoPlayer::initializationFailed);

        disposed.open(url);
        reference.open(url);
        // Follows open() with no event processing between, so no answer can have been delivered
        // yet.
        disposed.dispose();
        // One answer of either kind will do: 1 + 0 for the good stream, 0 + 1 for the bad one.
        QTRY_VERIFY_WITH_TIMEOUT(referenceReady.count() + referenceFailed.count() == 1, 20000);

        QCOMPARE(ready.count(), 0);
        QCOMPARE(failed.count(), 0);
        QCOMPARE(changed.count(), 0);
        // Calls after dispose(), including a second dispose(), must be harmless.
        disposed.play();
        disposed.seek(1.0);
        disposed.dispose();
        QVERIFY(!disposed.isPlaying());
    }

    // A player with sound names only audio outputs that libmpv has: one it
    // does not know ("auto" is not one) leaves every stream silent, whatever
    // the machine can play. Where no output works, as here, the stream plays
    // on without sound.
    void soundGoesToAnOutputLibmpvHas()
    {
        // Uses the core without a VideoPlayer, so that this test alone takes events from the
        // handle's queue.
        const auto core = MpvCore::create(false);
        QVERIFY(core);
        mpv_handle *handle = core->handle();
        using RequestLogMessages = int (*)(mpv_handle *, const char *);
        // Resolved by name from the library. The pointer outlives the temporary QLibrary, whose
        // destructor does not unload anything.
        const auto requestLogMessages = reinterpret_cast<RequestLogMessages>(
            QLibrary(QStringLiteral("mpv"), 2).resolve("mpv_request_log_messages"));
        QVERIFY(requestLogMessages);
        QCOMPARE(requestLogMessages(handle, "error"), 0);
        // No picture: without a render context the picture would never start.
        const char *noVideo[] = {"set", "vid", "no", nullptr};
        QCOMPARE(mpv().command(handle, noVideo), 0);
        const QByteArray url = hls().toUtf8();
        const char *load[] = {"loadfile", url.constData(), nullptr};
        QCOMPARE(mpv().command(handle, load), 0);

        // Until the sound is set up or given up: the restart, or the end of a
        // file left with nothing to play; then a moment for the last messages,
        // which can arrive after either.
        QStringList audioErrors;
        bool soundGivenUp = false;
        bool settled = false;
        QDeadlineTimer deadline(20000);
        while (!deadline.hasExpired()) {
            QCoreApplication::processEvents(); // the catalogue answers from this thread
            // Waits at most 50 ms, then returns an event of type none, so the pointer is not null.
            // The event's data is valid until the next call, which is why the text is copied at
            // once.
            const mpv_event *event = mpv().wait_event(handle, 0.05);
            if (event->event_id == MPV_EVENT_LOG_MESSAGE) {
                const auto *message = static_cast<const mpv_event_log_message *>(event->data);
                const QString text = QString::fromUtf8(message->text).trimmed();
                // The prefix names the mpv module; matching its start takes in both "ao" and a
                // driver such as "ao/alsa".
                if (QByteArray(message->prefix).startsWith("ao"))
                    audioErrors << text;
                soundGivenUp = soundGivenUp || text.contains(QStringLiteral("no sound"));
            }
            const bool settles = event->event_id == MPV_EVENT_PLAYBACK_RESTART || event->event_id == MPV_EVENT_END_FILE;
            // The first settling event cuts the remaining time to one second; later ones do not
            // extend it. If none comes, the loop runs its full 20 seconds and the check after it
            // fails.
            if (settles && !settled) {
                settled = true;
                deadline.setRemainingTime(1000);
            }
        }
        QVERIFY(settled);
        int64_t sampleRate = 0;
        mpv().get_property(handle, "audio-out-params/samplerate", MPV_FORMAT_INT64, &sampleRate);
        // Shows that audio was really attempted: without it, an empty error list could just mean
        // that no output had been tried.
        QVERIFY(soundGivenUp || sampleRate > 0);
        // Other audio errors are allowed, such as a device that will not open on this machine.
        QVERIFY2(audioErrors.filter(QStringLiteral("not found")).isEmpty(),
                 qPrintable(audioErrors.join(QLatin1Char('\n'))));
    }

    void lettingGoReleasesTheHandle_data()
    {
        QTest::addColumn<bool>("deleteIt");
        QTest::newRow("dispose") << false;
        QTest::newRow("delete") << true;
    }

    void lettingGoReleasesTheHandle()
    {
        QFETCH(bool, deleteIt);
        // The test compares with this count, so it does not depend on how many cores are alive
        // when it starts.
        const int before = MpvCore::liveCount();
        auto player = initialisedPlayer(hls());
        QVERIFY(player);
        player->play();
        QTRY_VERIFY(player->isPlaying());
        QCOMPARE(MpvCore::liveCount(), before + 1);
        QSignalSpy released(player.get(), &VideoPlayer::released);
        if (deleteIt)
            player.reset();
        else
            player->dispose();
        // Checked without polling: the core must be gone by the time dispose() or the destructor
        // returns.
        QCOMPARE(MpvCore::liveCount(), before);
        if (!deleteIt) {
            QCOMPARE(released.count(), 1);
            QVERIFY(!player->isPlaying());
        }
    }
};

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    // The application object set the user's locale; libmpv needs C numbers.
    std::setlocale(LC_NUMERIC, "C");
    // Created after the application and destroyed before it, so the server and its sockets have an
    // application for their whole life.
    TestVideoPlayer test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_video_player.moc"
