#pragma once

#include "common/play_sources.h"

#include <QJsonObject>
#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include "common/title.h"
#include "list_rows.h"

// One title: its record, fetched once when the screen opens, its play sources
// and the selected source whose episodes the grid shows.
class DetailPageState : public QObject {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QString titleId READ titleId WRITE setTitleId NOTIFY titleIdChanged)
    Q_PROPERTY(Title videoDetail READ videoDetail NOTIFY videoDetailChanged)
    Q_PROPERTY(bool hasDetail READ hasDetail NOTIFY videoDetailChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    // The play sources in order: roles label (by position), name.
    Q_PROPERTY(KeyedListModel *sources READ sourceModel CONSTANT)
    Q_PROPERTY(int sourceIndex READ sourceIndex NOTIFY sourceIndexChanged)
    // The selected source's episodes: roles name, url.
    Q_PROPERTY(KeyedListModel *episodes READ episodeModel CONSTANT)
    // The title has a watch-history entry whose source and episode it still has:
    // the play button continues there. The episode's button is marked.
    Q_PROPERTY(bool canContinue READ canContinue NOTIFY lastWatchedChanged)
    Q_PROPERTY(int lastSourceIndex READ lastSourceIndex NOTIFY lastWatchedChanged)
    Q_PROPERTY(int lastEpisodeIndex READ lastEpisodeIndex NOTIFY lastWatchedChanged)
    // "继续播放 · <episode name>" when it can continue, else "立即播放".
    Q_PROPERTY(QString playText READ playText NOTIFY lastWatchedChanged)
    // The title is among the favourites (the button under "返回首页").
    Q_PROPERTY(bool isFavourite READ isFavourite NOTIFY isFavouriteChanged)

public:
    explicit DetailPageState(QObject *parent = nullptr);

    QString titleId() const { return m_titleId; }
    void setTitleId(const QString &titleId);
    Title videoDetail() const { return m_title; }
    bool hasDetail() const { return m_hasDetail; }
    bool isLoading() const { return m_isLoading; }
    KeyedListModel *sourceModel() const { return m_sourceModel; }
    int sourceIndex() const { return m_sourceIndex; }
    KeyedListModel *episodeModel() const { return m_episodeModel; }
    // The same lists as plain data (tests): [{label, name}], [{name, url}].
    QVariantList sources() const;
    QVariantList episodes() const;

    bool canContinue() const { return m_lastSourceIndex >= 0; }
    int lastSourceIndex() const { return m_lastSourceIndex; }
    int lastEpisodeIndex() const { return m_lastEpisodeIndex; }
    QString playText() const;
    bool isFavourite() const { return m_isFavourite; }

    const QVector<PlaySources::Source> &sourceList() const { return m_sources; }
    const QJsonObject &record() const { return m_videoDetail; }

    // Fetches the record; runs once per screen.
    Q_INVOKABLE void start();
    Q_INVOKABLE void selectSource(int index);
    // The play button: the episode last watched, from its stored position; without
    // one the selected source's first episode (also without sources).
    Q_INVOKABLE void play();
    // Reads the title's watch-history entry again (the player may have moved it on).
    Q_INVOKABLE void loadLastWatched();
    Q_INVOKABLE void playEpisode(int episodeIndex);
    // Adds the loaded title to the favourites, or removes it when it is one;
    // isFavourite follows what the store holds afterwards.
    Q_INVOKABLE void toggleFavourite();

signals:
    void titleIdChanged();
    void videoDetailChanged();
    void isLoadingChanged();
    void sourcesChanged();
    void sourceIndexChanged();
    void episodesChanged();
    void lastWatchedChanged();
    void isFavouriteChanged();
    // The player is to open at this title, source and episode.
    void playRequested(const QString &titleId, int sourceIndex, int episodeIndex);

private:
    void fetchDetail();
    void setLoading(bool loading);
    void updateEpisodeModel();
    void setFavourite(bool favourite);

    QString m_titleId;
    QJsonObject m_videoDetail;
    Title m_title;
    RowListModel<Rows::Source> *m_sourceModel;
    RowListModel<Rows::Episode> *m_episodeModel;
    bool m_hasDetail = false;
    bool m_isLoading = true;
    bool m_started = false;
    QVector<PlaySources::Source> m_sources;
    int m_sourceIndex = 0;
    // The watch-history entry's source and episode; -1 without one.
    int m_lastSourceIndex = -1;
    int m_lastEpisodeIndex = -1;
    bool m_isFavourite = false;
};
