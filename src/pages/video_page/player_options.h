#pragma once

#include "common/skip_times.h"
#include "keyed_list_model.h"
#include "video_player.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

// An entry of an option list, keyed by what it applies (a speed, a track id, ...).
struct OptionChoice {
    enum Role { Label = Qt::UserRole, Chosen, Adjustable };
    QString key;
    QString label;
    bool chosen = false;
    bool adjustable = false; // a length: Left and Right change it
    static constexpr auto roles()
    {
        return std::array{rowRole<&OptionChoice::label>(Label, "label"),
                          rowRole<&OptionChoice::chosen>(Chosen, "chosen"),
                          rowRole<&OptionChoice::adjustable>(Adjustable, "adjustable")};
    }
};

// The player's options and the short list the side panel opens for one of
// them: speed, audio track, subtitles, picture shape, and the title's opening
// and ending lengths. Speed and picture shape last for the session (every
// player of the run starts with them, nothing is stored); the tracks are the
// stream's own until one is chosen; the lengths are stored per title.
//
// In an open list, Up and Down move the highlight, Left and Right change the
// highlighted length (skip list), OK (choose) applies the highlighted entry;
// closeList() is Back.
class PlayerOptions : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The player screen's state owns its options")

    Q_PROPERTY(double speed READ speed NOTIFY speedChanged)
    // The speed as the progress panel shows it ("1.5×"); "" at normal speed.
    Q_PROPERTY(QString speedText READ speedText NOTIFY speedChanged)
    Q_PROPERTY(VideoPlayer::PictureShape pictureShape READ pictureShape NOTIFY pictureShapeChanged)
    // A choice of audio track: two or more tracks. Of subtitles: one or more.
    Q_PROPERTY(bool hasAudioChoice READ hasAudioChoice NOTIFY tracksChanged)
    Q_PROPERTY(bool hasSubtitleChoice READ hasSubtitleChoice NOTIFY tracksChanged)
    Q_PROPERTY(bool skipOn READ skipOn NOTIFY skipLengthsChanged)
    Q_PROPERTY(List openList READ openList NOTIFY openListChanged)
    Q_PROPERTY(QString listTitle READ listTitle NOTIFY openListChanged)
    // The open list's entries: roles label, chosen (what applies now), adjustable.
    Q_PROPERTY(KeyedListModel *choices READ choices CONSTANT)
    // The highlighted entry of the open list.
    Q_PROPERTY(int choiceIndex READ choiceIndex NOTIFY choiceIndexChanged)

public:
    enum List { NoList, SpeedList, AudioList, SubtitleList, PictureList, SkipList };
    Q_ENUM(List)

    explicit PlayerOptions(QObject *parent = nullptr);

    // The speeds offered, slowest first.
    static const QList<double> &speeds();
    // What every player of this run starts with.
    static double sessionSpeed();
    static VideoPlayer::PictureShape sessionShape();
    // Back to normal speed and the original shape (tests).
    static void resetSession();

    // The player the options act on (null: none); it gets the session's speed
    // and shape at once.
    void setPlayer(VideoPlayer *player);
    // The title whose lengths apply; read from the store.
    void setTitleId(const QString &titleId);

    double speed() const;
    QString speedText() const;
    VideoPlayer::PictureShape pictureShape() const;
    bool hasAudioChoice() const;
    bool hasSubtitleChoice() const;
    SkipTimes::Lengths skipLengths() const { return m_skip; }
    bool skipOn() const { return !m_skip.isOff(); }
    List openList() const { return m_openList; }
    QString listTitle() const;
    KeyedListModel *choices() const { return m_choices; }
    int choiceIndex() const { return m_choiceIndex; }

    // What the entries apply, also without a list.
    void setSpeed(double speed);
    void setPictureShape(VideoPlayer::PictureShape shape);
    void setAudioTrack(int id);
    void setSubtitleTrack(int id); // 0: off
    void setSkipLengths(const SkipTimes::Lengths &lengths);

    // Opens a list with the entry that applies now highlighted. A track list
    // without a choice does not open.
    Q_INVOKABLE void open(List list);
    Q_INVOKABLE void closeList();
    // A key pressed in the open list; every arrow is consumed, so the focus stays in it.
    Q_INVOKABLE bool listKeyPressed(int key);
    // OK on an entry: applies it and closes the list (a length entry just closes it:
    // Left and Right applied it already).
    Q_INVOKABLE void choose(int index);

    // "音轨 2", or the track's title, or its language's name.
    static QString trackLabel(const MediaTrack &track, int index, bool subtitle);

signals:
    void speedChanged();
    void pictureShapeChanged();
    void tracksChanged();
    void skipLengthsChanged();
    void openListChanged();
    void choiceIndexChanged();

private:
    using Choice = OptionChoice;

    QVector<Choice> rowsOf(List list) const;
    void refreshChoices();
    void setChoiceIndex(int index);

    RowListModel<Choice> *m_choices;
    QPointer<VideoPlayer> m_player;
    QString m_titleId;
    SkipTimes::Lengths m_skip;
    List m_openList = NoList;
    int m_choiceIndex = 0;
};
