// Tiles and arrow-key navigation in a real Qt Quick window (offscreen).
#include "item_search.h"
#include "app/qml_modules.h"

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

namespace {

// A sidebar column (with a hidden and a transparent tile at its end), a grid
// that scrolls vertically and a row of cards that runs past its view and
// builds them only as they come into view. `taps` counts activations per
// tile; `unhandled` lists the keys that reached the root unconsumed.
const char *kScene = R"(
import QtQuick
import Solvanto.Widgets

Window {
    width: 1000
    height: 620
    visible: true

    Item {
        id: root
        objectName: "root"
        anchors.fill: parent
        focus: true

        property var taps: ({})
        property int unhandledCount: 0
        function tap(name) { taps[name] = (taps[name] || 0) + 1 }
        function tapsOf(name) { return taps[name] || 0 }

        Keys.onPressed: event => {
            if (navigator.move(event.key))
                event.accepted = true
            else
                ++unhandledCount
        }

        SpatialNavigator { id: navigator; scope: screen }

        component Tile: TVFocusable {
            focusScale: 1.1
            onTapped: root.tap(objectName)
            Rectangle { anchors.fill: parent; color: "#404040" }
        }

        Item {
            id: screen
            anchors.fill: parent

            Column {
                x: 20; y: 20; spacing: 20
                Repeater {
                    model: 3
                    Tile { objectName: "side" + index; width: 140; height: 60 }
                }
                Tile { objectName: "hidden"; width: 140; height: 60; visible: false }
                Tile { objectName: "faded"; width: 140; height: 60; opacity: 0 }
            }

            GridView {
                objectName: "grid"
                x: 200; y: 20; width: 780; height: 400
                cellWidth: 260; cellHeight: 200
                cacheBuffer: 200
                keyNavigationEnabled: false
                clip: true
                model: 30
                delegate: Item {
                    width: 260; height: 200
                    Tile { objectName: "card" + index; anchors.fill: parent; anchors.margins: 15 }
                }
            }

            ListView {
                objectName: "row"
                x: 200; y: 450; width: 780; height: 160
                orientation: ListView.Horizontal
                spacing: 20
                cacheBuffer: 0
                keyNavigationEnabled: false
                model: 12
                delegate: Tile { objectName: "row" + index; width: 200; height: 140; y: 10 }
            }
        }
    }
}
)";

// The same tiles on a navigation stack: a second screen is pushed and closed.
const char *kStackScene = R"(
import QtQuick
import QtQuick.Controls
import Solvanto.Widgets

Window {
    width: 800
    height: 400
    visible: true

    StackView {
        id: stack
        objectName: "stack"
        anchors.fill: parent
        focus: true

        property var taps: ({})
        function tap(name) { taps[name] = (taps[name] || 0) + 1 }
        function tapsOf(name) { return taps[name] || 0 }
        function open() { stack.push(second, {}, StackView.Immediate) }
        function close() { stack.pop(StackView.Immediate) }

        SpatialNavigator { id: navigator; scope: stack.currentItem }
        Keys.onPressed: event => { if (navigator.move(event.key)) event.accepted = true }

        component Tile: TVFocusable {
            width: 150; height: 80
            focusScale: 1.1
            onTapped: stack.tap(objectName)
        }

        initialItem: Item {
            Row {
                x: 20; y: 20; spacing: 20
                Tile { objectName: "a0" }
                Tile { objectName: "a1" }
                Tile { objectName: "a2" }
            }
        }

        Component {
            id: second
            Item {
                Row {
                    x: 20; y: 200; spacing: 20
                    Tile { objectName: "b0" }
                    Tile { objectName: "b1" }
                }
            }
        }
    }
}
)";

// A sidebar entry beside two rows of cards that run past their views and keep the
// cards around them built: cards scrolled out of sight still exist.
const char *kShelvesScene = R"(
import QtQuick
import Solvanto.Widgets

Window {
    width: 1000
    height: 420
    visible: true

    Item {
        anchors.fill: parent
        focus: true
        Keys.onPressed: event => { if (navigator.move(event.key)) event.accepted = true }

        SpatialNavigator { id: navigator; scope: screen }

        component Tile: TVFocusable { focusScale: 1.1; width: 200; height: 140 }
        component Shelf: ListView {
            x: 200; width: 780; height: 160
            orientation: ListView.Horizontal
            spacing: 20
            cacheBuffer: 2000
            keyNavigationEnabled: false
            clip: true
            model: 12
        }

        Item {
            id: screen
            anchors.fill: parent

            TVFocusable { objectName: "side0"; x: 20; y: 20; width: 140; height: 60 }
            Shelf {
                objectName: "upper"
                y: 20
                delegate: Tile { objectName: "upper" + index; y: 10 }
            }
            Shelf {
                objectName: "lower"
                y: 220
                delegate: Tile { objectName: "lower" + index; y: 10 }
            }
        }
    }
}
)";

// One raw key event for the activation test. Steps are listed singly so that a row can leave out
// the release, or send a repeat without a first press.
struct KeyStep {
    QEvent::Type type;
    int key;
    Qt::KeyboardModifiers modifiers;
    bool autoRepeat;
};

} // namespace

// Makes the list usable as a test data column; it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(QList<KeyStep>)

class TestTvFocus : public QObject {
    Q_OBJECT

private:
    // The engine owns the window it loads: deleting it deletes the window, so m_window is borrowed
    // and valid only as long as this engine lives.
    QQmlApplicationEngine *m_engine = nullptr;
    QQuickWindow *m_window = nullptr;

    // Loads a scene and waits until its window is active; the window, or null when the QML gives
    // no window or it does not become active. Tests wrap the call in QVERIFY, since the helpers
    // below use m_window without a check.
    QQuickWindow *load(const char *qml)
    {
        delete m_engine;
        m_engine = new QQmlApplicationEngine;
        // Has to come before loadData(), which resolves the scene's imports while loading.
        m_engine->addImportPath(QStringLiteral("qrc:/"));
        m_engine->loadData(qml);
        if (m_engine->rootObjects().isEmpty())
            return nullptr;
        m_window = qobject_cast<QQuickWindow *>(m_engine->rootObjects().constFirst());
        if (!m_window)
            return nullptr;
        m_window->requestActivate();
        // Activation arrives asynchronously, and the tests read the active focus and send keys
        // right after loading.
        if (!QTest::qWaitForWindowActive(m_window))
            return nullptr;
        return m_window;
    }

    // Searches the live item tree anew at each call, and gives null for a name not found. Views
    // build and destroy their delegates while scrolling, so look a card up again after a move
    // instead of keeping its pointer.
    QQuickItem *item(const QString &name) const { return findItem(m_window->contentItem(), name); }

    // Empty when no item has the focus, but also when the focused item has no objectName.
    QString focusedName() const
    {
        QQuickItem *focused = m_window->activeFocusItem();
        return focused ? focused->objectName() : QString();
    }

    // Reads a tile's activation count through the scene's own tapsOf(); `root` is the objectName
    // of the item that has this function, "root" or "stack". A tile never activated counts 0.
    int taps(const char *root, const QString &name) const
    {
        QVariant count;
        // An untyped QML function takes and returns QVariant, so both the argument and the result
        // have to be passed as one.
        QMetaObject::invokeMethod(item(QLatin1String(root)), "tapsOf", Q_RETURN_ARG(QVariant, count),
                                  Q_ARG(QVariant, name));
        return count.toInt();
    }

    // Delivers a single event at once, before returning. QTest::keyClick would always send a press
    // with its release and could not mark a press as a repeat.
    void sendKey(QEvent::Type type, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, bool autoRepeat = false)
    {
        QKeyEvent event(type, key, modifiers, QString(), autoRepeat);
        QCoreApplication::sendEvent(m_window, &event);
    }

    // Whether `tile` lies wholly inside the visible part of `view`.
    static bool fullyInView(QQuickItem *tile, QQuickItem *view)
    {
        // Mapping into the view's coordinates takes in the scroll position and any scale on the
        // tile, so a tile grown past the view's edge fails. Half a pixel is allowed for rounding.
        const QRectF r = view->mapRectFromItem(tile, QRectF(0, 0, tile->width(), tile->height()));
        return r.left() >= -0.5 && r.top() >= -0.5 && r.right() <= view->width() + 0.5
               && r.bottom() <= view->height() + 0.5;
    }

private slots:
    // QtTest calls this after each test function and each data row, also after a failed one.
    // Clearing the pointers matters because load() deletes whatever m_engine still points to.
    void cleanup()
    {
        delete m_engine;
        m_engine = nullptr;
        m_window = nullptr;
    }

    void nothingFocusedWhenOpened()
    {
        QVERIFY(load(kScene));
        QQuickItem *focused = m_window->activeFocusItem();
        // Some item does have the focus: the scene's root asks for it, so the first arrow key has
        // a receiver. It has no tvFocusable property, which reads as false below.
        QVERIFY(focused);
        QVERIFY(!focused->property("tvFocusable").toBool());
        QCOMPARE(item("side0")->property("isFocused").toBool(), false);
    }

    void arrowMovesFocus_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("expected");

        // An empty start leaves the scene as loaded, with no tile focused.
        QTest::newRow("no focus: the top-left tile") << "" << int(Qt::Key_Down) << "side0";
        QTest::newRow("sidebar down") << "side0" << int(Qt::Key_Down) << "side1";
        // The Column gives an invisible tile no place, so "faded" follows side2 directly, at y =
        // 260. Opacity 0 alone neither removes a tile from the layout nor from navigation.
        QTest::newRow("hidden tile skipped, transparent one taken") << "side2" << int(Qt::Key_Down) << "faded";
        QTest::newRow("sidebar into grid") << "side0" << int(Qt::Key_Right) << "card0";
        // card0 covers y 35 to 205 with its middle at 120; side1's middle is at 130 and side0's at
        // 50. So Left does not undo the Right from side0.
        QTest::newRow("grid back to the entry level with the card") << "card0" << int(Qt::Key_Left) << "side1";
        QTest::newRow("grid right") << "card0" << int(Qt::Key_Right) << "card1";
        QTest::newRow("grid down") << "card1" << int(Qt::Key_Down) << "card4";
        QTest::newRow("grid up") << "card4" << int(Qt::Key_Up) << "card1";
        QTest::newRow("last column right: stays") << "card2" << int(Qt::Key_Right) << "card2";
        // row0 starts at y = 460 and the sidebar ends at 320, so nothing is level with it and the
        // lowest entry is the nearest.
        QTest::newRow("row left back into the sidebar") << "row0" << int(Qt::Key_Left) << "faded";
    }

    void arrowMovesFocus()
    {
        QFETCH(QString, start);
        QFETCH(int, key);
        QFETCH(QString, expected);
        QVERIFY(load(kScene));
        if (!start.isEmpty()) {
            item(start)->forceActiveFocus();
            // Makes sure the start tile really took the focus, so that a failure further down is
            // the navigation's.
            QCOMPARE(focusedName(), start);
        }
        QTest::keyClick(m_window, Qt::Key(key));
        QCOMPARE(focusedName(), expected);
        QVERIFY(item(expected)->property("isFocused").toBool());
    }

    // The grid shows two rows of 200 px in its 400 px, so from the third row on every step down
    // has to scroll.
    void movingDownScrollsGrid()
    {
        QVERIFY(load(kScene));
        QQuickItem *grid = item("grid");
        item("card1")->forceActiveFocus();
        // Thirty cards in three columns make ten rows. The middle card of row r is card 3r + 1:
        // card4 in row 1, card28 in row 9.
        for (int row = 1; row < 10; ++row) {
            QTest::keyClick(m_window, Qt::Key_Down);
            const QString expected = QStringLiteral("card%1").arg(row * 3 + 1);
            QCOMPARE(focusedName(), expected);
            // Checked without waiting: the card has to be in view as soon as the key press has
            // been handled.
            QVERIFY2(fullyInView(item(expected), grid), qPrintable(expected));
        }
        QVERIFY(grid->property("contentY").toReal() > 0);
        // And back up to the first row.
        for (int row = 8; row >= 0; --row)
            QTest::keyClick(m_window, Qt::Key_Up);
        QCOMPARE(focusedName(), QStringLiteral("card1"));
        QVERIFY(fullyInView(item("card1"), grid));
    }

    // Cards are 220 px apart in a view of 780 px, so at first row4, starting at 880, lies outside
    // and is not built. The move has to make the list build it before the focus can go there.
    void movingRightBuildsAndShowsNextCard()
    {
        QVERIFY(load(kScene));
        QQuickItem *row = item("row");
        item("row0")->forceActiveFocus();
        bool nextWasMissing = false;
        for (int i = 1; i < 12; ++i) {
            const QString expected = QStringLiteral("row%1").arg(i);
            // Without a cache buffer the list has not built the next card yet.
            nextWasMissing = nextWasMissing || !item(expected);
            QTest::keyClick(m_window, Qt::Key_Right);
            QCOMPARE(focusedName(), expected);
            QVERIFY2(fullyInView(item(expected), row), qPrintable(expected));
        }
        // Guards the scene itself: had every card been built beforehand, the loop would pass
        // without testing the building.
        QVERIFY(nextWasMissing);
        // At the end of the row there is nothing further: the focus stays.
        const qreal contentX = row->property("contentX").toReal();
        // One more Right at the last card must neither move the focus nor scroll the row.
        QTest::keyClick(m_window, Qt::Key_Right);
        QCOMPARE(focusedName(), QStringLiteral("row11"));
        QCOMPARE(row->property("contentX").toReal(), contentX);
    }

    // Cards a row has scrolled out of sight are reached only along that row:
    // from the sidebar or another row the arrows go to what can be seen.
    void cardsScrolledAwayAreReachedOnlyAlongTheirRow_data()
    {
        QTest::addColumn<QString>("scrolled");
        QTest::addColumn<QString>("start");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("expected");
        // clang-format off
        QTest::newRow("end of a row: Right stays") << "upper" << "upper11" << int(Qt::Key_Right) << "upper11";
        // With the upper row at its end, its first cards are still built and lie left of the
        // sidebar in window coordinates, at the height of side0. By position alone they would be
        // candidates for Left.
        QTest::newRow("sidebar: Left stays") << "upper" << "side0" << int(Qt::Key_Left) << "side0";
        // clang-format on
        // The list keeps its first card built far off to the left; the card
        // before has to be built first.
        // clang-format off
        QTest::newRow("along the row: Left to the card before") << "upper" << "upper8" << int(Qt::Key_Left) << "upper7";
        // clang-format on
    }

    // Sets up cards that exist but cannot be seen, on both sides: the upper row's first ones to
    // the left, the lower row's later ones to the right. lower5 starts at x = 1300, past the
    // shelf's edge at 980, and must not attract Right from upper11.
    void cardsScrolledAwayAreReachedOnlyAlongTheirRow()
    {
        QFETCH(QString, scrolled);
        QFETCH(QString, start);
        QFETCH(int, key);
        QFETCH(QString, expected);
        QVERIFY(load(kShelvesScene));
        // The row scrolled to its end, its first cards out of sight to the left.
        QQuickItem *row = item(scrolled);
        QMetaObject::invokeMethod(row, "positionViewAtEnd");
        // Twelve cards take 2620 px, so the end is reached at contentX 1840 and the first card
        // lies at x = -1640 in the window. It has to be built still, or the case would prove
        // nothing; testing for it first also keeps a null out of fullyInView().
        QTRY_VERIFY(item(scrolled + "0") && !fullyInView(item(scrolled + "0"), row));
        // The row below has built cards past its right edge.
        QTRY_VERIFY(item("lower5"));
        item(start)->forceActiveFocus();
        QTest::keyClick(m_window, Qt::Key(key));
        QCOMPARE(focusedName(), expected);
        // A delegate's parent is the list's content item, and that one's parent the list. For
        // side0 the same two steps end at a plain Item, so the view check is skipped.
        QQuickItem *view = item(expected)->parentItem()->parentItem();
        if (view->inherits("QQuickListView"))
            QVERIFY2(fullyInView(item(expected), view), qPrintable(expected));
    }

    void activation_data()
    {
        // The rows pair a tile's activation with what is left over for the root: a key may
        // activate the tile and still have later events passed on.
        QTest::addColumn<QList<KeyStep>>("steps");
        QTest::addColumn<int>("expectedTaps");
        QTest::addColumn<bool>("reachesRoot");

        const auto press = [](int key, Qt::KeyboardModifiers m = Qt::NoModifier) {
            return KeyStep{QEvent::KeyPress, key, m, false};
        };
        const auto release = [](int key) { return KeyStep{QEvent::KeyRelease, key, Qt::NoModifier, false}; };
        // A repeat is a press with the autoRepeat flag, as a held key sends it.
        const auto repeat = [](int key) { return KeyStep{QEvent::KeyPress, key, Qt::NoModifier, true}; };

        QTest::newRow("Return") << QList<KeyStep>{press(Qt::Key_Return), release(Qt::Key_Return)} << 1 << false;
        QTest::newRow("keypad Enter") << QList<KeyStep>{press(Qt::Key_Enter, Qt::KeypadModifier)} << 1 << false;
        QTest::newRow("Select") << QList<KeyStep>{press(Qt::Key_Select)} << 1 << false;
        // The first press activates and is consumed; the repeats activate nothing and pass on to
        // the root, hence one tap and true.
        QTest::newRow("held Return: once") << QList<KeyStep>{press(Qt::Key_Return), repeat(Qt::Key_Return),
                                                             repeat(Qt::Key_Return), release(Qt::Key_Return)}
                                           << 1 << true;
        QTest::newRow("repeat alone") << QList<KeyStep>{repeat(Qt::Key_Return)} << 0 << true;
        // The root counts presses only, so a lone release leaves no trace in either number.
        QTest::newRow("release alone") << QList<KeyStep>{release(Qt::Key_Return)} << 0 << false;
        QTest::newRow("space") << QList<KeyStep>{press(Qt::Key_Space)} << 0 << true;
        QTest::newRow("a letter") << QList<KeyStep>{press(Qt::Key_A)} << 0 << true;
    }

    void activation()
    {
        QFETCH(QList<KeyStep>, steps);
        QFETCH(int, expectedTaps);
        QFETCH(bool, reachesRoot);
        QVERIFY(load(kScene));
        // card4 is in the middle column of the second row, with neighbours on all sides, so a key
        // wrongly taken for a move would change the focus.
        item("card4")->forceActiveFocus();
        for (const KeyStep &step : steps)
            sendKey(step.type, step.key, step.modifiers, step.autoRepeat);
        QCOMPARE(taps("root", "card4"), expectedTaps);
        QCOMPARE(focusedName(), QStringLiteral("card4"));
        // Key presses the tile does not take go on to the screen.
        QCOMPARE(item("root")->property("unhandledCount").toInt() > 0, reachesRoot);
    }

    void clickActivatesWithoutMovingFocus()
    {
        QVERIFY(load(kScene));
        item("side0")->forceActiveFocus();
        QQuickItem *card = item("card4");
        // Mouse events take window coordinates. card4 covers 475 to 705 by 235 to 405, so the
        // click goes to (590, 320).
        const QPoint centre = card->mapToScene(QPointF(card->width() / 2, card->height() / 2)).toPoint();
        QTest::mouseClick(m_window, Qt::LeftButton, Qt::NoModifier, centre);
        QCOMPARE(taps("root", "card4"), 1);
        QCOMPARE(focusedName(), QStringLiteral("side0"));
    }

    void viewThatTakesArrowsIsReported()
    {
        // The row of cards without keyNavigationEnabled: false.
        QByteArray scene(kScene);
        // The search text has to match kScene to the space, line break and indentation included.
        // The grid's "cacheBuffer: 200" does not match, so only the row changes.
        scene.replace("cacheBuffer: 0\n                keyNavigationEnabled: false", "cacheBuffer: 0");
        // A replace that finds nothing leaves the scene as it was; this reports a changed kScene
        // here and not as a missing warning later.
        QVERIFY(scene != QByteArray(kScene));
        QVERIFY(load(scene.constData()));
        const QRegularExpression warning(QStringLiteral("ListView \"row\" handles the arrow keys itself"));
        // Also an expectation: the test fails if the message does not come.
        QTest::ignoreMessage(QtWarningMsg, warning);
        QTest::keyClick(m_window, Qt::Key_Down);
        // From here on the same warning fails the test, so the second key press proves that the
        // view is reported once, not at each key.
        QTest::failOnWarning(warning);
        QTest::keyClick(m_window, Qt::Key_Down);
    }

    // The stack's scope follows its current item, so this walks through focus on the first screen,
    // on the one pushed over it, and back again.
    void focusReturnsAfterPushedScreenCloses()
    {
        QVERIFY(load(kStackScene));
        QQuickItem *stack = item("stack");
        // With nothing focused the first Right only enters the screen, at a0; the second one moves
        // on to a1.
        QTest::keyClick(m_window, Qt::Key_Right);
        QTest::keyClick(m_window, Qt::Key_Right);
        QCOMPARE(focusedName(), QStringLiteral("a1"));

        QMetaObject::invokeMethod(stack, "open");
        QCoreApplication::processEvents();
        // Nothing of the screen underneath answers OK any more.
        QVERIFY(!item("a1")->property("isFocused").toBool());
        // a1 had the focus before the push, so an OK that still reached it would show in its
        // count.
        QTest::keyClick(m_window, Qt::Key_Return);
        QCOMPARE(taps("stack", "a1"), 0);
        // The arrows work on the top screen only.
        QTest::keyClick(m_window, Qt::Key_Right);
        QCOMPARE(focusedName(), QStringLiteral("b0"));
        // By coordinates a0 lies straight above b0, at y = 20 against 200, but on the covered
        // screen; Up must not find it.
        QTest::keyClick(m_window, Qt::Key_Up);
        QCOMPARE(focusedName(), QStringLiteral("b0"));

        QMetaObject::invokeMethod(stack, "close");
        QCoreApplication::processEvents();
        // No key is pressed before this: closing the screen alone has to bring the focus back to
        // the tile it left, not to the first one.
        QCOMPARE(focusedName(), QStringLiteral("a1"));
        // The scope has to have followed as well, or the arrows would still search the closed
        // screen.
        QTest::keyClick(m_window, Qt::Key_Right);
        QCOMPARE(focusedName(), QStringLiteral("a2"));
    }
};

// Unlike a test of plain rectangles, real windows and key events need the application object this
// creates.
QTEST_MAIN(TestTvFocus)
#include "tst_tv_focus.moc"
