/*
 * Checks the geometry behind arrow-key navigation on plain rectangles, without a window or any
 * item. Small named layouts are turned into a candidate list, and the index the search answers is
 * turned back into a name, so the data rows read as moves from one tile to another. Further tests
 * ask directly for the tile nearest a corner and for the distance a view has to scroll. No state
 * is carried from one test to the next.
 */
#include "spatial_search.h"

#include <QMap>
#include <QtTest>

using spatial::Direction;

// Lets a Direction be a column of test data; it has to stand at global scope, outside the unnamed
// namespace below.
Q_DECLARE_METATYPE(Direction)

namespace {

using Layout = QMap<QString, QRectF>;

// A sidebar of four entries to the left of a grid of three columns.
Layout sidebarAndGrid()
{
    Layout l;
    for (int i = 0; i < 4; ++i)
        l.insert(QStringLiteral("side%1").arg(i), QRectF(0, 100 + i * 70, 160, 60));
    for (int row = 0; row < 2; ++row) {
        for (int col = 0; col < 3; ++col)
            l.insert(QStringLiteral("card%1%2").arg(row).arg(col), QRectF(200 + col * 220, 100 + row * 320, 200, 300));
    }
    return l;
}

// Three tiles above two wider ones, so the columns do not line up.
Layout unevenRows()
{
    Layout l;
    for (int i = 0; i < 3; ++i)
        l.insert(QStringLiteral("top%1").arg(i), QRectF(i * 320, 0, 300, 100));
    l.insert(QStringLiteral("wide0"), QRectF(0, 120, 460, 100));
    l.insert(QStringLiteral("wide1"), QRectF(480, 120, 460, 100));
    return l;
}

// A button above a row of ten cards that runs far past a 1920 px screen.
Layout longRow()
{
    Layout l;
    l.insert(QStringLiteral("button"), QRectF(100, 100, 200, 60));
    // Card i starts at x = 1300 + 220 * i, so card8 is at 3060 and even card0 shares no column
    // with the button, which ends at 300.
    for (int i = 0; i < 10; ++i)
        l.insert(QStringLiteral("card%1").arg(i), QRectF(100 + i * 220 + 1200, 500, 200, 300));
    return l;
}

// Tiles that overlap their neighbour by a little, or by too much to lie beyond it.
Layout overlaps()
{
    Layout l;
    l.insert(QStringLiteral("from"), QRectF(0, 0, 100, 100));
    // Starts 3 px before the right edge of "from", while "deep" starts 10 px before its bottom
    // edge; the search's tolerance has to lie between the two.
    l.insert(QStringLiteral("slight"), QRectF(97, 0, 100, 100));
    l.insert(QStringLiteral("deep"), QRectF(0, 90, 100, 100));
    return l;
}

// Two rows of filter chips, the second one short, over a grid of wide cards.
Layout chipsOverGrid()
{
    Layout l;
    for (int i = 0; i < 8; ++i)
        l.insert(QStringLiteral("area%1").arg(i), QRectF(100 + i * 90, 100, 80, 30));
    for (int i = 0; i < 3; ++i)
        l.insert(QStringLiteral("order%1").arg(i), QRectF(100 + i * 90, 140, 80, 30));
    for (int i = 0; i < 4; ++i)
        l.insert(QStringLiteral("card%1").arg(i), QRectF(100 + i * 240, 220, 220, 380));
    return l;
}

// Name of the tile the search picks from `from`, or an empty string for none. QMap iterates by
// key, so candidates are passed in alphabetical order, not in the order they were inserted or lie
// on screen.
QString next(const Layout &layout, const QString &from, Direction d)
{
    QList<QRectF> rects;
    QStringList names;
    for (auto it = layout.cbegin(); it != layout.cend(); ++it) {
        // The start tile is left out, so names and rects stay in step and an index into one fits
        // the other.
        if (it.key() == from)
            continue;
        names.append(it.key());
        rects.append(it.value());
    }
    const int index = spatial::nextInDirection(layout.value(from), d, rects);
    return index < 0 ? QString() : names.at(index);
}

} // namespace

class TestSpatialSearch : public QObject {
    Q_OBJECT

private slots:
    // QtTest pairs this with nextTile() by name; the values of a row have to follow the order and
    // types of the columns. An empty expected name means that the search finds nothing.
    void nextTile_data()
    {
        QTest::addColumn<Layout>("layout");
        QTest::addColumn<QString>("from");
        QTest::addColumn<Direction>("direction");
        QTest::addColumn<QString>("expected");

        const Layout grid = sidebarAndGrid();
        QTest::newRow("sidebar right to the card beside it") << grid << "side0" << Direction::Right << "card00";
        QTest::newRow("sidebar down") << grid << "side1" << Direction::Down << "side2";
        QTest::newRow("sidebar up") << grid << "side1" << Direction::Up << "side0";
        QTest::newRow("sidebar top up: nothing") << grid << "side0" << Direction::Up << "";
        // side3 ends at y = 370 and card10 starts at y = 420, 40 px right of the sidebar: no tile
        // is straight below, so one off to the side is taken.
        QTest::newRow("sidebar end down: the nearest tile below") << grid << "side3" << Direction::Down << "card10";
        // card00 has its middle at y = 250; side2's is at 270 and side1's at 200, so side2 wins by
        // 20 px against 50.
        QTest::newRow("card left: the entry nearest its middle") << grid << "card00" << Direction::Left << "side2";
        QTest::newRow("card right") << grid << "card00" << Direction::Right << "card01";
        QTest::newRow("card left within grid") << grid << "card02" << Direction::Left << "card01";
        QTest::newRow("card down") << grid << "card01" << Direction::Down << "card11";
        QTest::newRow("card up") << grid << "card12" << Direction::Up << "card02";
        QTest::newRow("last column right: nothing") << grid << "card12" << Direction::Right << "";
        // card10 covers y 420 to 720, below the whole sidebar; side3, ending at 370, comes
        // closest.
        QTest::newRow("second row left: the nearest entry, none level with it")
            << grid << "card10" << Direction::Left << "side3";

        const Layout uneven = unevenRows();
        QTest::newRow("uneven down into the overlapping wide tile") << uneven << "top2" << Direction::Down << "wide1";
        // top1 covers x 320 to 620 and shares 140 px with either wide tile: 320 to 460 with wide0,
        // 480 to 620 with wide1.
        QTest::newRow("uneven down, equal candidates: the left one") << uneven << "top1" << Direction::Down << "wide0";
        // wide0 covers x 0 to 460, sharing 300 px with top0 but only 140 px with top1.
        QTest::newRow("uneven up: the most overlapped") << uneven << "wide0" << Direction::Up << "top0";
        QTest::newRow("uneven up from the right wide tile") << uneven << "wide1" << Direction::Up << "top2";
        QTest::newRow("uneven right along the row") << uneven << "wide0" << Direction::Right << "wide1";
        QTest::newRow("uneven right end: nothing") << uneven << "wide1" << Direction::Right << "";

        const Layout row = longRow();
        QTest::newRow("long row right past the screen edge") << row << "card8" << Direction::Right << "card9";
        QTest::newRow("long row left") << row << "card5" << Direction::Left << "card4";
        QTest::newRow("long row up, out of beam: the button") << row << "card5" << Direction::Up << "button";
        QTest::newRow("button down: the nearest card") << row << "button" << Direction::Down << "card0";

        // Up and down, a tile in the beam loses to one wholly closer outside it.
        const Layout chips = chipsOverGrid();
        // card1 is in the beam of area4 but starts at y = 220; order2 ends at 170 and lies 100 px
        // to the left, so it wins.
        QTest::newRow("down from a chip, nothing below it: the next row's nearest chip")
            << chips << "area4" << Direction::Down << "order2";
        // The limit of that rule: order2 is again wholly closer in height, but it ends at x = 360
        // and area7 starts at 730, so card2 in the beam is kept.
        QTest::newRow("down from a chip far right of the short row: the card below")
            << chips << "area7" << Direction::Down << "card2";
        QTest::newRow("down from a chip over a chip: straight down") << chips << "area1" << Direction::Down << "order1";
        // order2 covers x 280 to 360, sharing 40 px with card0 and 20 px with card1.
        QTest::newRow("down from the short row: the grid") << chips << "order2" << Direction::Down << "card0";
        QTest::newRow("up from a card with no chip above it: the nearest chip")
            << chips << "card3" << Direction::Up << "area7";

        const Layout overlap = overlaps();
        QTest::newRow("a few pixels of overlap still lie beyond") << overlap << "from" << Direction::Right << "slight";
        QTest::newRow("a deep overlap does not") << overlap << "from" << Direction::Down << "";
    }

    void nextTile()
    {
        QFETCH(Layout, layout);
        QFETCH(QString, from);
        QFETCH(Direction, direction);
        QFETCH(QString, expected);
        QCOMPARE(next(layout, from, direction), expected);
    }

    // The far tile shares y 50 to 100 with the start; the near one begins 10 px to the right but
    // at y = 105, just below the beam. Index 1 is the far one.
    void beamBeatsNearerTileOutsideIt()
    {
        // Straight right, far away, against diagonally right and close by.
        const QRectF from(0, 0, 100, 100);
        const QList<QRectF> candidates{QRectF(110, 105, 100, 100), QRectF(600, 50, 100, 100)};
        QCOMPARE(spatial::nextInDirection(from, Direction::Right, candidates), 1);
    }

    void firstTile_data()
    {
        QTest::addColumn<QPointF>("corner");
        QTest::addColumn<QList<QRectF>>("tiles");
        QTest::addColumn<int>("expected");

        const Layout grid = sidebarAndGrid();
        QTest::newRow("sidebar before grid")
            << QPointF(0, 0) << QList<QRectF>{grid.value("card00"), grid.value("side1"), grid.value("side0")} << 2;
        QTest::newRow("nearest corner wins")
            << QPointF(0, 0) << QList<QRectF>{QRectF(500, 0, 50, 50), QRectF(0, 400, 50, 50)} << 1;
        // Both top-left corners are 500 px from the origin, so the smaller y decides; the winner
        // is listed second, so list order alone would not pass.
        QTest::newRow("equal distance: the top one")
            << QPointF(0, 0) << QList<QRectF>{QRectF(300, 400, 50, 50), QRectF(400, 300, 50, 50)} << 1;
        // From x = 1000 the second tile is about 224 px away and the first 1000 px; measured from
        // the origin the first would win.
        QTest::newRow("measured from the scope's corner")
            << QPointF(1000, 0) << QList<QRectF>{QRectF(0, 0, 50, 50), QRectF(1100, 200, 50, 50)} << 1;
        QTest::newRow("no tiles") << QPointF(0, 0) << QList<QRectF>{} << -1;
    }

    void firstTile()
    {
        QFETCH(QPointF, corner);
        QFETCH(QList<QRectF>, tiles);
        QFETCH(int, expected);
        QCOMPARE(spatial::nearestTo(corner, tiles), expected);
    }

    void scrollDelta_data()
    {
        QTest::addColumn<qreal>("start");
        QTest::addColumn<qreal>("length");
        QTest::addColumn<qreal>("expected");
        // The view is [100, 500).
        QTest::newRow("inside") << 150.0 << 100.0 << 0.0;
        QTest::newRow("exactly filling") << 100.0 << 400.0 << 0.0;
        // The tile ends at 550 and the view at 500, so 50 px more have to be scrolled; a negative
        // result scrolls back.
        QTest::newRow("past the end") << 450.0 << 100.0 << 50.0;
        QTest::newRow("before the start") << 50.0 << 100.0 << -50.0;
        // A tile of 600 cannot fit into 400, so its start is aligned: 300 - 100 = 200. Aligning
        // its end would give 400 and hide the start.
        QTest::newRow("longer than the view: its start") << 300.0 << 600.0 << 200.0;
    }

    void scrollDelta()
    {
        QFETCH(qreal, start);
        QFETCH(qreal, length);
        QFETCH(qreal, expected);
        QCOMPARE(spatial::scrollDeltaToShow(start, length, 100, 400), expected);
    }
};

// Rectangles need no application object, so none is created.
QTEST_APPLESS_MAIN(TestSpatialSearch)
#include "tst_spatial_search.moc"
