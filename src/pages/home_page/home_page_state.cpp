/*
 * Loads the site config and the categories side by side under one connection timer, builds the
 * sidebar from them, then loads the selected section's content: a chain of requests for Home, one
 * filtered page for a category. Answers pass a generation check before they touch the JSON
 * records, and the setters bring the list models in line and emit the change signals. initData()
 * has to run first, since until then the sidebar holds Home alone. Choosing a section, filter or
 * page changes the selection and then calls fetchContent(), which ends the load before it.
 */
#include "home_page_state.h"

#include "common/api.h"
#include "common/debug_log.h"
#include "common/json_text.h"
#include "common/site_config.h"
#include "common/text_limits.h"
#include "platform/memory_trim.h"

#include <limits>

namespace {

const QString kTypeId = QStringLiteral("type_id");
const QString kTypeName = QStringLiteral("type_name");
const QString kTypePid = QStringLiteral("type_pid");
const QString kIcon = QStringLiteral("icon");
const QString kList = QStringLiteral("list");

QJsonObject sectionEntry(const QString &name, int id, const QString &icon)
{
    // Uses the keys of the catalogue's category records, so updateSectionModel() and sectionId()
    // read the sidebar's own entries and the categories alike.
    return {{kTypeName, name}, {kTypeId, id}, {kIcon, icon}};
}

QJsonObject option(const QString &name, const QString &value)
{
    // The name/value shape is the one filterRowData() has read back with
    // SiteConfig::Form::NameValue, for the years and the orders.
    return {{QStringLiteral("name"), name}, {QStringLiteral("value"), value}};
}

// A section's id read as a decimal integer; 0 when missing or unreadable.
qint64 sectionId(const QJsonObject &section)
{
    bool ok = false;
    const qint64 id = JsonText::toInteger(section.value(kTypeId), &ok);
    // 0 is also HomeSection's id; fetchHomeRow() asks only for ids from 1 up, so an entry without
    // a readable id gets no row.
    return ok ? id : 0;
}

// A missing or null parent makes a category top-level at once. Otherwise the value must first pass
// JsonText::isPresent(), and then its text must be "0" or empty.
bool isTopLevel(const QJsonObject &category)
{
    const QJsonValue parent = category.value(kTypePid);
    if (parent.isUndefined() || parent.isNull())
        return true;
    if (!JsonText::isPresent(parent))
        return false;
    const QString text = JsonText::textForm(parent);
    return text == QLatin1String("0") || text.isEmpty();
}

// Puts a row under its title; a title seen before keeps its place and takes the new titles.
void putRow(QVector<QPair<QString, QJsonArray>> &rows, const QString &title, const QJsonArray &videos)
{
    // Titles stay unique this way, which setHomeRows() needs, as it uses them as model keys.
    for (auto &row : rows) {
        if (row.first == title) {
            row.second = videos;
            return;
        }
    }
    rows.append({title, videos});
}

// Reads a row's `list`: std::nullopt (with *error) when present but not an array.
std::optional<QJsonArray> listOf(const QJsonObject &envelope, QString *error)
{
    const QJsonValue list = envelope.value(kList);
    // A missing or null list counts as answered without titles, which callers must be able to tell
    // from a failure.
    if (list.isUndefined() || list.isNull())
        return QJsonArray();
    if (!list.isArray()) {
        *error = QStringLiteral("TypeError: list is not an array");
        return std::nullopt;
    }
    return list.toArray();
}

Rows::FilterChoice filterChoice(const QString &label, const QString &value, const QString &current)
{
    const QString shown = TextLimits::cut(label, TextLimits::kName);
    // The key joins value and label, as in "2025\n今年", so two choices that share a value but not a
    // label stay apart in the model. Selection goes by the value alone.
    return {.key = value + QLatin1Char('\n') + shown, .label = shown, .value = value, .selected = value == current};
}

} // namespace

HomePageState::HomePageState(QObject *parent)
    : QObject(parent)
    , m_sectionModel(new RowListModel<Rows::Section>(this))
    , m_videoModel(new TitleListModel(this))
    , m_homeRowModel(new RowListModel<Rows::HomeRow>(this))
    , m_filterRowModel(new RowListModel<Rows::FilterRow>(this))
{
    // Assigned directly, as no one can be connected to the signals yet; the section model
    // therefore has to be filled by hand.
    m_sections = QJsonArray{homeEntry()};
    updateSectionModel();
    m_siteConfig = {{QStringLiteral("name"), QStringLiteral("Solvanto")},
                    {QStringLiteral("version"), QStringLiteral("1.0.0")},
                    {QStringLiteral("site"), QString()}};
    // The empty year and area lists keep those two rows out of the filter bar until loadConfig()
    // fills them; the order row has its choices from the start.
    m_filterOptions = {{QStringLiteral("year"), QJsonArray()},
                       {QStringLiteral("area"), QJsonArray()},
                       {QStringLiteral("order"), QJsonArray{option(tr("按时间"), QStringLiteral("time")),
                                                            option(tr("按热度"), QStringLiteral("hits"))}}};

    m_connectTimer.setSingleShot(true);
    connect(&m_connectTimer, &QTimer::timeout, this, [this] {
        // The timer covers the start-up requests only: bothLoaded stops it before the content load
        // begins.
        if (!m_isLoading)
            return;
        // The cause goes in before the flag, so whoever reacts to hasErrorChanged already reads
        // why. The generation is not raised here, so answers that arrive late still count.
        setErrorCause({ApiFailure::TimedOut});
        setLoading(false);
        setError(true);
        qCWarning(lcHome).nospace().noquote() << QStringLiteral("Home Page: API Connection Timeout (20s)");
    });

    // The filter rows are computed from the state behind these five signals, so a change to any of
    // it rebuilds them.
    for (auto changed :
         {&HomePageState::sectionsChanged, &HomePageState::categoriesChanged, &HomePageState::filterOptionsChanged,
          &HomePageState::filtersChanged, &HomePageState::selectedIndexChanged})
        connect(this, changed, this, &HomePageState::updateFilterRowModel);
    // Builds the first rows by hand, since the fields set above emitted nothing.
    updateFilterRowModel();
}

HomePageState::~HomePageState() = default;

QJsonObject HomePageState::homeEntry()
{
    return sectionEntry(tr("首页"), HomeSection, QStringLiteral("home"));
}

QString HomePageState::iconFor(const QString &typeName)
{
    // The tests run in order and the first match wins: "电视剧" gives tv, and "电影", which matches
    // none, falls through to movie.
    if (typeName.contains(QStringLiteral("综")))
        return QStringLiteral("airplane_ticket");
    if (typeName.contains(QStringLiteral("动")))
        return QStringLiteral("palette");
    if (typeName.contains(QStringLiteral("剧")))
        return QStringLiteral("tv");
    return QStringLiteral("movie");
}

QVariant HomePageState::selectedSubType() const
{
    // A QVariant holding nullptr reaches QML as null; a default-constructed one would arrive as
    // undefined.
    return m_selectedSubType ? QVariant(*m_selectedSubType) : QVariant::fromValue(nullptr);
}

QJsonObject HomePageState::selectedSection() const
{
    // An index outside the sidebar gives an empty object, for which sectionId() returns 0.
    // initData() can bring this about, as it cuts the sidebar back to Home while the index stays
    // as it was.
    if (m_selectedIndex < 0 || m_selectedIndex >= m_sections.size())
        return {};
    return m_sections.at(m_selectedIndex).toObject();
}

int HomePageState::selectedSectionId() const
{
    return int(sectionId(selectedSection()));
}

// ---- state updates -------------------------------------------------------

void HomePageState::setLoading(bool loading)
{
    // An unchanged value stays silent, here and in the flag setters below, so setting it again
    // triggers no binding.
    if (m_isLoading == loading)
        return;
    m_isLoading = loading;
    emit isLoadingChanged();
}

void HomePageState::setError(bool error)
{
    if (m_hasError == error)
        return;
    m_hasError = error;
    emit hasErrorChanged();
}

void HomePageState::setContentFailed(bool failed)
{
    if (m_contentFailed == failed)
        return;
    m_contentFailed = failed;
    emit contentFailedChanged();
}

void HomePageState::setErrorCause(const ApiFailure &cause)
{
    // Both parts are compared because errorStatus shares this signal: going from status 404 to 500
    // keeps the cause but still has to be announced.
    if (m_errorCause.cause == cause.cause && m_errorCause.httpStatus == cause.httpStatus)
        return;
    m_errorCause = cause;
    emit errorCauseChanged();
}

void HomePageState::setSections(const QJsonArray &sections)
{
    if (m_sections == sections)
        return;
    m_sections = sections;
    // The model is refilled before the signal, so a slot on sectionsChanged finds the rows in step
    // with m_sections.
    updateSectionModel();
    emit sectionsChanged();
}

void HomePageState::updateSectionModel()
{
    QVector<Rows::Section> rows;
    for (const QJsonValue &value : std::as_const(m_sections)) {
        const QJsonObject section = value.toObject();
        rows.append({.key = QString::number(sectionId(section)),
                     .sectionId = int(sectionId(section)),
                     .name = TextLimits::cut(JsonText::textForm(section.value(kTypeName)), TextLimits::kName),
                     .icon = JsonText::textForm(section.value(kIcon))});
    }
    m_sectionModel->setRows(rows);
}

void HomePageState::setHero(const QJsonObject &hero)
{
    // Compared as raw records, which spares building a new Title when the same hero is read again,
    // for instance on a reload.
    if (m_heroVideo == hero)
        return;
    m_heroVideo = hero;
    m_hero = Title::fromRecord(hero);
    emit heroVideoChanged();
}

void HomePageState::setVideoList(const QJsonArray &list)
{
    // Unlike the flag setters, this one emits even for an equal list. The raw records are kept
    // beside the model because fetchContent() tests them for emptiness and fetchCategoryPage()
    // takes the hero from them.
    m_videoList = list;
    m_videoModel->setTitles(TitleListModel::fromRecords(list, TextLimits::kRecordsPerPage));
    emit videoListChanged();
}

void HomePageState::setHomeRows(const QVector<QPair<QString, QJsonArray>> &rows)
{
    m_homeRows = rows;
    QVector<Rows::HomeRow> modelRows;
    for (const auto &[title, videos] : rows) {
        // The child list is looked up by the full title, the same text that serves as the row's
        // key; only the shown title is cut. The cast relies on the children of this model being
        // TitleListModels, as the factory here makes them.
        auto *titles
            = static_cast<TitleListModel *>(m_homeRowModel->childFor(title, [] { return new TitleListModel; }));
        titles->setTitles(TitleListModel::fromRecords(videos, TextLimits::kRecordsPerPage));
        modelRows.append({.key = title, .title = TextLimits::cut(title, TextLimits::kName), .titles = titles});
    }
    m_homeRowModel->setRows(modelRows);
    emit homeRowsChanged();
}

void HomePageState::setCurrentPage(int page)
{
    // Only records the page; the caller must follow with fetchContent() to bring its titles.
    if (m_currentPage == page)
        return;
    m_currentPage = page;
    emit currentPageChanged();
}

// ---- start-up load -------------------------------------------------------

void HomePageState::initData()
{
    // Raised before anything else: the superseded callback run below may belong to the last try,
    // and comparing generations is what keeps it from emitting initSucceeded.
    const int generation = ++m_initGeneration;
    // A retry starts by ending what the last try left: its start-up requests and
    // the content load it began, so trickling answers cannot pile up in the pool.
    m_initLoads.next();
    delete m_contentScope;
    m_contentScope = nullptr;
    // The member is emptied before the call, so the callback cannot be run a second time by a load
    // it might start.
    if (auto superseded = std::exchange(m_contentDone, {}))
        superseded();
    m_connectTimer.stop();
    setLoading(true);
    setError(false);
    setContentFailed(false);
    setErrorCause({});
    m_categoriesFailure = {};
    // Back to Home alone, so that bothLoaded can tell by the count whether this try brought
    // categories; entries left from an earlier try would hide a failure.
    setSections(QJsonArray{homeEntry()});
    m_connectTimer.start(m_connectTimeoutMs);
    qCInfo(lcHome).nospace().noquote() << QStringLiteral("Home Page: Initializing data...");

    // Both requests get a copy of one lambda, so the count lives behind a shared pointer: the
    // first answer takes it from 2 to 1 and stops, the second from 1 to 0 and goes on, in
    // whichever order they come.
    auto pending = std::make_shared<int>(2);
    auto bothLoaded = [this, generation, pending] {
        if (--*pending > 0 || generation != m_initGeneration)
            return;
        // No categories: the cause of their request, or an answer without any.
        if (m_sections.size() < 2)
            return failInit(QStringLiteral("Exception: API Data Empty"),
                            m_categoriesFailure.failed() ? m_categoriesFailure : ApiFailure{ApiFailure::Unreadable});
        // Reached also after the timer has fired: the error is then withdrawn and the content
        // loads as usual.
        m_connectTimer.stop();
        setError(false);
        fetchContent([this, generation] {
            if (generation != m_initGeneration)
                return;
            emit initSucceeded();
        });
    };
    loadConfig(bothLoaded);
    loadCategories(bothLoaded);
}

void HomePageState::failInit(const QString &error, const ApiFailure &cause)
{
    qCWarning(lcHome).nospace().noquote() << QStringLiteral("Home Page Init Error: ") + error;
    // If the timer has already reported a timeout, its cause stands and only the log line is
    // added.
    if (!m_hasError) {
        m_connectTimer.stop();
        setErrorCause(cause);
        setLoading(false);
        setError(true);
    }
}

// This year, last year and the two before, then the decades back to the
// 1980s as the three-character prefixes the API client maps to their ranges,
// then everything before 2000 ("older", 1900-2000), last as the widest.
QJsonArray HomePageState::yearOptions() const
{
    // With the clock in 2025 the first four values are 2025, 2024, 2023 and 2022. The clock is
    // read on each call, so a later retry follows a change of year.
    const int year = m_clock().date().year();
    return {option(tr("今年"), QString::number(year)),
            option(tr("去年"), QString::number(year - 1)),
            option(QString::number(year - 2), QString::number(year - 2)),
            option(QString::number(year - 3), QString::number(year - 3)),
            option(tr("10年代"), QStringLiteral("201")),
            option(tr("00年代"), QStringLiteral("200")),
            option(tr("90年代"), QStringLiteral("199")),
            option(tr("80年代"), QStringLiteral("198")),
            option(tr("更早"), QStringLiteral("older"))};
}

void HomePageState::loadConfig(std::function<void()> done)
{
    // The config is optional: a bad answer is logged and the defaults stand, and done() runs all
    // the same, so the categories alone decide whether the start-up fails.
    const int generation = m_initGeneration;
    Api::getConfig(m_initLoads.current(), [this, generation, done = std::move(done)](const QJsonObject &envelope) {
        if (generation != m_initGeneration)
            return;
        const SiteConfig::Config config = SiteConfig::fromEnvelope(envelope);
        if (!config.typeError.isEmpty()) {
            qCWarning(lcHome).nospace().noquote() << QStringLiteral("Load Config Error: ") + config.typeError;
        } else if (envelope.value(QStringLiteral("data")).isObject()) {
            if (config.areas)
                m_filterOptions.insert(QStringLiteral("area"), *config.areas);
            // Laid over the present values key by key, so a key the answer leaves out keeps what
            // it had.
            for (auto it = config.site.begin(); it != config.site.end(); ++it)
                m_siteConfig.insert(it.key(), it.value());
            emit siteConfigChanged();
        }
        // Filled in whatever the config answered, so the year row needs only that the request has
        // ended.
        m_filterOptions.insert(QStringLiteral("year"), yearOptions());
        const QJsonValue area = m_filterOptions.value(QStringLiteral("area"));
        // The built-in areas step in when neither this answer nor an earlier try left a list with
        // entries. They are plain strings, unlike the name/value objects of year and order, hence
        // Form::Text in filterRowData().
        if (!area.isArray() || area.toArray().isEmpty())
            m_filterOptions.insert(QStringLiteral("area"),
                                   QJsonArray{QStringLiteral("大陆"), QStringLiteral("香港"), QStringLiteral("台湾"),
                                              QStringLiteral("美国"), QStringLiteral("韩国"), QStringLiteral("日本"),
                                              QStringLiteral("泰国"), QStringLiteral("英国"), QStringLiteral("法国"),
                                              QStringLiteral("德国")});
        emit filterOptionsChanged();
        done();
    });
}

void HomePageState::loadCategories(std::function<void()> done)
{
    const int generation = m_initGeneration;
    Api::getCategories(m_initLoads.current(),
                       [this, generation, done = std::move(done)](const QJsonArray &list, const ApiFailure &failure) {
        // An answer to an earlier try returns without done(), as that try's count no longer
        // matters.
        if (generation != m_initGeneration)
            return;
        // Kept for bothLoaded, which may run only later, once the config has answered too.
        m_categoriesFailure = failure;
        if (!list.isEmpty()) {
            // The full list is kept, sub-categories included: filterRowData() picks the sub-type
            // choices out of it.
            m_categories = list;
            emit categoriesChanged();
            QJsonArray sections{homeEntry()};
            for (const QJsonValue &value : list) {
                if (!value.isObject()) {
                    qCWarning(lcHome).nospace().noquote()
                        << QStringLiteral("Load Categories Error: TypeError: a category is not an object");
                    // One entry that is no object gives up the whole sidebar: it stays at Home
                    // alone, and bothLoaded then ends the start-up as failed.
                    return done();
                }
                QJsonObject category = value.toObject();
                if (!isTopLevel(category))
                    continue;
                // Replaces any icon the record brought along, so category entries carry a name
                // from iconFor().
                category.insert(kIcon, iconFor(JsonText::textForm(category.value(kTypeName))));
                sections.append(category);
            }
            // With these four and Home the sidebar has at least 5 entries, even if no category was
            // top-level, and so passes the test for 2 in bothLoaded.
            sections.append(sectionEntry(tr("搜索"), SearchSection, QStringLiteral("search")));
            sections.append(sectionEntry(tr("历史"), HistorySection, QStringLiteral("history")));
            sections.append(sectionEntry(tr("收藏"), FavouritesSection, QStringLiteral("favorite")));
            sections.append(sectionEntry(tr("关于"), AboutSection, QStringLiteral("info_outline")));
            setSections(sections);
        }
        done();
    });
}

// ---- section content -----------------------------------------------------

void HomePageState::fetchContent(std::function<void()> done, bool keepShown)
{
    // A load that is still running is superseded: its requests are dropped
    // (and aborted), and whoever waited for it is told it ended.
    delete m_contentScope;
    m_contentScope = nullptr;
    if (auto superseded = std::exchange(m_contentDone, {}))
        superseded();

    const qint64 id = sectionId(selectedSection());
    // These two sections fetch nothing. The running requests were ended above, so none of them can
    // fill the view after this return.
    if (id == AboutSection || id == SearchSection) {
        setContentFailed(false);
        setLoading(false);
        // The default argument is an empty std::function, and calling one throws
        // std::bad_function_call.
        if (done)
            done();
        return;
    }
    // Each load captures its own number; an answer that finds another one here belongs to a load
    // that has been replaced.
    const int generation = ++m_contentGeneration;
    m_contentScope = new QObject(this);
    // Stored only after the old callback was taken out and run, or the old one would be lost and
    // the new one run too early.
    m_contentDone = std::move(done);
    setLoading(true);
    setContentFailed(false);
    setErrorCause({});
    // A first page of new content starts empty; paging back keeps the cards
    // (and the focus on them) until the new page replaces them in place.
    if (m_currentPage == 1 && !keepShown) {
        // Emptiness is tested first because setVideoList() and setHomeRows() emit even when
        // nothing changes.
        if (!m_videoList.isEmpty())
            setVideoList({});
        // Nor has it pages yet: no page button leads anywhere until it has come.
        if (m_pageCount != 1) {
            m_pageCount = 1;
            emit pageCountChanged();
        }
        if (!m_homeRows.isEmpty())
            setHomeRows({});
    }
    auto finish = [this, generation](const ApiFailure &failure) {
        if (generation != m_contentGeneration)
            return;
        // A default ApiFailure stands for success, so the same lines set the error state or clear
        // it. The cause again precedes the flag.
        setErrorCause(failure);
        setContentFailed(failure.failed());
        setLoading(false);
        // The answers are parsed and dropped; what they took goes back.
        MemoryTrim::soon();
        // Emptied before the call, since the callback may start another load that stores its own.
        if (auto done = std::exchange(m_contentDone, {}))
            done();
    };
    // Home is put first wherever the sidebar is built, so the index decides here, not the id.
    if (m_selectedIndex != 0)
        fetchCategoryPage(generation, std::move(finish));
    else
        fetchHomeSection(generation, std::move(finish));
}

void HomePageState::retryContent()
{
    // Page and filters stay as they are. On page 1 the shown content is emptied first; on a later
    // page it stays until the answer comes.
    fetchContent();
}

void HomePageState::fetchCategoryPage(int generation, std::function<void(const ApiFailure &)> done)
{
    VideoListQuery query;
    // A chosen sub-type takes the section's place. It is held as text, while the section's id is
    // whatever JSON type the record has, so both go through toInteger() below.
    const QJsonValue category = m_selectedSubType ? QJsonValue(*m_selectedSubType) : selectedSection().value(kTypeId);
    const bool none = category.isUndefined() || category.isNull() || (category.isDouble() && category.toDouble() == 0);
    if (!none) {
        bool ok = false;
        const qint64 id = JsonText::toInteger(category, &ok);
        // An id that cannot be read leaves typeId at its default, as does the case of no category.
        if (ok)
            query.typeId = id;
    }
    query.page = m_currentPage;
    query.year = m_selectedYear;
    query.area = m_selectedArea;
    query.order = m_selectedOrder;

    Api::getVideoList(
        query, m_contentScope,
        [this, generation, done = std::move(done)](const QJsonObject &envelope, const ApiFailure &failure) {
        // done is the finish lambda of fetchContent(), which makes the same test and returns, so
        // the newer load's flags are left alone.
        if (generation != m_contentGeneration)
            return done({});
        // No answer at all (unreachable, refused, not JSON) is a failure; an
        // answer without titles is an empty page.
        if (failure.failed())
            return done(failure);
        if (envelope.isEmpty())
            return done({ApiFailure::Unreadable});
        // A page without a list is a page without titles; a list that is not
        // an array is no answer of the catalogue's.
        QString error;
        const std::optional<QJsonArray> list = listOf(envelope, &error);
        if (!list) {
            qCWarning(lcHome).nospace().noquote() << QStringLiteral("Home Page Fetch Content Error: ") + error;
            return done({ApiFailure::Unreadable});
        }
        setVideoList(*list);
        // A count that is missing, unreadable, below one or beyond what an int
        // holds reads as one page; the page shown is always one of them.
        bool ok = false;
        const qint64 count = JsonText::toInteger(envelope.value(QStringLiteral("pagecount")), &ok);
        // The conditional yields 1 for an unusable count, and qMax then lifts it to the current
        // page: on page 3 a pagecount of 0 gives 3, one of 8 gives 8. The upper limit is tested
        // before the cast to int.
        const int pageCount
            = qMax(m_currentPage, ok && count >= 1 && count <= std::numeric_limits<int>::max() ? int(count) : 1);
        if (pageCount != m_pageCount) {
            m_pageCount = pageCount;
            emit pageCountChanged();
        }
        // An empty page leaves the present hero in place. A first title that is no object is only
        // logged, since the list itself was read.
        if (!m_videoList.isEmpty()) {
            if (m_videoList.first().isObject())
                setHero(m_videoList.first().toObject());
            else
                qCWarning(lcHome).nospace().noquote()
                    << QStringLiteral("Home Page Fetch Content Error: TypeError: a title is not an object");
        }
        done({});
        });
}

// What one load of the home section has read so far: the rows, whether any
// part could be shown, and why the first part that failed did.
struct HomePageState::HomeLoad {
    QVector<QPair<QString, QJsonArray>> rows;
    bool loaded = false;
    ApiFailure firstFailure;

    // The titles of one part's answer, or std::nullopt when the part failed.
    std::optional<QJsonArray> titles(const QJsonObject &envelope, const ApiFailure &failure)
    {
        ApiFailure cause = failure;
        if (!cause.failed() && envelope.isEmpty())
            cause = {ApiFailure::Unreadable};
        std::optional<QJsonArray> list;
        if (!cause.failed()) {
            QString error;
            list = listOf(envelope, &error);
            if (!list) {
                qCWarning(lcHome).nospace().noquote() << QStringLiteral("Home Page Fetch Content Error: ") + error;
                cause = {ApiFailure::Unreadable};
            }
        }
        // Later failures are not kept, so the error view names the one that came first.
        if (cause.failed() && !firstFailure.failed())
            firstFailure = cause;
        // An empty array means answered without titles, std::nullopt means failed; callers show
        // neither, but only the second leaves a cause.
        return list;
    }
};

// The hero, "正在热播" and one row per category, one request after another.
// Each part stands on its own: one that fails is left out and the others
// still show; the section fails only when no part could be shown at all.
void HomePageState::fetchHomeSection(int generation, std::function<void(const ApiFailure &)> done)
{
    // Each callback of the chain holds a copy of this pointer, so the results outlive this method
    // and go when the last callback does.
    auto load = std::make_shared<HomeLoad>();

    VideoListQuery heroQuery;
    heroQuery.level = 9;
    heroQuery.num = 1;
    Api::getVideoList(heroQuery, m_contentScope,
                      [=, this](const QJsonObject &heroEnvelope, const ApiFailure &heroFailure) {
        if (generation != m_contentGeneration)
            return done({});
        if (const auto hero = load->titles(heroEnvelope, heroFailure); hero && !hero->isEmpty()) {
            if (hero->first().isObject()) {
                // Shown as soon as it is read, ahead of the rows, which wait for the whole walk.
                setHero(hero->first().toObject());
                load->loaded = true;
            } else {
                qCWarning(lcHome).nospace().noquote()
                    << QStringLiteral("Home Page Fetch Content Error: TypeError: a title is not an object");
            }
        }

        // Sent whether or not the hero could be read; starting it from the hero's answer keeps the
        // requests one at a time.
        VideoListQuery hotQuery;
        hotQuery.num = 12;
        Api::getVideoList(hotQuery, m_contentScope,
                          [=, this](const QJsonObject &hotEnvelope, const ApiFailure &hotFailure) {
            if (generation != m_contentGeneration)
                return done({});
            if (const auto hot = load->titles(hotEnvelope, hotFailure); hot && !hot->isEmpty()) {
                putRow(load->rows, tr("正在热播"), *hot);
                load->loaded = true;
                // The first hot title stands in when no hero is set, so a failed or empty hero
                // request need not leave the place blank.
                if (!hasHero() && hot->first().isObject())
                    setHero(hot->first().toObject());
            }
            // m_sections is passed by value, so a change of the sidebar during the walk cannot
            // shift the positions.
            fetchHomeRow(generation, m_sections, 0, load, done);
        });
    });
}

// One category row after another, never in parallel, walking the sections as
// they were when the walk began.
void HomePageState::fetchHomeRow(int generation, QJsonArray walk, int position, std::shared_ptr<HomeLoad> load,
                                 std::function<void(const ApiFailure &)> done)
{
    // Skips Home and the sidebar's own entries: for the ids 0, 5, 7, -2, -3, -4, -1 the walk stops
    // at positions 1 and 2 and then runs to the end.
    while (position < walk.size() && sectionId(walk.at(position).toObject()) < 1)
        ++position;
    if (position >= walk.size()) {
        // The rows reach the model in one piece, so a load abandoned halfway leaves none of its
        // own there.
        setHomeRows(load->rows);
        // When every part answered but none had titles, firstFailure is still the default, so the
        // section ends empty and not failed. One part shown is enough to hide the failures of the
        // others.
        return done(load->loaded ? ApiFailure{} : load->firstFailure);
    }
    const QJsonObject section = walk.at(position).toObject();
    VideoListQuery query;
    query.typeId = sectionId(section);
    query.num = 12;
    Api::getVideoList(query, m_contentScope, [=, this](const QJsonObject &envelope, const ApiFailure &failure) {
        if (generation != m_contentGeneration)
            return done({});
        if (const auto list = load->titles(envelope, failure); list && !list->isEmpty()) {
            // Two categories of the same name give the same title, so putRow() keeps one row with
            // the later one's titles.
            putRow(load->rows, tr("最新%1").arg(JsonText::textForm(section.value(kTypeName))), *list);
            load->loaded = true;
        }
        // Goes on after a failed or empty category too.
        fetchHomeRow(generation, walk, position + 1, load, done);
    });
}

// ---- actions of the views -------------------------------------------------

void HomePageState::selectSection(int index)
{
    // The section already shown: nothing to do, unless its content failed,
    // when choosing it again loads it afresh.
    if (index == m_selectedIndex && !m_contentFailed)
        return;
    m_selectedIndex = index;
    setCurrentPage(1);
    // Year, area and sub-type start over with the section, while the chosen order is carried
    // along.
    m_selectedYear.clear();
    m_selectedArea.clear();
    m_selectedSubType.reset();
    emit selectedIndexChanged();
    emit filtersChanged();
    fetchContent();
}

void HomePageState::applyFilter(const QString &kind, const QString &value)
{
    // The "全部" choice sends an empty value, which clears the sub-type so that the section's own id
    // is used again. An unknown kind returns below without touching page or content.
    if (kind == QLatin1String("subType"))
        m_selectedSubType = value.isEmpty() ? std::nullopt : std::optional<QString>(value);
    else if (kind == QLatin1String("year"))
        m_selectedYear = value;
    else if (kind == QLatin1String("area"))
        m_selectedArea = value;
    else if (kind == QLatin1String("order"))
        m_selectedOrder = value;
    else
        return;
    // Other filters give other pages, so the old position has no meaning and the load starts at
    // the first.
    setCurrentPage(1);
    emit filtersChanged();
    fetchContent();
}

void HomePageState::nextPage()
{
    // fetchContent() sets the page count to 1 when new content starts, so this also holds paging
    // back until its answer has come.
    if (m_currentPage >= m_pageCount)
        return;
    setCurrentPage(m_currentPage + 1);
    fetchContent();
}

void HomePageState::previousPage()
{
    if (m_currentPage <= 1)
        return;
    setCurrentPage(m_currentPage - 1);
    // keepShown matters for the step from page 2 to 1, which fetchContent() would otherwise treat
    // as new content and empty.
    fetchContent({}, true);
}

// ---- filter bar ----------------------------------------------------------

QVector<Rows::FilterRow> HomePageState::filterRowData() const
{
    QVector<Rows::FilterRow> rows;
    if (m_selectedIndex < 0 || m_selectedIndex >= m_sections.size())
        return rows;
    // Ids are compared as text, so that a section's id and a child's parent may differ in JSON
    // type.
    const QString sectionText = JsonText::textForm(selectedSection().value(kTypeId));

    const auto row = [](const QString &title, const QString &kind, const QString &current,
                        const QVector<Rows::FilterChoice> &options) {
        // Each row opens with "全部", whose empty value makes it the selected one as long as no
        // filter of that kind is set.
        QVector<Rows::FilterChoice> choices{filterChoice(tr("全部"), QString(), current)};
        choices.append(options);
        return Rows::FilterRow{.key = kind, .title = title, .kind = kind, .choices = choices};
    };
    const auto items = [](const QJsonArray &options, const QString &current, SiteConfig::Form form) {
        QVector<Rows::FilterChoice> result;
        for (const SiteConfig::Option &option : SiteConfig::options(options, form))
            result.append(filterChoice(option.label, option.value, current));
        return result;
    };

    QJsonArray subCategories;
    for (const QJsonValue &value : m_categories) {
        const QJsonObject category = value.toObject();
        const QJsonValue parent = category.value(kTypePid);
        const QString parentText = JsonText::textForm(parent);
        // Home's own id is 0, so without this test the comparison below would list the top-level
        // categories as Home's sub-categories.
        if (!JsonText::isPresent(parent) || parentText == QLatin1String("0") || parentText.isEmpty())
            continue;
        // The second half keeps out a category that names itself as its parent.
        if (parentText == sectionText && JsonText::textForm(category.value(kTypeId)) != sectionText)
            subCategories.append(category);
    }
    // An unset sub-type is passed as an empty text, which matches "全部".
    if (!subCategories.isEmpty())
        rows.append(row(tr("类型"), QStringLiteral("subType"), m_selectedSubType.value_or(QString()),
                        items(subCategories, m_selectedSubType.value_or(QString()), SiteConfig::Form::Category)));
    const QJsonArray years = m_filterOptions.value(QStringLiteral("year")).toArray();
    if (!years.isEmpty())
        rows.append(row(tr("年份"), QStringLiteral("year"), m_selectedYear,
                        items(years, m_selectedYear, SiteConfig::Form::NameValue)));
    const QJsonArray areas = m_filterOptions.value(QStringLiteral("area")).toArray();
    if (!areas.isEmpty())
        rows.append(row(tr("地区"), QStringLiteral("area"), m_selectedArea,
                        items(areas, m_selectedArea, SiteConfig::Form::Text)));
    rows.append(row(
        tr("排序"), QStringLiteral("order"), m_selectedOrder,
        items(m_filterOptions.value(QStringLiteral("order")).toArray(), m_selectedOrder, SiteConfig::Form::NameValue)));
    return rows;
}

void HomePageState::updateFilterRowModel()
{
    QVector<Rows::FilterRow> rows = filterRowData();
    for (Rows::FilterRow &row : rows) {
        // The kind is the key of both the row and its child list. The cast needs the children of
        // this model to be of the type the factory makes.
        auto *items = static_cast<RowListModel<Rows::FilterChoice> *>(
            m_filterRowModel->childFor(row.kind, [] { return new RowListModel<Rows::FilterChoice>; }));
        // The choices go into the child list before the rows are handed over, so a new row never
        // appears with its list still unfilled.
        items->setRows(row.choices);
        row.items = items;
    }
    m_filterRowModel->setRows(rows);
}
