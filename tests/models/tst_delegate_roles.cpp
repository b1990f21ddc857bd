#include "detail_page_state.h"
#include "favourites_page_state.h"
#include "history_page_state.h"
#include "home_page_state.h"
#include "list_rows.h"
#include "search_page_state.h"
#include "video_page_state.h"

#include <QDirIterator>
#include <QRegularExpression>
#include <QtTest>
#include <functional>
#include <memory>

// Every list view of the screens against the model that feeds it: each
// `required property` of its delegate (the delegate's own and those of the
// component it is made from) must be a role of that model, or the delegate
// cannot be created. Roles that no delegate of a model reads are reported.
// The QML is read from the source tree; the roles come from the screens'
// states (their properties, as QML reads them) or, for the child lists a row
// holds, from the row type.

namespace {

using RoleNames = QHash<int, QByteArray>;

// One object of a QML file: its type, the property it is bound to (delegate),
// its required properties, its model binding and its child objects.
struct QmlObject {
    QString type;
    QString binding;
    QStringList required;
    QString model;
    std::vector<std::unique_ptr<QmlObject>> children;
};

// The text without comments and with string contents blanked, so braces and
// keywords are only seen in code.
QString codeOf(const QString &text)
{
    QString code;
    code.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const QChar next = i + 1 < text.size() ? text.at(i + 1) : QChar();
        if (c == '/' && next == '/') {
            while (i < text.size() && text.at(i) != '\n')
                ++i;
            code.append('\n');
        } else if (c == '/' && next == '*') {
            // (The end mark spelt in two pieces, so that no tool reads a comment here.)
            const qsizetype end = text.indexOf(QLatin1String("*"
                                                             "/"),
                                               i + 2);
            i = end < 0 ? text.size() : end + 1;
            code.append(' ');
        } else if (c == '"' || c == '\'' || c == '`') {
            code.append(c);
            for (++i; i < text.size() && text.at(i) != c; ++i) {
                if (text.at(i) == '\\')
                    ++i;
                code.append(text.at(i) == '\n' ? '\n' : 'x');
            }
            code.append(c);
        } else {
            code.append(c);
        }
    }
    return code;
}

// Parses the object tree of one QML file: a block is an object when the
// statement before its brace is a type name ("Item", "delegate: FilterItem");
// other blocks (functions, handlers) are walked through for the objects in them.
std::unique_ptr<QmlObject> parseQml(const QString &text)
{
    static const QRegularExpression objectStart(R"(^(?:([a-z]\w*)\s*:\s*)?([A-Z][\w.]*)$)");
    static const QRegularExpression requiredLine(R"(^\s*required\s+property\s+[\w.<>]+\s+(\w+))",
                                                 QRegularExpression::MultilineOption);
    static const QRegularExpression modelLine(R"((?:^|[;\n{])\s*model\s*:\s*([^\n;]+))");

    const QString code = codeOf(text);
    auto root = std::make_unique<QmlObject>();
    root->type = "<file>";
    std::vector<QmlObject *> objects{root.get()}; // the object each open block belongs to
    std::vector<bool> isObject{true};
    std::vector<QString> bodies{QString()}; // each object's own text, without its children
    qsizetype statementStart = 0;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code.at(i);
        if (c == '{') {
            const QString statement = code.mid(statementStart, i - statementStart).trimmed();
            const QRegularExpressionMatch match = objectStart.match(statement);
            if (match.hasMatch()) {
                auto child = std::make_unique<QmlObject>();
                child->binding = match.captured(1);
                child->type = match.captured(2);
                QmlObject *raw = child.get();
                objects.back()->children.push_back(std::move(child));
                objects.push_back(raw);
                isObject.push_back(true);
                bodies.push_back(QString());
            } else {
                objects.push_back(objects.back());
                isObject.push_back(false);
                bodies.back().append(statement).append('\n');
            }
            statementStart = i + 1;
        } else if (c == '}') {
            bodies.back().append(code.mid(statementStart, i - statementStart)).append('\n');
            if (isObject.back() && objects.size() > 1) {
                QmlObject *object = objects.back();
                const QString body = bodies.back();
                for (auto it = requiredLine.globalMatch(body); it.hasNext();)
                    object->required.append(it.next().captured(1));
                const QRegularExpressionMatch model = modelLine.match(body);
                if (model.hasMatch())
                    object->model = model.captured(1).trimmed();
                bodies.pop_back();
            }
            if (objects.size() > 1) {
                objects.pop_back();
                isObject.pop_back();
            }
            statementStart = i + 1;
        } else if (c == '\n' || c == ';') {
            bodies.back().append(code.mid(statementStart, i + 1 - statementStart));
            statementStart = i + 1;
        }
    }
    return root;
}

QHash<QString, QString> qmlFiles()
{
    QHash<QString, QString> files; // type name -> path
    QDirIterator it(SOLVANTO_SOURCE_DIR, {"*.qml"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(QFileInfo(path).completeBaseName(), path);
    }
    return files;
}

QString readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The required properties of an object made from `type`: its own and, when
// the type is one of the app's QML files, those of that file's root object
// (and so on down to a type of Qt's).
QStringList requiredOf(const QmlObject &object, const QHash<QString, QString> &files, int depth = 0)
{
    QStringList names = object.required;
    if (depth < 8 && files.contains(object.type)) {
        const std::unique_ptr<QmlObject> file = parseQml(readFile(files.value(object.type)));
        if (!file->children.empty())
            names += requiredOf(*file->children.front(), files, depth + 1);
    }
    return names;
}

struct View {
    QString file;
    QString model;
    QStringList required;
};

void collectViews(const QmlObject &object, const QString &file, const QHash<QString, QString> &files,
                  QVector<View> &views)
{
    if (!object.model.isEmpty()) {
        const QmlObject *delegate = nullptr;
        for (const auto &child : object.children) {
            if (child->binding == "delegate")
                delegate = child.get();
        }
        if (!delegate) {
            for (const auto &child : object.children) {
                if (child->binding.isEmpty())
                    delegate = child.get();
            }
        }
        if (delegate)
            views.append({file, object.model, requiredOf(*delegate, files)});
    }
    for (const auto &child : object.children)
        collectViews(*child, file, files, views);
}

// A model given as a literal (an array, a count) feeds no roles.
bool isLiteralModel(const QString &model)
{
    static const QRegularExpression literal(R"(^(\[.*|\d+)$)");
    return literal.match(model).hasMatch();
}

RoleNames rolesOf(QObject &state, const char *property)
{
    auto *model = state.property(property).value<KeyedListModel *>();
    return model ? model->roleNames() : RoleNames();
}

struct Feed {
    QString file; // the QML file's name
    QString model; // the view's model binding, as written
    QString feeds; // what feeds it, for the report
    std::function<RoleNames()> roles;
};

template<typename State> std::function<RoleNames()> stateRoles(const char *property)
{
    return [property] {
        State state;
        return rolesOf(state, property);
    };
}

template<typename Row> std::function<RoleNames()> rowRoles()
{
    return [] { return RowListModel<Row>::names(); };
}

} // namespace

class TestDelegateRoles : public QObject {
    Q_OBJECT

private slots:
    void delegatesReadRolesTheirModelHas()
    {
        const QVector<Feed> feeds{
            {"Sidebar.qml", "sidebar.homeState.sections", "HomePageState.sections",
             stateRoles<HomePageState>("sections")},
            {"CategoryColumn.qml", "homeState.videos", "HomePageState.videos", stateRoles<HomePageState>("videos")},
            {"HomeColumn.qml", "homeState.homeRows", "HomePageState.homeRows", stateRoles<HomePageState>("homeRows")},
            {"HomeRow.qml", "row.titles", "HomeRow.titles", rowRoles<Rows::TitleEntry>()},
            {"FilterBar.qml", "bar.homeState.filterRows", "HomePageState.filterRows",
             stateRoles<HomePageState>("filterRows")},
            {"FilterRow.qml", "filterRow.items", "FilterRow.items", rowRoles<Rows::FilterChoice>()},
            {"SearchResultArea.qml", "area.searchState.results", "SearchPageState.results",
             stateRoles<SearchPageState>("results")},
            {"SearchSidePanel.qml", "panel.searchState.history", "SearchPageState.history",
             stateRoles<SearchPageState>("history")},
            {"HistoryPage.qml", "pageState.tiles", "HistoryPageState.tiles", stateRoles<HistoryPageState>("tiles")},
            {"ContinueRow.qml", "history.tiles", "HistoryPageState.tiles", stateRoles<HistoryPageState>("tiles")},
            {"FavouritesPage.qml", "pageState.tiles", "FavouritesPageState.tiles",
             stateRoles<FavouritesPageState>("tiles")},
            {"SourceTabs.qml", "tabs.detailState.sources", "DetailPageState.sources",
             stateRoles<DetailPageState>("sources")},
            {"EpisodeGrid.qml", "grid.detailState.episodes", "DetailPageState.episodes",
             stateRoles<DetailPageState>("episodes")},
            {"SidePanel.qml", "panel.pageState.sources", "VideoPageState.sources",
             stateRoles<VideoPageState>("sources")},
            {"SidePanel.qml", "panel.pageState.episodes", "VideoPageState.episodes",
             stateRoles<VideoPageState>("episodes")},
            {"OptionList.qml", "list.options.choices", "PlayerOptions.choices", rowRoles<OptionChoice>()},
        };
        // The children a row holds are the lists the table names by row type.
        QCOMPARE(rowRoles<Rows::HomeRow>()().value(Rows::HomeRow::Titles), QByteArray("titles"));
        QCOMPARE(rowRoles<Rows::FilterRow>()().value(Rows::FilterRow::Items), QByteArray("items"));

        const QHash<QString, QString> files = qmlFiles();
        QVERIFY2(files.size() > 20, qPrintable(SOLVANTO_SOURCE_DIR));
        QVector<View> views;
        for (auto it = files.cbegin(); it != files.cend(); ++it)
            collectViews(*parseQml(readFile(it.value())), QFileInfo(it.value()).fileName(), files, views);

        QHash<QString, QSet<QByteArray>> read; // feeds -> roles some delegate reads
        QHash<QString, RoleNames> provided; // feeds -> its roles
        QSet<int> matched;
        QStringList failures;
        for (const View &view : std::as_const(views)) {
            if (isLiteralModel(view.model))
                continue;
            int found = -1;
            for (int i = 0; i < feeds.size(); ++i) {
                if (feeds[i].file == view.file && feeds[i].model == view.model)
                    found = i;
            }
            if (found < 0) {
                failures << QString("%1: the view of %2 is not in this test's table").arg(view.file, view.model);
                continue;
            }
            matched.insert(found);
            const Feed &feed = feeds[found];
            if (!provided.contains(feed.feeds))
                provided.insert(feed.feeds, feed.roles());
            const RoleNames roles = provided.value(feed.feeds);
            if (roles.isEmpty())
                failures << QString("%1: %2 has no roles").arg(view.file, feed.feeds);
            for (const QString &name : view.required) {
                // Given by the view itself, not by the model.
                if (name == "index" || name == "model")
                    continue;
                if (!roles.values().contains(name.toUtf8()))
                    failures << QString("%1: the delegate of %2 requires %3, which %4 does not have")
                                    .arg(view.file, view.model, name, feed.feeds);
                read[feed.feeds].insert(name.toUtf8());
            }
        }
        for (int i = 0; i < feeds.size(); ++i) {
            if (!matched.contains(i))
                failures << QString("%1: no view of %2 found").arg(feeds[i].file, feeds[i].model);
        }
        for (auto it = provided.cbegin(); it != provided.cend(); ++it) {
            QStringList unread;
            for (const QByteArray &role : it.value())
                if (!read.value(it.key()).contains(role))
                    unread << QString::fromUtf8(role);
            if (!unread.isEmpty()) {
                unread.sort();
                qInfo("%s: no delegate reads %s", qPrintable(it.key()), qPrintable(unread.join(", ")));
            }
        }
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join('\n')));
    }

    // The check itself: a delegate that asks for a role its model lacks is
    // found, in the delegate's own body and in the component it is made from.
    void parserFindsTheRequiredProperties()
    {
        const QString text = QStringLiteral("    import QtQuick\n"
                                            "    // model: notThis\n"
                                            "    Item {\n"
                                            "        id: root\n"
                                            "        function f() { if (root) { return \"{\" } }\n"
                                            "        ListView {\n"
                                            "            model: root.state.items   // the list\n"
                                            "            delegate: Item {\n"
                                            "                required property string label\n"
                                            "                required property int index\n"
                                            "                Text { text: \"required property string fake\" }\n"
                                            "            }\n"
                                            "        }\n"
                                            "        Repeater {\n"
                                            "            model: [1, 2]\n"
                                            "            Rectangle { required property real modelData }\n"
                                            "        }\n"
                                            "    }\n");
        QVector<View> views;
        collectViews(*parseQml(text), "Test.qml", {}, views);
        QCOMPARE(views.size(), 2);
        QCOMPARE(views[0].model, QString("root.state.items"));
        QCOMPARE(views[0].required, QStringList({"label", "index"}));
        QCOMPARE(views[1].model, QString("[1, 2]"));
        QVERIFY(isLiteralModel(views[1].model));
        QCOMPARE(views[1].required, QStringList{"modelData"});
    }
};

QTEST_MAIN(TestDelegateRoles)
#include "tst_delegate_roles.moc"
