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

// Everything the home screen shows: the sidebar sections, the selected section's
// content (hero and rows, or one filtered page of a category), the site config and
// the filter options, and the connecting/error flags. Overlapping loads: the last
// one asked for wins; answers to earlier ones are dropped.
class HomePageState : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(int selectedIndex READ selectedIndex NOTIFY selectedIndexChanged)
    Q_PROPERTY(QVariantList sections READ sections NOTIFY sectionsChanged)
    Q_PROPERTY(QVariantList categories READ categories NOTIFY categoriesChanged)
    Q_PROPERTY(QVariantList videoList READ videoList NOTIFY videoListChanged)
    // The rows in order, each {title, videos}.
    Q_PROPERTY(QVariantList homeRows READ homeRows NOTIFY homeRowsChanged)
    Q_PROPERTY(QVariantMap heroVideo READ heroVideo NOTIFY heroVideoChanged)
    Q_PROPERTY(bool hasHero READ hasHero NOTIFY heroVideoChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(bool hasError READ hasError NOTIFY hasErrorChanged)
    Q_PROPERTY(QVariantMap siteConfig READ siteConfig NOTIFY siteConfigChanged)
    Q_PROPERTY(int currentPage READ currentPage NOTIFY currentPageChanged)
    Q_PROPERTY(int pageCount READ pageCount NOTIFY pageCountChanged)
    Q_PROPERTY(QString selectedYear READ selectedYear NOTIFY filtersChanged)
    Q_PROPERTY(QString selectedArea READ selectedArea NOTIFY filtersChanged)
    Q_PROPERTY(QString selectedOrder READ selectedOrder NOTIFY filtersChanged)
    // The chosen sub-category id as text, or null for the whole section.
    Q_PROPERTY(QVariant selectedSubType READ selectedSubType NOTIFY filtersChanged)
    Q_PROPERTY(QVariantMap filterOptions READ filterOptions NOTIFY filterOptionsChanged)
    // The selected section's id: 0 home, > 0 a category, -1 about.
    Q_PROPERTY(int selectedSectionId READ selectedSectionId NOTIFY selectedIndexChanged)
    // The filter bar's rows for the present state: [{title, kind, items: [{label, value, selected}]}].
    Q_PROPERTY(QVariantList filterRows READ filterRows NOTIFY filterRowsChanged)

public:
    explicit HomePageState(QObject *parent = nullptr);
    ~HomePageState() override;

    int selectedIndex() const { return m_selectedIndex; }
    QVariantList sections() const;
    QVariantList categories() const { return m_categories.toVariantList(); }
    QVariantList videoList() const { return m_videoList.toVariantList(); }
    QVariantList homeRows() const;
    QVariantMap heroVideo() const { return m_heroVideo.toVariantMap(); }
    bool hasHero() const { return !m_heroVideo.isEmpty(); }
    bool isLoading() const { return m_isLoading; }
    bool hasError() const { return m_hasError; }
    QVariantMap siteConfig() const { return m_siteConfig.toVariantMap(); }
    int currentPage() const { return m_currentPage; }
    int pageCount() const { return m_pageCount; }
    QString selectedYear() const { return m_selectedYear; }
    QString selectedArea() const { return m_selectedArea; }
    QString selectedOrder() const { return m_selectedOrder; }
    QVariant selectedSubType() const;
    QVariantMap filterOptions() const { return m_filterOptions.toVariantMap(); }
    int selectedSectionId() const;
    QVariantList filterRows() const;

    // C++ views of the same data (tests, benchmarks).
    const QJsonArray &sectionRecords() const { return m_sections; }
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
    // Opens the detail screen of a title (nothing for a null or missing id).
    Q_INVOKABLE void toDetail(const QVariant &vodId);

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
    void siteConfigChanged();
    void currentPageChanged();
    void pageCountChanged();
    void filtersChanged();
    void filterOptionsChanged();
    void filterRowsChanged();

    void detailRequested(const QString &titleId);
    // A full load succeeded: the place where the update check starts.
    void initSucceeded();
    // The last fetch of the selected section's content has ended.
    void contentLoaded();

private:
    void loadConfig(std::function<void()> done);
    void loadCategories(std::function<void()> done);
    void fetchContent(std::function<void()> done = {});
    void fetchCategoryPage(int generation, std::function<void()> done);
    void fetchHomeSection(int generation, std::function<void()> done);
    void fetchHomeRow(int generation, QJsonArray walk, int position,
                      std::shared_ptr<QVector<QPair<QString, QJsonArray>>> rows,
                      std::function<void()> done);
    void failInit(const QString &error);

    void setLoading(bool loading);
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
