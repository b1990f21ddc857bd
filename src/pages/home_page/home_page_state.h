#pragma once

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QPair>
#include <QTimer>
#include <QVariant>
#include <QVector>
#include <QtQml/qqmlregistration.h>
#include <functional>

#include "common/api.h"
#include "common/title.h"
#include "list_rows.h"
#include "title_list_model.h"

// Everything the home screen shows: the sidebar sections, the selected section's
// content (hero and rows, or one filtered page of a category), the site config and
// the filter options, and the connecting/error flags. Overlapping loads: the last
// one asked for wins; answers to earlier ones are dropped.
class HomePageState : public QObject {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(int selectedIndex READ selectedIndex NOTIFY selectedIndexChanged)
    // The sidebar (Rows::Section).
    Q_PROPERTY(KeyedListModel *sections READ sectionModel CONSTANT)
    // The category page's titles.
    Q_PROPERTY(KeyedListModel *videos READ videoModel CONSTANT)
    // The home section's rows in order (Rows::HomeRow; titles holds title cards).
    Q_PROPERTY(KeyedListModel *homeRows READ homeRowModel CONSTANT)
    Q_PROPERTY(Title heroVideo READ heroVideo NOTIFY heroVideoChanged)
    Q_PROPERTY(bool hasHero READ hasHero NOTIFY heroVideoChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(bool hasError READ hasError NOTIFY hasErrorChanged)
    // The selected section's content could not be loaded (not: it loaded and is empty).
    Q_PROPERTY(bool contentFailed READ contentFailed NOTIFY contentFailedChanged)
    // Why the start-up or the content failed, for the error view to say; the
    // status answered when the cause is HttpError.
    Q_PROPERTY(ErrorCause errorCause READ errorCause NOTIFY errorCauseChanged)
    Q_PROPERTY(int errorStatus READ errorStatus NOTIFY errorCauseChanged)
    Q_PROPERTY(QVariantMap siteConfig READ siteConfig NOTIFY siteConfigChanged)
    Q_PROPERTY(int currentPage READ currentPage NOTIFY currentPageChanged)
    Q_PROPERTY(int pageCount READ pageCount NOTIFY pageCountChanged)
    Q_PROPERTY(QString selectedYear READ selectedYear NOTIFY filtersChanged)
    Q_PROPERTY(QString selectedArea READ selectedArea NOTIFY filtersChanged)
    Q_PROPERTY(QString selectedOrder READ selectedOrder NOTIFY filtersChanged)
    // The chosen sub-category id as text, or null for the whole section.
    Q_PROPERTY(QVariant selectedSubType READ selectedSubType NOTIFY filtersChanged)
    // The selected section's id: a category's (> 0) or one of Section.
    Q_PROPERTY(int selectedSectionId READ selectedSectionId NOTIFY selectedIndexChanged)
    // The filter bar's rows (Rows::FilterRow; items holds its Rows::FilterChoice).
    Q_PROPERTY(KeyedListModel *filterRows READ filterRowModel CONSTANT)

public:
    // The sidebar's own entries, by their section id; categories have ids above 0.
    enum Section {
        HomeSection = 0,
        AboutSection = -1,
        SearchSection = -2,
        HistorySection = -3,
        FavouritesSection = -4,
    };
    Q_ENUM(Section)

    // What went wrong, as the user can act on it (ApiFailure's causes).
    enum ErrorCause {
        NoError = ApiFailure::None,
        TimedOut = ApiFailure::TimedOut,
        Unreachable = ApiFailure::Unreachable,
        HttpError = ApiFailure::HttpStatus,
        Unreadable = ApiFailure::Unreadable,
    };
    Q_ENUM(ErrorCause)

    explicit HomePageState(QObject *parent = nullptr);
    ~HomePageState() override;

    int selectedIndex() const { return m_selectedIndex; }
    RowListModel<Rows::Section> *sectionModel() const { return m_sectionModel; }
    TitleListModel *videoModel() const { return m_videoModel; }
    RowListModel<Rows::HomeRow> *homeRowModel() const { return m_homeRowModel; }
    RowListModel<Rows::FilterRow> *filterRowModel() const { return m_filterRowModel; }
    Title heroVideo() const { return m_hero; }
    bool hasHero() const { return !m_heroVideo.isEmpty(); }
    bool isLoading() const { return m_isLoading; }
    bool hasError() const { return m_hasError; }
    bool contentFailed() const { return m_contentFailed; }
    ErrorCause errorCause() const { return ErrorCause(m_errorCause.cause); }
    int errorStatus() const { return m_errorCause.httpStatus; }
    QVariantMap siteConfig() const { return m_siteConfig.toVariantMap(); }
    int currentPage() const { return m_currentPage; }
    int pageCount() const { return m_pageCount; }
    QString selectedYear() const { return m_selectedYear; }
    QString selectedArea() const { return m_selectedArea; }
    QString selectedOrder() const { return m_selectedOrder; }
    QVariant selectedSubType() const;
    int selectedSectionId() const;

    // C++ views of the same data (tests, benchmarks).
    const QJsonArray &sectionRecords() const { return m_sections; }
    const QJsonArray &categoryRecords() const { return m_categories; }
    const QVector<QPair<QString, QJsonArray>> &rows() const { return m_homeRows; }
    const QJsonObject &heroRecord() const { return m_heroVideo; }
    const QJsonArray &videoRecords() const { return m_videoList; }
    const QJsonObject &siteConfigData() const { return m_siteConfig; }
    const QJsonObject &filterOptionData() const { return m_filterOptions; }

    Q_INVOKABLE void initData();
    Q_INVOKABLE void selectSection(int index);
    // kind: "subType", "year", "area" or "order".
    Q_INVOKABLE void applyFilter(const QString &kind, const QString &value);
    Q_INVOKABLE void nextPage();
    Q_INVOKABLE void previousPage();
    // Loads the selected section's content again (the retry of a failed load).
    Q_INVOKABLE void retryContent();

    // Test seams: the connection timer's length and the clock of the year options.
    void setConnectTimeoutMs(int ms) { m_connectTimeoutMs = ms; }
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }

    static QJsonObject homeEntry();
    static QString iconFor(const QString &typeName);

signals:
    void selectedIndexChanged();
    void sectionsChanged();
    void categoriesChanged();
    void videoListChanged();
    void homeRowsChanged();
    void heroVideoChanged();
    void isLoadingChanged();
    void hasErrorChanged();
    void contentFailedChanged();
    void errorCauseChanged();
    void siteConfigChanged();
    void currentPageChanged();
    void pageCountChanged();
    void filtersChanged();
    void filterOptionsChanged();

    // A full load succeeded: the place where the update check starts.
    void initSucceeded();

private:
    void loadConfig(std::function<void()> done);
    void loadCategories(std::function<void()> done);
    void fetchContent(std::function<void()> done = {}, bool keepShown = false);
    // done(failure) runs once the load ends; failure set when nothing could be read.
    void fetchCategoryPage(int generation, std::function<void(const ApiFailure &)> done);
    void fetchHomeSection(int generation, std::function<void(const ApiFailure &)> done);
    struct HomeLoad;
    void fetchHomeRow(int generation, QJsonArray walk, int position, std::shared_ptr<HomeLoad> load,
                      std::function<void(const ApiFailure &)> done);
    void failInit(const QString &error, const ApiFailure &cause);

    void setLoading(bool loading);
    void setContentFailed(bool failed);
    void setErrorCause(const ApiFailure &cause);
    void setVideoList(const QJsonArray &list);
    void setHomeRows(const QVector<QPair<QString, QJsonArray>> &rows);
    void updateSectionModel();
    // The filter rows for the selected section, with their choices (no child lists yet).
    QVector<Rows::FilterRow> filterRowData() const;
    void updateFilterRowModel();
    void setError(bool error);
    void setSections(const QJsonArray &sections);
    void setHero(const QJsonObject &hero);
    void setCurrentPage(int page);
    QJsonArray yearOptions() const;
    QJsonObject selectedSection() const;

    int m_selectedIndex = 0;
    QJsonArray m_sections;
    QJsonArray m_categories;
    QJsonArray m_videoList;
    QVector<QPair<QString, QJsonArray>> m_homeRows;
    QJsonObject m_heroVideo;
    Title m_hero;
    RowListModel<Rows::Section> *m_sectionModel;
    TitleListModel *m_videoModel;
    RowListModel<Rows::HomeRow> *m_homeRowModel;
    RowListModel<Rows::FilterRow> *m_filterRowModel;
    bool m_contentFailed = false;
    ApiFailure m_errorCause;
    // Why the categories of the present start-up could not be read.
    ApiFailure m_categoriesFailure;
    // The start-up requests (config, categories) of the present try: a retry ends them.
    LoadScope m_initLoads;
    // Parent of the requests of the present content load: deleting it drops them.
    QObject *m_contentScope = nullptr;
    // What the present content load runs when it ends or is superseded.
    std::function<void()> m_contentDone;
    bool m_isLoading = true;
    bool m_hasError = false;
    QTimer m_connectTimer;
    QJsonObject m_siteConfig;
    int m_currentPage = 1;
    int m_pageCount = 1;
    QString m_selectedYear;
    QString m_selectedArea;
    QString m_selectedOrder = QStringLiteral("time");
    std::optional<QString> m_selectedSubType;
    QJsonObject m_filterOptions;

    int m_initGeneration = 0;
    int m_contentGeneration = 0;
    int m_connectTimeoutMs = 20000;
    std::function<QDateTime()> m_clock = [] { return QDateTime::currentDateTime(); };
};
