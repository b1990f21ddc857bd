pragma Singleton
import QtQuick

// The app-wide look: dark, red as the accent, black screens. Every colour,
// type size, gap, corner radius and duration that the interface shares lives
// here; a view keeps only a value that is its own, named where it is used.
QtObject {
    // Surfaces, darkest first.
    readonly property color background: "black"
    // A screen's own backdrop where it is not black (detail, search, history).
    readonly property color screenFill: "#0F0F0F"
    // The side columns: the home sidebar, the search and player panels.
    readonly property color sideFill: "#151515"
    // Raised boxes: a poster before its picture arrives, the dialog.
    readonly property color surface: "#212121"

    // Text levels, strongest first; icons use the same levels.
    readonly property color primaryText: "white"
    readonly property color secondaryText: "#BDBDBD"
    readonly property color bodyText: Qt.rgba(1, 1, 1, 0.7)
    readonly property color mutedText: "#9E9E9E"
    readonly property color dimText: Qt.rgba(1, 1, 1, 0.54)
    readonly property color faintText: Qt.rgba(1, 1, 1, 0.24)
    // Text and icons on a light fill (the white button, the score badge).
    readonly property color inverseText: "black"
    // Remarks, scores, notices and the version label.
    readonly property color notice: "#FFC107"

    // The accent: the play button, selections, progress, spinners.
    readonly property color accent: "#F44336"
    // A selected entry's faint red ground, and the playing episode's stronger one.
    readonly property color accentTint: Qt.rgba(accent.r, accent.g, accent.b, 0.1)
    readonly property color accentTintStrong: Qt.rgba(accent.r, accent.g, accent.b, 0.2)

    // White fills over the dark surfaces, faintest first.
    readonly property color fillFaint: Qt.rgba(1, 1, 1, 0.03)
    readonly property color fillSubtle: Qt.rgba(1, 1, 1, 0.05)
    readonly property color fill: Qt.rgba(1, 1, 1, 0.1)
    // A grey chip's ground.
    readonly property color fillMuted: Qt.rgba(mutedText.r, mutedText.g, mutedText.b, 0.2)

    // Hairlines: dividers and panel edges, button outlines.
    readonly property color borderFaint: Qt.rgba(1, 1, 1, 0.1)
    readonly property color border: Qt.rgba(1, 1, 1, 0.2)
    readonly property color borderStrong: Qt.rgba(1, 1, 1, 0.3)

    // Blacks over pictures: a disc or a box over video, and the fade from a
    // backdrop to the screen's black.
    readonly property color scrim: Qt.rgba(0, 0, 0, 0.54)
    readonly property color fadeScrim: Qt.rgba(0, 0, 0, 0.8)

    // The focused tile's frame, and the same white fully transparent, which
    // the frame fades from (fading from "transparent" would pass through grey).
    readonly property color focusFrame: "white"
    readonly property color focusFrameHidden: "#00ffffff"

    // Type scale (pixel sizes).
    readonly property int captionSize: 10
    readonly property int smallSize: 12
    readonly property int bodySize: 14
    readonly property int mediumSize: 16
    readonly property int largeSize: 18
    readonly property int titleSize: 20
    readonly property int headingSize: 24

    // Spacing scale: paddings, gaps and margins.
    readonly property int spaceXS: 5
    readonly property int spaceS: 10
    readonly property int spaceM: 15
    readonly property int spaceL: 20
    readonly property int spaceXL: 30
    readonly property int spaceXXL: 40
    // Between an icon and its label, and between tiles of a row of buttons.
    readonly property int iconGap: 8
    readonly property int tileGap: 12

    // Corner radii: badges, tiles and buttons, boxes, panels; a box drawn
    // inside a tile's frame.
    readonly property real radiusS: 4
    readonly property real radiusM: 8
    readonly property real radiusL: 10
    readonly property real radiusXL: 15
    readonly property real radiusInner: 6

    // How much a focused tile grows: most tiles, then small chips.
    readonly property real focusScale: 1.1
    readonly property real smallFocusScale: 1.05

    // Durations (ms): the focus moving (frame, glow, growth), and fades.
    readonly property int focusDuration: 200
    readonly property int fadeDuration: 300
    // The focus's easing: ease in and out.
    readonly property var focusCurve: [0.42, 0, 0.58, 1, 1, 1]

    readonly property string fontFamily: "Noto Sans CJK SC"
    readonly property string iconFontFamily: "Material Icons"
}
