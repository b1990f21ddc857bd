/*
 * Turns a player's options into rows of one reused list model and applies the row that is picked.
 * open() builds the rows and places the highlight, listKeyPressed() moves it or changes a length,
 * and choose() hands the row's key to the matching setter and closes the list. Speed and shape
 * live in globals shared by all instances, lengths are read and stored through SkipTimes under the
 * title id, and tracks are asked of the player on demand. Changes come back through
 * refreshChoices(), which rebuilds the rows of the list that is open.
 */
#include "player_options.h"

#include "platform/preferences.h"

#include <QCoreApplication>
#include <QLocale>

namespace {

// The session's choices: every player of the run starts with them.
double g_sessionSpeed = 1.0;
VideoPlayer::PictureShape g_sessionShape = VideoPlayer::OriginalShape;

// Keys of the skip list's rows: rowsOf() writes them, listKeyPressed() and choose() compare
// against them.
const QString kOff = QStringLiteral("off");
const QString kOpening = QStringLiteral("opening");
const QString kEnding = QStringLiteral("ending");

QString speedLabel(double speed)
{
    // "0.5×", "1.0×", "1.25×": at least one decimal.
    QString text = QString::number(speed, 'f', 2);
    // Two decimals are printed and at most one zero is dropped: 1.0 gives "1.00" and then "1.0×",
    // while 1.25 keeps both digits.
    if (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    return text + QChar(0x00D7);
}

// The row order of the picture list. A shape left out here is not offered, though
// setPictureShape() still accepts it.
const QList<VideoPlayer::PictureShape> kShapes
    = {VideoPlayer::OriginalShape, VideoPlayer::Wide16x9Shape, VideoPlayer::Standard4x3Shape, VideoPlayer::FillShape,
       VideoPlayer::StretchShape};

QString shapeLabel(VideoPlayer::PictureShape shape)
{
    switch (shape) {
    case VideoPlayer::Wide16x9Shape:
        return QStringLiteral("16:9");
    case VideoPlayer::Standard4x3Shape:
        return QStringLiteral("4:3");
    case VideoPlayer::FillShape:
        return QCoreApplication::translate("PlayerOptions", "铺满");
    case VideoPlayer::StretchShape:
        return QCoreApplication::translate("PlayerOptions", "拉伸");
    case VideoPlayer::OriginalShape:
        break;
    }
    return QCoreApplication::translate("PlayerOptions", "原始比例");
}

} // namespace

PlayerOptions::PlayerOptions(QObject *parent)
    : QObject(parent)
    , m_choices(new RowListModel<Choice>(this))
{
}

const QList<double> &PlayerOptions::speeds()
{
    // setSpeed() accepts only exact members of this list, and choose() gets the value back from
    // QString::number text, which has six significant digits by default. 0.75 becomes "0.75" and
    // parses to the same double; a value needing more digits would be refused.
    static const QList<double> list = {0.5, 0.75, 1.0, 1.25, 1.5, 2.0};
    return list;
}

double PlayerOptions::sessionSpeed()
{
    return g_sessionSpeed;
}

VideoPlayer::PictureShape PlayerOptions::sessionShape()
{
    return g_sessionShape;
}

void PlayerOptions::resetSession()
{
    // Changes only the globals: no signal is sent, and a player already attached keeps its speed
    // and shape.
    g_sessionSpeed = 1.0;
    g_sessionShape = VideoPlayer::OriginalShape;
}

void PlayerOptions::setPlayer(VideoPlayer *player)
{
    if (m_player == player)
        return;
    // Drops the connections from the old player to this object, so its signals no longer rebuild
    // the list. The QPointer is null if that player was already destroyed.
    if (m_player)
        m_player->disconnect(this);
    m_player = player;
    if (player) {
        // Applied before the connections are made, so these two calls do not trigger refreshes of
        // their own; the one at the end covers them.
        player->setSpeed(g_sessionSpeed);
        player->setPictureShape(g_sessionShape);
        connect(player, &VideoPlayer::tracksChanged, this, [this] {
            emit tracksChanged();
            refreshChoices();
        });
        connect(player, &VideoPlayer::selectedTracksChanged, this, &PlayerOptions::refreshChoices);
        connect(player, &VideoPlayer::speedChanged, this, &PlayerOptions::refreshChoices);
    }
    emit tracksChanged();
    refreshChoices();
}

void PlayerOptions::setTitleId(const QString &titleId)
{
    // Kept even when the lengths turn out equal, because setSkipLengths() stores under this id.
    m_titleId = titleId;
    const SkipTimes::Lengths stored = SkipTimes::read(titleId);
    if (stored == m_skip)
        return;
    m_skip = stored;
    emit skipLengthsChanged();
    refreshChoices();
}

double PlayerOptions::speed() const
{
    return g_sessionSpeed;
}

QString PlayerOptions::speedText() const
{
    return qFuzzyCompare(g_sessionSpeed, 1.0) ? QString() : speedLabel(g_sessionSpeed);
}

VideoPlayer::PictureShape PlayerOptions::pictureShape() const
{
    return g_sessionShape;
}

bool PlayerOptions::hasAudioChoice() const
{
    return m_player && m_player->audioTracks().size() >= 2;
}

bool PlayerOptions::hasSubtitleChoice() const
{
    return m_player && !m_player->subtitleTracks().isEmpty();
}

QString PlayerOptions::listTitle() const
{
    switch (m_openList) {
    case SpeedList:
        return tr("倍速");
    case AudioList:
        return tr("音轨");
    case SubtitleList:
        return tr("字幕");
    case PictureList:
        return tr("画面");
    case SkipList:
        return tr("跳过片头/片尾");
    case NoList:
        break;
    }
    return QString();
}

QString PlayerOptions::trackLabel(const MediaTrack &track, int index, bool subtitle)
{
    if (!track.title.isEmpty())
        return track.title;
    // The languages a viewer here meets most in their own words, any other by
    // its English name; Qt's native names carry a region ("American English").
    switch (QLocale::codeToLanguage(track.language)) {
    case QLocale::Chinese:
        return tr("中文");
    case QLocale::Cantonese:
        return tr("粤语");
    case QLocale::English:
        return tr("英语");
    case QLocale::Japanese:
        return tr("日语");
    case QLocale::Korean:
        return tr("韩语");
    // An unknown or empty code maps to AnyLanguage and leaves the numbered name: an untitled
    // subtitle track at index 0 becomes "字幕 1".
    case QLocale::AnyLanguage:
    case QLocale::C:
        break;
    default:
        return QLocale::languageToString(QLocale::codeToLanguage(track.language));
    }
    return (subtitle ? tr("字幕 %1") : tr("音轨 %1")).arg(index + 1);
}

void PlayerOptions::setSpeed(double speed)
{
    if (!speeds().contains(speed))
        return;
    const bool changed = g_sessionSpeed != speed;
    // Set before the player is told, since its speedChanged signal leads to refreshChoices(),
    // which marks the chosen row from this value.
    g_sessionSpeed = speed;
    if (m_player)
        m_player->setSpeed(speed);
    if (changed) {
        emit speedChanged();
        refreshChoices();
    }
}

void PlayerOptions::setPictureShape(VideoPlayer::PictureShape shape)
{
    const bool changed = g_sessionShape != shape;
    g_sessionShape = shape;
    if (m_player)
        m_player->setPictureShape(shape);
    if (changed) {
        emit pictureShapeChanged();
        refreshChoices();
    }
}

void PlayerOptions::setAudioTrack(int id)
{
    // No copy of the track is kept here; the chosen mark moves when the player sends
    // selectedTracksChanged.
    if (m_player)
        m_player->setAudioTrack(id);
}

void PlayerOptions::setSubtitleTrack(int id)
{
    if (m_player)
        m_player->setSubtitleTrack(id);
}

void PlayerOptions::setSkipLengths(const SkipTimes::Lengths &lengths)
{
    // Compared after bounding, so a step past a limit that is bounded back to the present lengths
    // neither writes nor signals.
    const SkipTimes::Lengths bounded{SkipTimes::bounded(lengths.opening), SkipTimes::bounded(lengths.ending)};
    if (bounded == m_skip)
        return;
    m_skip = bounded;
    // On the store's writer thread: holding Left or Right writes at the key's
    // repeat rate, and the rewrite must not hold up the screen.
    if (!m_titleId.isEmpty()) {
        // The id and the lengths are captured by value and this object is not, so the write keeps
        // its own title even if another title is set before it runs.
        Preferences::instance().inBackground([titleId = m_titleId, bounded] { SkipTimes::store(titleId, bounded); });
    }
    emit skipLengthsChanged();
    refreshChoices();
}

QVector<PlayerOptions::Choice> PlayerOptions::rowsOf(List list) const
{
    // Each key is the text that choose() reads back to apply the row; chosen marks what is in
    // force now.
    QVector<Choice> rows;
    switch (list) {
    case SpeedList:
        for (double speed : speeds())
            rows.append({QString::number(speed), speedLabel(speed), speed == g_sessionSpeed});
        break;
    case AudioList:
        if (m_player) {
            const QList<MediaTrack> tracks = m_player->audioTracks();
            for (int i = 0; i < tracks.size(); ++i)
                rows.append({QString::number(tracks[i].id), trackLabel(tracks[i], i, false),
                             tracks[i].id == m_player->audioTrack()});
        }
        break;
    case SubtitleList:
        if (m_player) {
            // Track id 0 means off, so this row goes through setSubtitleTrack() like the others.
            rows.append({QStringLiteral("0"), tr("关闭"), m_player->subtitleTrack() == 0});
            const QList<MediaTrack> tracks = m_player->subtitleTracks();
            for (int i = 0; i < tracks.size(); ++i)
                rows.append({QString::number(tracks[i].id), trackLabel(tracks[i], i, true),
                             tracks[i].id == m_player->subtitleTrack()});
        }
        break;
    case PictureList:
        for (VideoPlayer::PictureShape shape : kShapes)
            rows.append({QString::number(int(shape)), shapeLabel(shape), shape == g_sessionShape});
        break;
    case SkipList:
        rows.append({kOff, tr("关闭"), m_skip.isOff()});
        // Both lengths can be above 0 at once, so this list can mark two rows as chosen.
        rows.append({kOpening, tr("片头 %1 秒").arg(m_skip.opening), m_skip.opening > 0, true});
        rows.append({kEnding, tr("片尾 %1 秒").arg(m_skip.ending), m_skip.ending > 0, true});
        break;
    case NoList:
        break;
    }
    return rows;
}

void PlayerOptions::refreshChoices()
{
    if (m_openList == NoList)
        return;
    const QVector<Choice> rows = rowsOf(m_openList);
    // A track list whose choice went with the stream closes.
    if ((m_openList == AudioList && !hasAudioChoice()) || (m_openList == SubtitleList && !hasSubtitleChoice())) {
        closeList();
        return;
    }
    m_choices->setRows(rows);
    // The highlight is kept by position, not by key: from index 3 it moves to 1 when the audio
    // tracks shrink to two. Every list that gets this far has at least two rows, so the upper
    // bound does not fall below 0.
    setChoiceIndex(qBound(0, m_choiceIndex, int(rows.size()) - 1));
}

void PlayerOptions::setChoiceIndex(int index)
{
    if (m_choiceIndex == index)
        return;
    m_choiceIndex = index;
    emit choiceIndexChanged();
}

void PlayerOptions::open(List list)
{
    if (list == NoList || (list == AudioList && !hasAudioChoice()) || (list == SubtitleList && !hasSubtitleChoice())) {
        closeList();
        return;
    }
    const QVector<Choice> rows = rowsOf(list);
    m_choices->setRows(rows);
    // Stays 0 when no row is chosen; otherwise the first match wins. At speed 1.25 the highlight
    // lands on index 3.
    int chosen = 0;
    for (int i = 0; i < rows.size(); ++i) {
        if (rows[i].chosen) {
            chosen = i;
            break;
        }
    }
    setChoiceIndex(chosen);
    // Announced last, so listeners find the new rows and highlight in place. Opening the list that
    // is already open resets its highlight without this signal.
    if (m_openList != list) {
        m_openList = list;
        emit openListChanged();
    }
}

void PlayerOptions::closeList()
{
    // Lets choose() end with this call even if a refresh caused by its setter has already closed
    // the list. The rows and the highlight stay in place until the next open().
    if (m_openList == NoList)
        return;
    m_openList = NoList;
    emit openListChanged();
}

bool PlayerOptions::listKeyPressed(int key)
{
    if (m_openList == NoList)
        return false;
    const int count = m_choices->count();
    switch (key) {
    case Qt::Key_Up:
        // The highlight stops at either end instead of wrapping round.
        setChoiceIndex(qMax(0, m_choiceIndex - 1));
        return true;
    case Qt::Key_Down:
        setChoiceIndex(qMin(count - 1, m_choiceIndex + 1));
        return true;
    case Qt::Key_Left:
    case Qt::Key_Right: {
        // Outside the skip list the key is consumed without effect.
        if (m_openList != SkipList || m_choiceIndex < 0 || m_choiceIndex >= count)
            return true;
        const int step = key == Qt::Key_Left ? -SkipTimes::kStepSeconds : SkipTimes::kStepSeconds;
        const QString row = m_choices->rows().at(m_choiceIndex).key;
        SkipTimes::Lengths lengths = m_skip;
        // On the off row neither branch matches, so the lengths are passed on as they were.
        if (row == kOpening)
            lengths.opening += step;
        else if (row == kEnding)
            lengths.ending += step;
        setSkipLengths(lengths);
        return true;
    }
    default:
        return false;
    }
}

void PlayerOptions::choose(int index)
{
    if (m_openList == NoList || index < 0 || index >= m_choices->count())
        return;
    // Copied out before anything is applied, because a setter can refresh the model and replace
    // its rows.
    const QString key = m_choices->rows().at(index).key;
    switch (m_openList) {
    case SpeedList:
        setSpeed(key.toDouble());
        break;
    case AudioList:
        setAudioTrack(key.toInt());
        break;
    case SubtitleList:
        setSubtitleTrack(key.toInt());
        break;
    case PictureList:
        setPictureShape(VideoPlayer::PictureShape(key.toInt()));
        break;
    case SkipList:
        if (key == kOff)
            setSkipLengths({});
        break;
    case NoList:
        break;
    }
    closeList();
}
